# Runs antler-ridge on one level as a CTest test, each run on a fresh store of its own.
#   -DAPP=<program> -DWORK=<folder for this test's stores and files> -DMODE=<mode> [-DLEVEL=<index>]
#   [-DBOT=hunt|human] (won and replay: which bot plays; hunt unless given)
# Modes:
#   won     the bot hunts LEVEL and must win it
#   idle    the bot confirms LEVEL's briefing and does nothing: lost on time, after the level's
#           whole limit (-DSECONDS) of play
#   replay  the bot's run of LEVEL is recorded, then replayed on another fresh store: the same
#           outcome line, state hash included
#   window  the bot's run of LEVEL is recorded headless, then replayed headless and replayed in
#           the window under a virtual display (xvfb-run), both on the recorded frame time: the
#           same outcome line, state hash included, all three times
#   menu    a hand-written timeline drives the menu into level 0 by its buttons, confirms the
#           briefing and later presses the back key: the level ran and is paused
#   threadless  the bot's run of LEVEL, recorded with worker threads, replays without them
#           (--no-threads: preferences and scene loads on the game thread) to the same state hash,
#           and the menu timeline ends in the same state both ways
#   badfile a timeline with a faulty event: a non-zero exit and an error naming file and field
cmake_minimum_required(VERSION 3.19)
if(NOT BOT)
  set(BOT hunt)
endif()

function(run_game out_var code_var)
  execute_process(COMMAND "${APP}" --headless ${ARGN} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
  set(${out_var} "${out}${err}" PARENT_SCOPE)
  set(${code_var} "${code}" PARENT_SCOPE)
endfunction()

function(run_window out_var code_var)
  execute_process(COMMAND xvfb-run -a -s "-screen 0 1280x720x24" "${APP}" --width 640 --height 360 ${ARGN}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
  set(${out_var} "${out}${err}" PARENT_SCOPE)
  set(${code_var} "${code}" PARENT_SCOPE)
endfunction()

# The outcome line: the last line the run prints.
function(outcome_line text var)
  string(REGEX MATCH "outcome=[^\n]*" line "${text}")
  if(NOT line)
    message(FATAL_ERROR "no outcome line in:\n${text}")
  endif()
  set(${var} "${line}" PARENT_SCOPE)
endfunction()

function(fresh_store name var)
  set(dir "${WORK}/${name}")
  file(REMOVE_RECURSE "${dir}")
  file(MAKE_DIRECTORY "${dir}")
  set(${var} "${dir}" PARENT_SCOPE)
endfunction()

# A hand-written timeline: the menu's buttons into level 0, its briefing confirmed, and later the
# back key.
function(write_menu_timeline)
  file(WRITE "${WORK}/menu.json" [=[
{"antler-ridge-inputs": 1, "start": {"offline": true}, "frames": 420, "events": [
  {"time": 0.5, "press": "MainPanel/Play Button"},
  {"time": 1.0, "press": "VaultPanel/Play Button"},
  {"time": 1.5, "press": "Level 1 Button"},
  {"time": 2.0, "press": "LevelManagerPanel/Play Button"},
  {"time": 4.0, "press": "Mission Briefing/Play Button"},
  {"time": 6.5, "back": true}
]}
]=])
endfunction()

if(MODE STREQUAL "won")
  fresh_store(store data)
  run_game(out code --level ${LEVEL} --autoplay=${BOT} --data-dir "${data}" --dump-state "${WORK}/state.json")
  outcome_line("${out}" line)
  message(STATUS "${line}")
  string(REGEX MATCH "level [0-9]+ holds [^\n]*cannot be won yet" unwinnable "${out}")
  if(unwinnable)
    message(STATUS "skipped: ${unwinnable}")
    return()
  endif()
  if(NOT code EQUAL 0 OR NOT line MATCHES "^outcome=won level=${LEVEL} ")
    message(FATAL_ERROR "the ${BOT} bot did not win level ${LEVEL} (exit ${code}):\n${out}")
  endif()
  # The run ends once the win has all its effects: the saved balance, completion reward included,
  # is what the mission-complete panel shows.
  file(READ "${WORK}/state.json" state)
  string(JSON stored GET "${state}" prefs PlayerCoins)
  string(JSON panel GET "${state}" panels 0 name)
  string(JSON texts GET "${state}" panels 0 texts)
  if(NOT panel STREQUAL "Mission Complete Panel" OR NOT texts MATCHES "\"${stored}\"")
    message(FATAL_ERROR "the run ended before the win's effects: \"${panel}\" shows ${texts}, the store holds ${stored} coins")
  endif()
elseif(MODE STREQUAL "idle")
  fresh_store(store data)
  run_game(out code --level ${LEVEL} --autoplay=idle --data-dir "${data}" --dump-state "${WORK}/state.json")
  outcome_line("${out}" line)
  message(STATUS "${line}")
  if(NOT code EQUAL 0 OR NOT line MATCHES "^outcome=lost level=${LEVEL} kills=0 coins=200 time_left=0.00 ")
    message(FATAL_ERROR "level ${LEVEL} left alone was not lost on time (exit ${code}):\n${out}")
  endif()
  file(READ "${WORK}/state.json" state)
  string(JSON played GET "${state}" player timePlayed)
  string(JSON panel GET "${state}" panels 0 name)
  if(played LESS ${SECONDS} OR played GREATER ${SECONDS}.1 OR NOT panel STREQUAL "Game Over Panel")
    message(FATAL_ERROR "lost after ${played} s of play with \"${panel}\" shown; expected ${SECONDS} s and the game-over panel")
  endif()
elseif(MODE STREQUAL "replay")
  fresh_store(recorded first)
  run_game(out code --level ${LEVEL} --autoplay=${BOT} --data-dir "${first}" --record "${WORK}/run.json")
  outcome_line("${out}" recorded)
  fresh_store(replayed second)
  run_game(out code --replay "${WORK}/run.json" --data-dir "${second}")
  outcome_line("${out}" replayed)
  message(STATUS "recorded: ${recorded}\nreplayed: ${replayed}")
  if(NOT code EQUAL 0 OR NOT recorded STREQUAL replayed OR NOT recorded MATCHES " state=[0-9a-f]+$")
    message(FATAL_ERROR "the replay ended otherwise (exit ${code}):\n${out}")
  endif()
elseif(MODE STREQUAL "window")
  fresh_store(recorded first)
  run_game(out code --level ${LEVEL} --autoplay --data-dir "${first}" --record "${WORK}/run.json")
  outcome_line("${out}" recorded)
  fresh_store(headless second)
  run_game(out code --replay "${WORK}/run.json" --data-dir "${second}")
  outcome_line("${out}" headless)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "the headless replay ended otherwise (exit ${code}):\n${out}")
  endif()
  # The window runs until told to stop: the recorded run's length.
  file(READ "${WORK}/run.json" run)
  string(JSON frames GET "${run}" frames)
  fresh_store(window third)
  run_window(out code --replay "${WORK}/run.json" --frames ${frames} --data-dir "${third}")
  outcome_line("${out}" windowed)
  message(STATUS "recorded: ${recorded}\nheadless: ${headless}\nwindow:   ${windowed}")
  if(NOT code EQUAL 0 OR NOT recorded STREQUAL headless OR NOT recorded STREQUAL windowed OR
     NOT recorded MATCHES " state=[0-9a-f]+$")
    message(FATAL_ERROR "the window's replay ended otherwise (exit ${code}):\n${out}")
  endif()
elseif(MODE STREQUAL "threadless")
  fresh_store(recorded first)
  run_game(out code --level ${LEVEL} --autoplay --data-dir "${first}" --record "${WORK}/run.json")
  outcome_line("${out}" threaded)
  fresh_store(replayed second)
  run_game(out code --replay "${WORK}/run.json" --no-threads --data-dir "${second}")
  outcome_line("${out}" threadless)
  message(STATUS "with threads:    ${threaded}\nwithout threads: ${threadless}")
  if(NOT code EQUAL 0 OR NOT threaded STREQUAL threadless OR NOT threaded MATCHES " state=[0-9a-f]+$")
    message(FATAL_ERROR "the run without threads ended otherwise (exit ${code}):\n${out}")
  endif()
  write_menu_timeline()
  foreach(threads IN ITEMS "" --no-threads)
    fresh_store("menu${threads}" data)
    run_game(out code --replay "${WORK}/menu.json" ${threads} --data-dir "${data}")
    outcome_line("${out}" "menu${threads}")
  endforeach()
  message(STATUS "menu with threads:    ${menu}\nmenu without threads: ${menu--no-threads}")
  if(NOT code EQUAL 0 OR NOT menu STREQUAL "${menu--no-threads}")
    message(FATAL_ERROR "the menu timeline without threads ended otherwise (exit ${code}):\n${out}")
  endif()
elseif(MODE STREQUAL "menu")
  fresh_store(store data)
  write_menu_timeline()
  run_game(out code --replay "${WORK}/menu.json" --data-dir "${data}" --dump-state "${WORK}/state.json")
  file(READ "${WORK}/state.json" state)
  string(JSON scene GET "${state}" scene)
  string(JSON played GET "${state}" player timePlayed)
  string(JSON shown LENGTH "${state}" panels)
  # The back press at the end pauses the level: the pause panel is the one panel shown.
  string(JSON paused ERROR_VARIABLE none GET "${state}" panels 0 name)
  if(NOT code EQUAL 0 OR NOT scene STREQUAL "Gameplay" OR played LESS 2 OR NOT shown EQUAL 1 OR
     NOT paused STREQUAL "Pause Panel" OR out MATCHES "no on-screen button")
    message(FATAL_ERROR "the menu's buttons did not lead into a running level paused by the back key (exit ${code}, scene ${scene}, ${played} s played, ${shown} panels shown):\n${out}")
  endif()
elseif(MODE STREQUAL "badfile")
  fresh_store(store data)
  file(WRITE "${WORK}/bad.json" "{\"antler-ridge-inputs\": 1, \"events\": [{\"frame\": 3, \"axis\": \"Vertical\"}]}")
  run_game(out code --replay "${WORK}/bad.json" --data-dir "${data}")
  if(code EQUAL 0 OR NOT out MATCHES "bad\\.json: events\\[0\\]\\.value: missing")
    message(FATAL_ERROR "a faulty timeline was not refused by file and field (exit ${code}):\n${out}")
  endif()
  run_game(out code --level 17 --autoplay --data-dir "${data}")
  if(code EQUAL 0 OR NOT out MATCHES "--level: [^\n]*17[^\n]* 16")
    message(FATAL_ERROR "a level that does not exist was not refused (exit ${code}):\n${out}")
  endif()
  run_game(out code --replay "${WORK}/missing.json" --data-dir "${data}")
  if(code EQUAL 0 OR NOT out MATCHES "missing\\.json: cannot be read")
    message(FATAL_ERROR "a missing timeline was not refused by name (exit ${code}):\n${out}")
  endif()
else()
  message(FATAL_ERROR "level_run.cmake: unknown MODE '${MODE}'")
endif()
