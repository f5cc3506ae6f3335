# One library per layer; dependencies point one way: ui -> portfolio -> platform/core.
set(CMAKE_AUTOMOC ON)
set(CMAKE_AUTORCC ON)

# The calculation core: decimal numbers, dates, the loan record, the calculation,
# the pictures and the amortization writer. Standard library and Boost headers only.
quillon_sources(CORE_SOURCES core report)
add_library(quillon_core STATIC ${CORE_SOURCES})
target_include_directories(quillon_core PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(quillon_core PUBLIC Boost::headers)
quillon_warnings(quillon_core)

# Our own layer over the platform: record store (SQLite), profile and text files,
# message box, help viewer, URL launcher, window building.
quillon_sources(PLATFORM_SOURCES platform)
if(PLATFORM_SOURCES)
  add_library(quillon_platform STATIC ${PLATFORM_SOURCES})
  target_link_libraries(quillon_platform PUBLIC quillon_core SQLite::SQLite3
    Qt6::Core Qt6::Gui Qt6::Widgets Qt6::PrintSupport Qt6::Svg)
  quillon_warnings(quillon_platform)
endif()

# Portfolio logic without widgets: lifecycle, loan list, record maintenance, warnings.
quillon_sources(PORTFOLIO_SOURCES app support)
if(PORTFOLIO_SOURCES)
  add_library(quillon_portfolio STATIC ${PORTFOLIO_SOURCES})
  target_link_libraries(quillon_portfolio PUBLIC quillon_platform quillon_version)
  quillon_warnings(quillon_portfolio)
endif()

# The windows.
quillon_sources(UI_SOURCES app/windows editors report/viewer support/windows)
if(UI_SOURCES)
  add_library(quillon_ui STATIC ${UI_SOURCES} ${PROJECT_SOURCE_DIR}/resources/resources.qrc)
  target_link_libraries(quillon_ui PUBLIC quillon_portfolio)
  quillon_warnings(quillon_ui)

  # The windows may come before the program's entry point does.
  if(EXISTS ${PROJECT_SOURCE_DIR}/app/main/main.cpp)
    add_executable(quillon ${PROJECT_SOURCE_DIR}/app/main/main.cpp)
    target_link_libraries(quillon PRIVATE quillon_ui)
    quillon_warnings(quillon)
    install(TARGETS quillon RUNTIME DESTINATION bin)
  endif()
endif()

quillon_sources(CLI_SOURCES cli)
if(CLI_SOURCES)
  add_executable(quillon-cli ${CLI_SOURCES})
  foreach(lib quillon_portfolio quillon_platform quillon_core)
    if(TARGET ${lib})
      target_link_libraries(quillon-cli PRIVATE ${lib})
      break()
    endif()
  endforeach()
  target_link_libraries(quillon-cli PRIVATE CLI11::CLI11 nlohmann_json::nlohmann_json)
  quillon_warnings(quillon-cli)
  install(TARGETS quillon-cli RUNTIME DESTINATION bin)
endif()
