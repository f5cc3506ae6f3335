# SPDX-License-Identifier: GPL-3.0-or-later
# tests/ mirrors the source folders. In each test folder the GoogleTest files make one binary
# for the folder's layer, and every Qt Test file (a window test, run offscreen under the label
# "gui") is a binary of its own.
include(GoogleTest)

set(QUILLON_TEST_ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QUILLON_BUILD_DIR=${PROJECT_BINARY_DIR}")

# Splits the *_test.cpp files of tests/<folder> into GoogleTest and Qt Test files.
function(quillon_test_files folder gtests qtests)
  file(GLOB sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/${folder}/*_test.cpp")
  if(NOT sources)
    message(FATAL_ERROR "tests/${folder}/ has no tests")
  endif()
  set(g)
  set(q)
  foreach(src IN LISTS sources)
    file(STRINGS ${src} qt_main REGEX "^QTEST_")
    if(qt_main)
      list(APPEND q ${src})
    else()
      list(APPEND g ${src})
    endif()
  endforeach()
  set(${gtests} ${g} PARENT_SCOPE)
  set(${qtests} ${q} PARENT_SCOPE)
endfunction()

# The tests of tests/<folder>, linked with the layer they test (and what it links).
function(quillon_tests folder)
  quillon_test_files(${folder} gtests qtests)
  string(REPLACE "/" "_" stem ${folder})
  string(REPLACE "/" "." prefix ${folder})
  if(gtests)
    add_executable(${stem}_tests ${gtests})
    target_link_libraries(${stem}_tests PRIVATE ${ARGN} GTest::gtest GTest::gmock
      GTest::gtest_main)
    target_include_directories(${stem}_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    quillon_warnings(${stem}_tests)
    gtest_discover_tests(${stem}_tests DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "${QUILLON_TEST_ENVIRONMENT}")
  endif()
  foreach(src IN LISTS qtests)
    get_filename_component(base ${src} NAME_WE)
    add_executable(${stem}_${base} ${src})
    target_link_libraries(${stem}_${base} PRIVATE ${ARGN} Qt6::Test)
    target_include_directories(${stem}_${base} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    quillon_warnings(${stem}_${base})
    add_test(NAME ${prefix}.${base} COMMAND ${stem}_${base})
    set_tests_properties(${prefix}.${base} PROPERTIES LABELS gui
      ENVIRONMENT "${QUILLON_TEST_ENVIRONMENT}")
  endforeach()
endfunction()

quillon_tests(core quillon_core)
quillon_tests(report quillon_report)
# The profile-folder fixture changes the environment under Qt's lock (see the fixture).
quillon_tests(store quillon_store Qt6::Core)
quillon_tests(support quillon_support)
quillon_tests(portfolio quillon_portfolio Qt6::Core)
quillon_tests(ui quillon_ui)
quillon_tests(editors quillon_editors quillon_portfolio)
quillon_tests(viewer quillon_viewer)
quillon_tests(charts quillon_charts)
quillon_tests(windows quillon_windows)
# A payment table's summary is held to the figures the command-line tool gives for the loan
# once it is saved.
add_dependencies(windows_extra_payments_summary_test quillon-cli)
target_compile_definitions(windows_extra_payments_summary_test PRIVATE
  QUILLON_CLI_PATH="$<TARGET_FILE:quillon-cli>")

# The entry point's own units (its arguments, its start-up folder), linked as the program links
# them, and the program run as a process, as from a terminal.
quillon_tests(main quillon_core quillon_version Qt6::Core)
file(GLOB main_units CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/main/*.cpp")
list(FILTER main_units EXCLUDE REGEX "/main/main\\.cpp$")
target_sources(main_tests PRIVATE ${main_units})
add_dependencies(main_tests quillon example_portfolio)
target_compile_definitions(main_tests PRIVATE
  QUILLON_PROGRAM_PATH="$<TARGET_FILE:quillon>"
  QUILLON_EXAMPLE_PATH="${PROJECT_BINARY_DIR}/Example.tvq")

# The command-line tool is driven as a process, and its units (all of cli/ but its entry
# point) are tested directly too, linked as the tool links them.
quillon_tests(cli quillon_cli)
add_dependencies(cli_tests quillon-cli)
target_compile_definitions(cli_tests PRIVATE QUILLON_CLI_PATH="$<TARGET_FILE:quillon-cli>")

# Benchmarks are built but never run by ctest; the sanitizer build leaves them out, since
# figures measured under the sanitizers mean nothing.
if(QUILLON_BUILD_BENCHMARKS)
  file(GLOB benches CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/bench/*_bench.cpp")
  foreach(src IN LISTS benches)
    get_filename_component(base ${src} NAME_WE)
    add_executable(${base} ${src})
    # Window benchmarks drive the program through the tests' harness.
    target_link_libraries(${base} PRIVATE benchmark::benchmark quillon_windows Qt6::Test)
    target_include_directories(${base} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    quillon_warnings(${base})
  endforeach()
  # The scale benchmark runs the command-line tool as a process.
  add_dependencies(scale_bench quillon-cli)
  target_compile_definitions(scale_bench PRIVATE QUILLON_CLI_PATH="$<TARGET_FILE:quillon-cli>")
endif()

# No file includes a header of a layer above its own.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME layers.includes_point_down
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/check_layers.py ${PROJECT_SOURCE_DIR})
add_test(NAME licence.every_source_names_it
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/check_licence_lines.py ${PROJECT_SOURCE_DIR})
add_test(NAME licence.check_refuses_a_file_without_it
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/scripts/check_licence_lines_test.py
          ${PROJECT_SOURCE_DIR}/scripts/check_licence_lines.py)
add_test(NAME layers.check_refuses_an_upward_include
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/scripts/check_layers_test.py
          ${PROJECT_SOURCE_DIR}/scripts/check_layers.py)

# The golden amortization tables are recomputed by a separate implementation.
add_test(NAME report.golden_independent_check
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/report/golden/independent_check.py)

# The schedule as CSV and JSON, read by Python's own readers, against the table's text.
add_test(NAME cli.schedule_csv_check
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/cli/schedule_csv_check.py
          $<TARGET_FILE:quillon-cli>)

# The set-up scripts: the packages they install exist, and nothing is installed twice.
foreach(check packages install_deps)
  add_test(NAME scripts.${check} COMMAND bash ${PROJECT_SOURCE_DIR}/tests/scripts/${check}_test.sh)
  set_tests_properties(scripts.${check} PROPERTIES LABELS setup SKIP_RETURN_CODE 77)
endforeach()
