# SPDX-License-Identifier: GPL-3.0-or-later
# Checks of what the desktop and the package manager read: the desktop entry, the AppStream
# description, the portfolio's MIME type, the manual pages, and the Debian package. A check
# whose tool is not installed is skipped and says so.
set(desktop_tests ${PROJECT_SOURCE_DIR}/tests/resources)

add_test(NAME desktop.entry
  COMMAND ${desktop_tests}/desktop_entry_test.sh ${PROJECT_SOURCE_DIR}/resources/${QUILLON_APP_ID}.desktop)
add_test(NAME desktop.metainfo
  COMMAND ${desktop_tests}/metainfo_test.sh ${QUILLON_DESKTOP_DIR}/${QUILLON_METAINFO}
          ${PROJECT_VERSION})
add_test(NAME desktop.mime_xml
  COMMAND ${desktop_tests}/mime_xml_test.sh ${PROJECT_SOURCE_DIR}/resources/mime/quillon.xml)
add_test(NAME desktop.mime_type
  COMMAND ${desktop_tests}/mime_type_test.sh ${PROJECT_SOURCE_DIR}/resources/mime/quillon.xml
          ${PROJECT_BINARY_DIR}/Example.tvq)
add_test(NAME desktop.man_pages
  COMMAND ${desktop_tests}/man_pages_test.sh ${QUILLON_SHOWN_VERSION}
          ${QUILLON_DESKTOP_DIR}/quillon.1.gz ${QUILLON_DESKTOP_DIR}/quillon-cli.1.gz)
# quillon-cli's manual page shows examples that run, and its completion offers what it takes.
add_test(NAME desktop.man_examples
  COMMAND ${desktop_tests}/man_examples_test.sh ${QUILLON_DESKTOP_DIR}/quillon-cli.1
          $<TARGET_FILE:quillon-cli> ${PROJECT_BINARY_DIR}/Example.tvq)
add_test(NAME desktop.completion
  COMMAND ${desktop_tests}/completion_test.sh ${QUILLON_DESKTOP_DIR}/quillon-cli.bash
          $<TARGET_FILE:quillon-cli> ${PROJECT_BINARY_DIR}/Example.tvq)
set_tests_properties(desktop.entry desktop.metainfo desktop.mime_xml desktop.mime_type
  desktop.man_pages PROPERTIES SKIP_RETURN_CODE 77)

# The package is built by the suite itself before it is checked, so that the check always sees
# the package of the programs just built. Only optimised builds are packaged.
if(CMAKE_BUILD_TYPE STREQUAL "Release")
  set(default_package_tests ON)
else()
  set(default_package_tests OFF)
endif()
option(QUILLON_PACKAGE_TESTS "Build and check the Debian package in the suite"
       ${default_package_tests})
if(QUILLON_PACKAGE_TESTS)
  execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE architecture
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  add_test(NAME package.build
    COMMAND ${CMAKE_COMMAND} --build ${PROJECT_BINARY_DIR} --target package)
  set_tests_properties(package.build PROPERTIES FIXTURES_SETUP debian_package)
  add_test(NAME package.deb
    COMMAND ${desktop_tests}/package_test.sh
            ${PROJECT_BINARY_DIR}/quillon_${QUILLON_PACKAGE_VERSION}_${architecture}.deb
            ${PROJECT_BINARY_DIR} ${QUILLON_PACKAGE_VERSION} ${QUILLON_SHOWN_VERSION})
  set_tests_properties(package.deb PROPERTIES FIXTURES_REQUIRED debian_package
    SKIP_RETURN_CODE 77)
endif()
