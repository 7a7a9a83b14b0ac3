# The same run written with --audio-out twice, each on a fresh store, gives the same file: a
# timeline resets the volumes (a fresh install is silent), enters level 0 and walks.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE "${WORK}/walk.json" [=[
{"antler-ridge-inputs": 1, "start": {"offline": true}, "frames": 600, "events": [
  {"time": 0.3, "press": "MainPanel/Settings Button"},
  {"time": 0.6, "press": "SettingPanel/Settings Box/Default Button"},
  {"time": 0.9, "press": "SettingPanel/Settings Box/Back Button"},
  {"time": 1.2, "press": "MainPanel/Play Button"},
  {"time": 1.5, "press": "VaultPanel/Play Button"},
  {"time": 1.8, "press": "Level 1 Button"},
  {"time": 2.1, "press": "LevelManagerPanel/Play Button"},
  {"time": 4.0, "press": "Mission Briefing/Play Button"},
  {"time": 6.0, "axis": "Vertical", "value": 1},
  {"time": 9.0, "axis": "Vertical", "value": 0}
]}
]=])
foreach(run a b)
  execute_process(COMMAND "${APP}" --headless --replay "${WORK}/walk.json" --data-dir "${WORK}/store-${run}"
                          --audio-out "${WORK}/${run}.wav"
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
  if(NOT code EQUAL 0 OR NOT out MATCHES "audio-out: .*${run}\\.wav, 10\\.00 s")
    message(FATAL_ERROR "the run did not write its mix (exit ${code}):\n${out}${err}")
  endif()
endforeach()
file(SIZE "${WORK}/a.wav" bytes)
# 10 s of 48 kHz 16-bit stereo and the header.
if(NOT bytes EQUAL 1920044)
  message(FATAL_ERROR "a.wav holds ${bytes} bytes, not 10 s of 48 kHz 16-bit stereo")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${WORK}/a.wav" "${WORK}/b.wav" RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "the same run wrote two different mixes")
endif()
message(STATUS "the same run, the same mix: ${bytes} bytes")
