# Every usage error of antler-ridge's command line exits 2 with a word on what was wrong, and a
# few edge values that are fine are taken (each run on a fresh store of its own).
#   -DAPP=<program> -DWORK=<folder for the runs' stores>
cmake_minimum_required(VERSION 3.19)

# Each case: a name, then its arguments separated by "|".
set(refused
  "unknown option|--no-such-option"
  "missing value|--headless|--frames"
  "frames out of range|--headless|--frames|0"
  "seconds out of range|--headless|--seconds|0"
  "level past the last|--headless|--level|17"
  "level below the first|--headless|--level|-1"
  "level not a number|--headless|--level|three"
  "negative seed|--headless|--seed|-1"
  "seed past 64 bits|--headless|--seed|18446744073709551616"
  "seed not a number|--headless|--seed|12x"
  "frames with seconds|--headless|--frames|5|--seconds|5"
  "unknown quality|--headless|--quality|ultra"
  "stray argument|--headless|extra")
set(taken
  "the last level|--headless|--frames|1|--level|16"
  "the largest seed|--headless|--frames|1|--seed|18446744073709551615"
  "help|--help")

set(failures "")
set(run 0)
foreach(group refused taken)
  foreach(case IN LISTS ${group})
    string(REPLACE "|" ";" parts "${case}")
    list(POP_FRONT parts name)
    math(EXPR run "${run} + 1")
    execute_process(COMMAND "${APP}" ${parts} --data-dir "${WORK}/${run}"
                    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
    if(group STREQUAL "refused" AND NOT code EQUAL 2)
      string(APPEND failures "${name}: exit ${code}, not 2\n${out}${err}\n")
    elseif(group STREQUAL "refused" AND "${err}" STREQUAL "")
      string(APPEND failures "${name}: refused without a word on stderr\n")
    elseif(group STREQUAL "taken" AND NOT code EQUAL 0)
      string(APPEND failures "${name}: exit ${code}, not 0\n${out}${err}\n")
    endif()
  endforeach()
endforeach()
file(REMOVE_RECURSE "${WORK}")
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
message(STATUS "${run} command lines as expected")
