# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: `cmake --build --preset release --target package` writes
# quillon_<version>_amd64.deb into the build folder. It holds exactly what `cmake --install`
# installs, under /usr, with the programs stripped (symbols and the compilers' .comment notes);
# its dependencies are read from the programs themselves.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillon)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${QUILLON_PACKAGE_REVISION})
set(CPACK_PACKAGE_VENDOR "Marrowind Software")
# The package must name a maintainer with an address; the maker has no public one yet, so this
# stays as it was until there is one. No homepage is named rather than a placeholder.
set(CPACK_PACKAGE_CONTACT "Marrowind Software <quillon@marrowind.example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "analyse home mortgages and other amortising loans")
# Lines of at most 79 characters, as terminals show them.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Quillon keeps loan scenarios in a portfolio file. For each loan it shows
the regular payment, the total monthly outlay with PMI, taxes and insurance,
the principal still owed today and the paid-off date, exact to the cent.
The amount paid in any single period can be changed, and the amortization
table, by year or payment by payment, written, viewed and printed.

The package also holds quillon-cli, which computes the same figures for
scripts.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's web links go to the desktop's browser through xdg-open; Qt's own dialogs and
# buttons speak the user's language with Qt's translations (the program's own are inside it).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, qt6-translations-l10n")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/PackageStaged.cmake)
set(CPACK_QUILLON_BUILD_TYPE ${CMAKE_BUILD_TYPE})
set(CPACK_QUILLON_OBJCOPY ${CMAKE_OBJCOPY})
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
include(CPack)
