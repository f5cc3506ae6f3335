# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack on the package's files once they are staged and stripped, before they are
# packed. A package is made of optimised programs only, the ones built hardened
# (cmake/Hardening.cmake). strip keeps the compilers' notes in .comment, which no one running
# the programs needs; they are taken out here.
if(NOT CPACK_QUILLON_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
  message(FATAL_ERROR "The package is made from an optimised build (the release preset), "
                      "not from a '${CPACK_QUILLON_BUILD_TYPE}' one")
endif()
file(GLOB programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin/*")
if(NOT programs)
  message(FATAL_ERROR "No programs staged in ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin")
endif()
foreach(program IN LISTS programs)
  execute_process(COMMAND ${CPACK_QUILLON_OBJCOPY} --remove-section=.comment ${program}
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
