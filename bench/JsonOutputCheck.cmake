# Runs the benchmark program with the library's JSON output and checks that what it
# prints is JSON naming each benchmark the run selects, as the library's own list names
# them. Only the cheap benchmarks run, briefly: the check is of the output, not the
# figures.
# cmake -DBENCH=<gwx_bench> -P JsonOutputCheck.cmake
set(filter "--benchmark_filter=^BM_(Typical|Longest)Lines$")

if(NOT EXISTS "${BENCH}")
  message("benchmark program not built: ./benchmark builds it")
  return()
endif()

execute_process(COMMAND ${BENCH} ${filter} --benchmark_list_tests
  OUTPUT_VARIABLE listed RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "listing the benchmarks failed (${result})")
endif()
string(STRIP "${listed}" listed)
string(REPLACE "\n" ";" listed "${listed}")
list(LENGTH listed count)
if(NOT count EQUAL 2)
  message(FATAL_ERROR "the filter selects ${count} benchmarks, not the two it names: ${listed}")
endif()

execute_process(COMMAND ${BENCH} ${filter} --benchmark_min_time=0.01 --benchmark_format=json
  OUTPUT_VARIABLE output RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the run failed (${result})")
endif()
string(JSON runs ERROR_VARIABLE error GET "${output}" benchmarks)
if(error)
  message(FATAL_ERROR "the output is not the library's JSON (${error}):\n${output}")
endif()
string(JSON length LENGTH "${runs}")
set(named)
if(length GREATER 0)
  math(EXPR last "${length} - 1")
  foreach(i RANGE ${last})
    string(JSON name GET "${runs}" ${i} name)
    list(APPEND named "${name}")
  endforeach()
endif()
if(NOT named STREQUAL listed)
  message(FATAL_ERROR "the JSON names ${named}, the list ${listed}")
endif()
