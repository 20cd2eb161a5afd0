# Runs the fuzzer for a bounded time over a fresh copy of the seed corpus, so
# that what it finds never grows the committed one.
# It also fails when the coverage the fuzzer reached is below MIN_COVERAGE: a
# floor that only a build whose libraries carry the fuzzer's instrumentation
# reaches, so a library built without it shows here instead of fuzzing blind.
#   cmake -DFUZZER=<target> -DSEEDS=<dir> -DWORK=<dir> -DSECONDS=<n> -DMIN_COVERAGE=<n>
#         -P run_fuzzer.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/corpus" "${WORK}/artifacts")
file(GLOB seeds "${SEEDS}/*")
file(COPY ${seeds} DESTINATION "${WORK}/corpus")
execute_process(
  COMMAND "${FUZZER}" -max_total_time=${SECONDS} -max_len=8192 -timeout=10 -print_final_stats=1
          "-artifact_prefix=${WORK}/artifacts/" "${WORK}/corpus"
  RESULT_VARIABLE result
  ERROR_VARIABLE log)
message("${log}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the fuzzer found a failing input (exit ${result}); see ${WORK}/artifacts")
endif()
string(REGEX MATCHALL "cov: [0-9]+" reached "${log}")
list(POP_BACK reached last)
string(REGEX REPLACE "cov: " "" coverage "${last}")
if(NOT coverage OR coverage LESS MIN_COVERAGE)
  message(FATAL_ERROR "the fuzzer reached coverage '${coverage}', below ${MIN_COVERAGE}: "
                      "is every library it drives built with -fsanitize=fuzzer-no-link?")
endif()
message("coverage ${coverage} (floor ${MIN_COVERAGE})")
