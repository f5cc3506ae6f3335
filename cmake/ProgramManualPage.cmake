# SPDX-License-Identifier: GPL-3.0-or-later
# Run by the build (cmake -P): writes quillon's manual page from its prose with the options as
# `quillon --help` lists them, so the page lists exactly what the program it ships with takes.
#   cmake -DPROGRAM=quillon -DPROSE=quillon.1.prose -DPAGE=quillon.1 -P ProgramManualPage.cmake
# The page is the English one whatever the builder's locale: --help follows the user's language.
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=LANGUAGE --unset=LC_MESSAGES LC_ALL=C LANG=C
                        ${PROGRAM} --help
  # --help is answered before the toolkit starts: no display is needed.
  OUTPUT_VARIABLE usage RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help ended with ${status}")
endif()

# An option line of the usage: "  -h, --help     print this help and exit".
set(options "")
string(REPLACE "\n" ";" lines "${usage}")
foreach(line IN LISTS lines)
  if(line MATCHES "^  +(-[^ ].*[^ ])   *([^ ].*)$")
    set(names "${CMAKE_MATCH_1}")
    set(meaning "${CMAKE_MATCH_2}")
    string(REPLACE "-" "\\-" names "${names}")
    string(REGEX REPLACE "(\\\\-[^ ,]+)" "\\\\fB\\1\\\\fR" names "${names}")
    string(SUBSTRING "${meaning}" 0 1 first)
    string(TOUPPER "${first}" first)
    string(SUBSTRING "${meaning}" 1 -1 rest)
    string(APPEND options ".TP\n${names}\n${first}${rest}.\n")
  endif()
endforeach()
if(options STREQUAL "")
  message(FATAL_ERROR "${PROGRAM} --help lists no options")
endif()

file(READ ${PROSE} page)
string(FIND "${page}" ".\\\" generated: options\n" mark)
if(mark EQUAL -1)
  message(FATAL_ERROR "${PROSE} has no line of the generated options")
endif()
string(REPLACE ".\\\" generated: options\n" "${options}" page "${page}")
file(WRITE ${PAGE} "${page}")
