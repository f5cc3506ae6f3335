# SPDX-License-Identifier: GPL-3.0-or-later
# The fuzz targets: each target's entry point (tests/fuzz/<target>/*_target.cpp) is built into
# one library that both the replay of the kept inputs, part of the ordinary suite, and the
# libFuzzer programs of the fuzz preset link. The libFuzzer programs need clang and are built
# only with QUILLON_BUILD_FUZZERS (scripts/fuzz.sh runs them).
option(QUILLON_BUILD_FUZZERS "Build the libFuzzer programs (clang only)" OFF)

file(GLOB fuzz_target_sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/fuzz/*/*_target.cpp")
add_library(quillon_fuzz_targets STATIC ${fuzz_target_sources})
target_include_directories(quillon_fuzz_targets PUBLIC ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(quillon_fuzz_targets PUBLIC quillon_report quillon_store)
quillon_warnings(quillon_fuzz_targets)

add_executable(quillon_fuzz_replay_tests ${PROJECT_SOURCE_DIR}/tests/fuzz/replay_test.cpp)
target_link_libraries(quillon_fuzz_replay_tests PRIVATE quillon_fuzz_targets GTest::gtest
  GTest::gtest_main)
target_compile_definitions(quillon_fuzz_replay_tests PRIVATE
  QUILLON_FUZZ_INPUTS="${PROJECT_SOURCE_DIR}/tests/fuzz")
quillon_warnings(quillon_fuzz_replay_tests)
# Listed when the tests run, so that an input added to tests/fuzz/ is replayed without a
# rebuild.
gtest_discover_tests(quillon_fuzz_replay_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)

if(QUILLON_BUILD_FUZZERS)
  foreach(target store pictures calculation profiles)
    add_executable(fuzz_${target} ${PROJECT_SOURCE_DIR}/tests/fuzz/libfuzzer_entry.cpp)
    target_compile_definitions(fuzz_${target} PRIVATE QUILLON_FUZZ_TARGET=${target})
    target_link_libraries(fuzz_${target} PRIVATE quillon_fuzz_targets)
    target_link_options(fuzz_${target} PRIVATE -fsanitize=fuzzer)
    quillon_warnings(fuzz_${target})
  endforeach()
endif()
