# SPDX-License-Identifier: GPL-3.0-or-later
# What the desktop knows of the program, installed with it: the menu entry, the icon in the
# icon theme (also the icon of portfolio files), the portfolio's file type, the software
# centre's description, the manual pages and the package's copyright and changelog. Files that
# name the version are written from the project's version.
set(QUILLON_DESKTOP_DIR ${PROJECT_BINARY_DIR}/desktop)
# The AppStream id names the description and the desktop entry alike, as software centres and
# the desktop's launch feedback match them by it.
set(QUILLON_APP_ID com.example.marrowind.quillon)
set(QUILLON_METAINFO ${QUILLON_APP_ID}.metainfo.xml)

install(FILES ${PROJECT_SOURCE_DIR}/resources/${QUILLON_APP_ID}.desktop
        DESTINATION share/applications)
# Pictures of the program (scripts/take-screenshots.sh), for software centres and readers of
# the package.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/screenshots/ DESTINATION share/quillon/screenshots)
install(FILES ${PROJECT_SOURCE_DIR}/resources/images/quillon.svg
        DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/resources/images/quillon-256.png
        DESTINATION share/icons/hicolor/256x256/apps RENAME quillon.png)
install(FILES ${PROJECT_SOURCE_DIR}/resources/images/quillon-48.png
        DESTINATION share/icons/hicolor/48x48/apps RENAME quillon.png)
install(FILES ${PROJECT_SOURCE_DIR}/resources/mime/quillon.xml DESTINATION share/mime/packages)

configure_file(${PROJECT_SOURCE_DIR}/resources/metainfo/${QUILLON_METAINFO}.in
               ${QUILLON_DESKTOP_DIR}/${QUILLON_METAINFO} @ONLY)
install(FILES ${QUILLON_DESKTOP_DIR}/${QUILLON_METAINFO} DESTINATION share/metainfo)

# The manual pages are written from the programs' own command lines, their prose from
# resources/man/: quillon-cli's page and its bash completion by quillon-cli-pages, quillon's
# page from what `quillon --help` lists.
configure_file(${PROJECT_SOURCE_DIR}/resources/man/quillon-cli.1.in
               ${QUILLON_DESKTOP_DIR}/quillon-cli.1.prose @ONLY)
add_custom_command(
  OUTPUT ${QUILLON_DESKTOP_DIR}/quillon-cli.1 ${QUILLON_DESKTOP_DIR}/quillon-cli.bash
  COMMAND quillon-cli-pages ${QUILLON_DESKTOP_DIR}/quillon-cli.1.prose
          ${QUILLON_DESKTOP_DIR}/quillon-cli.1 ${QUILLON_DESKTOP_DIR}/quillon-cli.bash
  DEPENDS quillon-cli-pages ${QUILLON_DESKTOP_DIR}/quillon-cli.1.prose
  COMMENT "Writing quillon-cli's manual page and completion"
  VERBATIM)
configure_file(${PROJECT_SOURCE_DIR}/resources/man/quillon.1.in
               ${QUILLON_DESKTOP_DIR}/quillon.1.prose @ONLY)
add_custom_command(
  OUTPUT ${QUILLON_DESKTOP_DIR}/quillon.1
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:quillon>
          -DPROSE=${QUILLON_DESKTOP_DIR}/quillon.1.prose -DPAGE=${QUILLON_DESKTOP_DIR}/quillon.1
          -P ${PROJECT_SOURCE_DIR}/cmake/ProgramManualPage.cmake
  DEPENDS quillon ${QUILLON_DESKTOP_DIR}/quillon.1.prose
          ${PROJECT_SOURCE_DIR}/cmake/ProgramManualPage.cmake
  COMMENT "Writing quillon's manual page"
  VERBATIM)
install(FILES ${QUILLON_DESKTOP_DIR}/quillon-cli.bash
        DESTINATION share/bash-completion/completions RENAME quillon-cli)

# Manual pages and the changelog are installed compressed, as the desktop's manual reader and
# Debian expect them; -n leaves the name and time out, so the same text gives the same bytes.
find_program(QUILLON_GZIP gzip REQUIRED)
set(compressed)
foreach(source IN ITEMS man/quillon.1 man/quillon-cli.1 package/changelog)
  get_filename_component(name ${source} NAME)
  if(NOT name MATCHES "^quillon(-cli)?\\.1$")
    configure_file(${PROJECT_SOURCE_DIR}/resources/${source}.in ${QUILLON_DESKTOP_DIR}/${name}
                   @ONLY)
  endif()
  add_custom_command(
    OUTPUT ${QUILLON_DESKTOP_DIR}/${name}.gz
    COMMAND ${QUILLON_GZIP} -9 -n -k -f ${QUILLON_DESKTOP_DIR}/${name}
    DEPENDS ${QUILLON_DESKTOP_DIR}/${name}
    VERBATIM)
  list(APPEND compressed ${QUILLON_DESKTOP_DIR}/${name}.gz)
endforeach()
add_custom_target(desktop_files ALL DEPENDS ${compressed})
install(FILES ${QUILLON_DESKTOP_DIR}/quillon.1.gz ${QUILLON_DESKTOP_DIR}/quillon-cli.1.gz
        DESTINATION share/man/man1)
# A package with a Debian revision keeps its changelog under Debian's name for it.
install(FILES ${QUILLON_DESKTOP_DIR}/changelog.gz DESTINATION share/doc/quillon
        RENAME changelog.Debian.gz)
install(FILES ${PROJECT_SOURCE_DIR}/resources/package/copyright DESTINATION share/doc/quillon)
install(FILES ${PROJECT_SOURCE_DIR}/resources/package/lintian-overrides
        DESTINATION share/lintian/overrides RENAME quillon)
