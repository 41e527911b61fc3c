# Fails when the checked-in page types differ from what the generator writes
# now: runs GENERATOR into FRESH (in the build folder) and compares it with
# CHECKED_IN.
# Run: cmake -DGENERATOR=<tarnwick-page-types> -DFRESH=<file> -DCHECKED_IN=<file> -P check_page_types.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT GENERATOR OR NOT FRESH OR NOT CHECKED_IN)
  message(FATAL_ERROR "GENERATOR, FRESH and CHECKED_IN are required")
endif()
execute_process(COMMAND ${GENERATOR} ${FRESH} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${GENERATOR} failed (${status})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${FRESH} ${CHECKED_IN} RESULT_VARIABLE differs)
if(differs)
  execute_process(COMMAND diff -u ${CHECKED_IN} ${FRESH})
  message(FATAL_ERROR "${CHECKED_IN} is stale: the back end's records, events or error codes changed. "
    "Run scripts/gen-page-types and commit the file.")
endif()
message(STATUS "${CHECKED_IN} is up to date")
