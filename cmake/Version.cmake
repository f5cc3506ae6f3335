# SPDX-License-Identifier: GPL-3.0-or-later
# The program's one version, from project(): the programs show it as their users read it
# ("2.1", the patch number only when there is one) and the package carries it in full (2.1.0).
if(PROJECT_VERSION_PATCH EQUAL 0)
  set(QUILLON_SHOWN_VERSION "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}")
else()
  set(QUILLON_SHOWN_VERSION "${PROJECT_VERSION}")
endif()
# The Debian package's version adds the packaging's revision (2.1.0-1).
set(QUILLON_PACKAGE_REVISION 1)
set(QUILLON_PACKAGE_VERSION "${PROJECT_VERSION}-${QUILLON_PACKAGE_REVISION}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/program_version.hpp.in
               ${PROJECT_BINARY_DIR}/generated/program_version.hpp @ONLY)
add_library(quillon_version INTERFACE)
target_include_directories(quillon_version INTERFACE ${PROJECT_BINARY_DIR}/generated)
