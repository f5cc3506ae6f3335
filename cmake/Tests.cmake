# One GoogleTest binary per layer (tests/<layer>/*_test.cpp); every window test is a
# Qt Test binary of its own (tests/ui/*_test.cpp) run offscreen under the label "gui".
include(GoogleTest)

function(quillon_gtest name dir)
  file(GLOB sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/${dir}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  quillon_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QUILLON_BUILD_DIR=${PROJECT_BINARY_DIR}")
endfunction()

quillon_gtest(quillon_core_tests core quillon_core)
if(TARGET quillon_platform)
  quillon_gtest(quillon_platform_tests platform quillon_platform)
endif()
if(TARGET quillon_portfolio)
  quillon_gtest(quillon_portfolio_tests portfolio quillon_portfolio)
endif()
if(TARGET quillon-cli)
  quillon_gtest(quillon_cli_tests cli quillon_core)
  if(TARGET quillon_cli_tests)
    add_dependencies(quillon_cli_tests quillon-cli)
    target_compile_definitions(quillon_cli_tests PRIVATE
      QUILLON_CLI_PATH="$<TARGET_FILE:quillon-cli>")
    # The tool's own units (all of cli/ but its entry point) are tested directly too, linked
    # as the tool links them.
    file(GLOB cli_units CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/cli/*.cpp")
    list(FILTER cli_units EXCLUDE REGEX "/cli/main\\.cpp$")
    target_sources(quillon_cli_tests PRIVATE ${cli_units})
    foreach(lib quillon_portfolio quillon_platform)
      if(TARGET ${lib})
        target_link_libraries(quillon_cli_tests PRIVATE ${lib})
        break()
      endif()
    endforeach()
    target_link_libraries(quillon_cli_tests PRIVATE CLI11::CLI11 nlohmann_json::nlohmann_json)
  endif()
endif()

# The window program run as a process, as from a terminal.
if(TARGET quillon)
  quillon_gtest(quillon_program_tests program quillon_portfolio)
  add_dependencies(quillon_program_tests quillon example_portfolio)
  target_compile_definitions(quillon_program_tests PRIVATE
    QUILLON_PROGRAM_PATH="$<TARGET_FILE:quillon>"
    QUILLON_EXAMPLE_PATH="${PROJECT_BINARY_DIR}/Example.tvq")
endif()

if(TARGET quillon_ui)
  file(GLOB ui_tests CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/ui/*_test.cpp")
  foreach(src IN LISTS ui_tests)
    get_filename_component(base ${src} NAME_WE)
    add_executable(ui_${base} ${src})
    target_link_libraries(ui_${base} PRIVATE quillon_ui Qt6::Test)
    target_include_directories(ui_${base} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    quillon_warnings(ui_${base})
    add_test(NAME ui.${base} COMMAND ui_${base})
    set_tests_properties(ui.${base} PROPERTIES LABELS gui
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QUILLON_BUILD_DIR=${PROJECT_BINARY_DIR}")
  endforeach()
endif()

# Benchmarks are built but never run by ctest; the sanitizer build leaves them out, since
# figures measured under the sanitizers mean nothing.
set(benches)
if(QUILLON_BUILD_BENCHMARKS)
  file(GLOB benches CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/bench/*_bench.cpp")
endif()
foreach(src IN LISTS benches)
  get_filename_component(base ${src} NAME_WE)
  add_executable(${base} ${src})
  target_link_libraries(${base} PRIVATE benchmark::benchmark)
  # Window benchmarks drive the program through the tests' harness.
  if(TARGET quillon_ui)
    target_link_libraries(${base} PRIVATE Qt6::Test)
    target_include_directories(${base} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  endif()
  foreach(lib quillon_ui quillon_portfolio quillon_platform quillon_core)
    if(TARGET ${lib})
      target_link_libraries(${base} PRIVATE ${lib})
      break()
    endif()
  endforeach()
  quillon_warnings(${base})
endforeach()

# The golden amortization tables are recomputed by a separate implementation when Python is
# there to run it.
find_package(Python3 COMPONENTS Interpreter QUIET)
if(Python3_Interpreter_FOUND)
  add_test(NAME core.golden_independent_check
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/core/golden/independent_check.py)
endif()

# The set-up scripts: the packages they install exist, and nothing is installed twice.
foreach(check packages install_deps)
  add_test(NAME setup.${check} COMMAND bash ${PROJECT_SOURCE_DIR}/tests/setup/${check}_test.sh)
  set_tests_properties(setup.${check} PROPERTIES LABELS setup SKIP_RETURN_CODE 77)
endforeach()

if(Python3_Interpreter_FOUND AND TARGET quillon-cli)
  add_test(NAME cli.schedule_csv_check
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/cli/schedule_csv_check.py
            $<TARGET_FILE:quillon-cli>)
endif()
