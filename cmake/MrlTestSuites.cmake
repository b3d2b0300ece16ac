# Script run after a test program is linked (cmake -P, see mrl_test_suites in cmake/Mrl.cmake):
# lists the program's GoogleTest cases and writes one CTest test per test suite, named
# <program>.<suite>, that runs the suite's cases in one process. A process per case spent most of
# the test run starting the sanitizer programs; GoogleTest still names every case it runs, and a
# failure's output names the case that failed.
#
# Variables: TEST_TARGET, TEST_EXECUTABLE, TEST_WORKING_DIR, CTEST_FILE (the file written, which
# lists the tests' names in <TEST_TARGET>_SUITES for the properties all of them share),
# TEST_DISCOVERY_TIMEOUT.

execute_process(
  COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${TEST_WORKING_DIR}"
  TIMEOUT ${TEST_DISCOVERY_TIMEOUT}
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Cannot list the tests of ${TEST_EXECUTABLE} (${result}):\n${output}${errors}")
endif()

# A bracket argument that no test name can close.
function(mrl_quote out text)
  set(eq "=")
  while(text MATCHES "]${eq}]")
    string(APPEND eq "=")
  endwhile()
  set(${out} "[${eq}[${text}]${eq}]" PARENT_SCOPE)
endfunction()

# Suites are lines without indent ("Suite." or "Prefix/Suite/0.  # TypeParam = ..."), their
# cases the indented lines below them.
string(REPLACE ";" "\\;" output "${output}")
string(REPLACE "\n" ";" lines "${output}")
set(suites)
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set(cases_${suite} 0)
  elseif(line MATCHES "^  [^ ]" AND DEFINED suite)
    math(EXPR cases_${suite} "${cases_${suite}} + 1")
  endif()
endforeach()

mrl_quote(exe "${TEST_EXECUTABLE}")
mrl_quote(dir "${TEST_WORKING_DIR}")
set(script "set(${TEST_TARGET}_SUITES)\n")
foreach(suite IN LISTS suites)
  mrl_quote(name "${TEST_TARGET}.${suite}")
  mrl_quote(filter "--gtest_filter=${suite}.*")
  # The test mains end with 77 when every case they ran skipped (no server, no printer queue):
  # such a suite reads as skipped; one with only some skipped passes, the skipped cases listed in
  # its output. A run without timings starts the tests of higher cost first: the long entries
  # (MRL_LONG_TESTS, cmake/Mrl.cmake), then the tests of whole programs (journeys, bus tests,
  # scripts), which keep CTest's 0 as each takes longer than a suite; then the suites, the largest
  # (by their number of cases) first.
  math(EXPR cost "${cases_${suite}} - 100000")
  string(APPEND script
         "add_test(${name} ${exe} ${filter})\n"
         "set_tests_properties(${name} PROPERTIES WORKING_DIRECTORY ${dir} COST ${cost}"
         " SKIP_RETURN_CODE 77)\n"
         "list(APPEND ${TEST_TARGET}_SUITES ${name})\n")
endforeach()
file(WRITE "${CTEST_FILE}" "${script}")
