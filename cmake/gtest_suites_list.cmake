# Run by ctest (see gtest_suites.cmake): lists the suites of the GoogleTest
# executable TARNWICK_SUITES_EXECUTABLE and writes TARNWICK_SUITES_OUTPUT, a
# ctest file adding one test per suite.
execute_process(
  COMMAND "${TARNWICK_SUITES_EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${TARNWICK_SUITES_WORKING_DIR}"
  TIMEOUT 60
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE listing_errors
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Cannot list the tests of ${TARNWICK_SUITES_EXECUTABLE} (${result}):\n${listing}${listing_errors}")
endif()

# Skipped when gtest says no test passed and ends with the list of skipped
# tests, which a failure would follow with its own list.
set(all_skipped [=["\\[  PASSED  \\] 0 tests\\.\n\\[  SKIPPED \\] [0-9]+ tests?, listed below:\n(\\[  SKIPPED \\] [^\n]*\n?)+$"]=])

# A suite line has no indent and ends with '.', then maybe "  # TypeParam = ...";
# test lines are indented.
string(REPLACE ";" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(script "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( +#.*)?$")
    set(suite "${CMAKE_MATCH_1}")
    string(APPEND script
      "add_test([==[${suite}]==] [==[${TARNWICK_SUITES_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${TARNWICK_SUITES_WORKING_DIR}]==]\n"
      "  SKIP_REGULAR_EXPRESSION ${all_skipped})\n")
  endif()
endforeach()
file(WRITE "${TARNWICK_SUITES_OUTPUT}" "${script}")
