# How the test code is built. The tests, the fake peers, the fixtures and the
# browser-test harness are most of what the build compiles, and how fast they
# run matters little: they are compiled at -O1 (-O0 under AddressSanitizer,
# where -O1 costs half as much again to compile and buys the tests nothing),
# while the program and its libraries keep the configuration's level.
# (g++ 12 at -O1 warns falsely about libstdc++'s own string copies, hence
# the two -Wno-.)
function(tarnwick_test_target target)
  target_compile_options(${target} PRIVATE
    $<$<CONFIG:RelWithDebInfo,Release,MinSizeRel>:-O1 -Wno-array-bounds -Wno-stringop-overflow>
    $<$<CONFIG:Debug>:-O0>)
endfunction()

# The test targets' precompiled header (tests/test_pch.hpp): compiled once by
# `owner`, reused by the other targets given, which must be compiled with the
# same flags (tarnwick_test_target) and at least the owner's definitions (g++
# refuses the header otherwise, and -Winvalid-pch says so).
function(tarnwick_test_pch owner)
  get_target_property(owned ${owner} PRECOMPILE_HEADERS)
  if(NOT owned)
    target_precompile_headers(${owner} PRIVATE ${PROJECT_SOURCE_DIR}/tests/test_pch.hpp)
    # A header gcc cannot use is parsed as text instead, silently: say so.
    target_compile_options(${owner} PRIVATE -Winvalid-pch)
  endif()
  foreach(target ${ARGN})
    target_precompile_headers(${target} REUSE_FROM ${owner})
    target_compile_options(${target} PRIVATE -Winvalid-pch)
  endforeach()
endfunction()

# Unity builds: a test file's own code is small beside the Asio/Beast, gtest
# and JSON templates that every file instantiates anew; compiled in batches of
# `batch_size` files, a batch instantiates them once. Each test file keeps its
# code in a namespace named after itself, so that files can share a batch. An
# edit recompiles the file's whole batch, hence batches of a few files.
# (gcc warns of a type with linkage built on one from an anonymous namespace
# unless that one is declared in the main file, which a batch's files never
# are: the warning would name every fixture, and means nothing here.)
function(tarnwick_test_unity target batch_size)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch_size})
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endfunction()
