# SPDX-License-Identifier: GPL-3.0-or-later
# The example portfolio that ships with the program, written by the command-line tool at build
# time so that its loans are computed by the same core the program runs.
set(QUILLON_EXAMPLE_PORTFOLIO ${PROJECT_BINARY_DIR}/Example.tvq)
add_custom_command(
  OUTPUT ${QUILLON_EXAMPLE_PORTFOLIO}
  COMMAND quillon-cli example ${QUILLON_EXAMPLE_PORTFOLIO}
  DEPENDS quillon-cli
  COMMENT "Writing the example portfolio")
add_custom_target(example_portfolio ALL DEPENDS ${QUILLON_EXAMPLE_PORTFOLIO})
install(FILES ${QUILLON_EXAMPLE_PORTFOLIO} DESTINATION share/quillon)
