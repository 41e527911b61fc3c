# One ctest test per GoogleTest suite (`--gtest_filter=Suite.*`) rather than
# one per test: a test process costs far more to start and end than most of
# our tests take to run (under AddressSanitizer most of all), so a process per
# test made the sanitizer stages mostly start-up. Like gtest_discover_tests'
# PRE_TEST mode, the suites are listed when ctest runs, from the built
# executable, so a new TEST or a new suite needs no CMake edit.
#
# A suite runs in a directory of its own binary folder, as the discovered tests
# did. Its output names each test as it runs and lists the failing ones at the
# end. A suite is reported skipped only when every one of its tests skipped;
# one that also ran tests which passed is reported passed (its output lists
# the skipped ones).
set(TARNWICK_GTEST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/gtest_suites_list.cmake)

function(tarnwick_gtest_suites target)
  set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake")
  file(GENERATE OUTPUT "${include_file}" CONTENT
"if(EXISTS \"$<TARGET_FILE:${target}>\")
  if(NOT EXISTS \"${list_file}\" OR
     NOT \"${list_file}\" IS_NEWER_THAN \"$<TARGET_FILE:${target}>\" OR
     NOT \"${list_file}\" IS_NEWER_THAN \"${TARNWICK_GTEST_SUITES_SCRIPT}\")
    set(TARNWICK_SUITES_EXECUTABLE \"$<TARGET_FILE:${target}>\")
    set(TARNWICK_SUITES_WORKING_DIR \"${CMAKE_CURRENT_BINARY_DIR}\")
    set(TARNWICK_SUITES_OUTPUT \"${list_file}\")
    include(\"${TARNWICK_GTEST_SUITES_SCRIPT}\")
  endif()
  include(\"${list_file}\")
else()
  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
