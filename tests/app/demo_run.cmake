# The demo a newcomer gets with no display and no data folder given: the bot hunts level 0 on a
# throwaway data folder, so the player's own data folder is never made or changed, and the
# throwaway one is gone at the end.
#   -DAPP=<program> -DWORK=<folder standing in for the player's home and the temporary folder>
cmake_minimum_required(VERSION 3.19)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/home" "${WORK}/tmp")
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=SDL_VIDEODRIVER
                        --unset=XDG_DATA_HOME "HOME=${WORK}/home" "TMPDIR=${WORK}/tmp" "${APP}"
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
string(REGEX MATCH "outcome=[^\n]*" line "${out}")
message(STATUS "${line}")
file(GLOB_RECURSE left "${WORK}/home/*" "${WORK}/tmp/*")
file(REMOVE_RECURSE "${WORK}")
if(NOT code EQUAL 0 OR NOT line MATCHES "^outcome=won level=0 ")
  message(FATAL_ERROR "the demo did not win level 0 (exit ${code}):\n${out}${err}")
endif()
if(left)
  message(FATAL_ERROR "the demo left files behind: ${left}")
endif()
