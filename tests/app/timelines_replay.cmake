# Replays every input timeline the tree ships (the fuzzer's seeds, the one docs/replay.md shows),
# each headless on a fresh store of its own: each runs to its end, and one with a recorded end
# state ends in that state. A change of play that moves a recording's end shows here.
#   -DAPP=<program> -DWORK=<folder for the runs' stores> -DDIR=<the folder of the shipped timelines>
cmake_minimum_required(VERSION 3.19)

file(GLOB FILES "${DIR}/*.json")
set(failures "")
set(run 0)
foreach(file IN LISTS FILES)
  file(READ "${file}" text)
  string(REGEX MATCH "\"endState\": *\"([0-9a-f]+)\"" recorded "${text}")
  set(want "${CMAKE_MATCH_1}")
  math(EXPR run "${run} + 1")
  file(REMOVE_RECURSE "${WORK}/${run}")
  execute_process(COMMAND "${APP}" --headless --replay "${file}" --data-dir "${WORK}/${run}"
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
  string(REGEX MATCH "outcome=[^\n]*" line "${out}")
  message(STATUS "${file}: ${line}")
  if(NOT code EQUAL 0)
    string(APPEND failures "${file}: exit ${code}\n${out}${err}\n")
  elseif(want AND NOT line MATCHES " state=${want}$")
    string(APPEND failures "${file}: ended in ${line}, recorded ${want}\n")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
if(run EQUAL 0)
  message(FATAL_ERROR "no timelines given")
endif()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
