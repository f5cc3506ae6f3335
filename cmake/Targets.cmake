# SPDX-License-Identifier: GPL-3.0-or-later
# One folder is one layer and one library; each links only the layers under it:
#
#   core  <-  report, store  <-  support  <-  portfolio, ui  <-  editors, viewer, charts  <-  windows
#
# and the two programs on top: quillon (main) on the windows, quillon-cli on portfolio.
# The layer check (scripts/check_layers.py, run by ctest) holds the includes to the same table.
set(CMAKE_AUTOMOC ON)
set(CMAKE_AUTORCC ON)

# A layer whose folder has no sources is a broken checkout, never a layer to leave out.
function(quillon_layer target folder)
  quillon_sources(sources ${folder})
  if(NOT sources)
    message(FATAL_ERROR "The layer ${target} has no sources in ${folder}/")
  endif()
  add_library(${target} STATIC ${sources} ${QUILLON_LAYER_EXTRA_SOURCES})
  target_link_libraries(${target} PUBLIC ${ARGN})
  quillon_warnings(${target})
endfunction()

# Numbers, dates, the loan record, the calculation and the display pictures: no Qt.
quillon_layer(quillon_core core Boost::headers)
target_include_directories(quillon_core PUBLIC ${PROJECT_SOURCE_DIR})

# The amortization table: report pass, year sums, lines and the file writer.
quillon_layer(quillon_report report quillon_core)

# The portfolio store on SQLite, text files and profile files.
quillon_layer(quillon_store store quillon_core SQLite::SQLite3)

# The catalogues of the user's language, for the windows and the command-line tool (Qt Core).
include(cmake/Translations.cmake)

# The message services the controller and the windows share: message boxes, standard warnings,
# the check after file operations.
quillon_layer(quillon_support support quillon_store)

# The portfolio controller, the owner of the loan shown and their commands; no widgets, no Qt.
quillon_layer(quillon_portfolio portfolio quillon_report quillon_store quillon_support)

# The window toolkit: definitions, builder, bound controls, help, printing, placements.
set(QUILLON_LAYER_EXTRA_SOURCES ${PROJECT_SOURCE_DIR}/resources/resources.qrc)
quillon_layer(quillon_ui ui quillon_support quillon_translation
  Qt6::Core Qt6::Gui Qt6::Widgets Qt6::PrintSupport Qt6::Svg)
unset(QUILLON_LAYER_EXTRA_SOURCES)

# The windows: payment editors (whose summary reads the loan's totals), the table viewer, the charts and the comparison of loans (which
# read the portfolio's loans through the controller), the main window.
quillon_layer(quillon_editors editors quillon_ui quillon_report quillon_portfolio)
quillon_layer(quillon_viewer viewer quillon_ui quillon_report)
quillon_layer(quillon_charts charts quillon_ui quillon_report quillon_portfolio Qt6::Charts)
quillon_layer(quillon_windows windows quillon_portfolio quillon_editors quillon_viewer
  quillon_charts quillon_version)

# The program's entry point and its start-up folder.
quillon_sources(MAIN_SOURCES main)
add_executable(quillon ${MAIN_SOURCES})
target_link_libraries(quillon PRIVATE quillon_windows quillon_version)
quillon_warnings(quillon)
install(TARGETS quillon RUNTIME DESTINATION bin)

# The tool's commands, linked into the tool, into the build-time writer of its manual page and
# completion (which reads the same command line), and into the tests.
quillon_sources(CLI_SOURCES cli)
list(FILTER CLI_SOURCES EXCLUDE REGEX "/cli/main\\.cpp$")
add_library(quillon_cli STATIC ${CLI_SOURCES})
target_link_libraries(quillon_cli PUBLIC quillon_portfolio quillon_version CLI11::CLI11
  nlohmann_json::nlohmann_json)
quillon_warnings(quillon_cli)
add_executable(quillon-cli ${PROJECT_SOURCE_DIR}/cli/main.cpp)
target_link_libraries(quillon-cli PRIVATE quillon_cli quillon_translation)
quillon_warnings(quillon-cli)
install(TARGETS quillon-cli RUNTIME DESTINATION bin)
add_executable(quillon-cli-pages ${PROJECT_SOURCE_DIR}/cli/pages/main.cpp)
target_link_libraries(quillon-cli-pages PRIVATE quillon_cli)
quillon_warnings(quillon-cli-pages)
