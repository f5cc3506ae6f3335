# SPDX-License-Identifier: GPL-3.0-or-later
# The translations: translations/quillon_<language>.ts, compiled by lrelease into catalogues
# carried inside the programs (":/i18n/quillon_<language>.qm"). lupdate reads the texts of
# every layer: tr() and QCoreApplication::translate() in the windows, userText() in the layers
# without Qt (and textId() where they only name a text), and the texts marked with QT_TRANSLATE_NOOP in window definitions. To take in new
# texts:
#
#   cmake --build build/release --target update_translations
#
# then give the entries marked unfinished in translations/*.ts their translation.
find_package(Qt6 REQUIRED COMPONENTS LinguistTools)

quillon_layer(quillon_translation translation quillon_core Qt6::Core)

file(GLOB QUILLON_TRANSLATION_FILES CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/translations/*.ts")
set(QUILLON_TRANSLATED_SOURCES)
foreach(layer core report store support portfolio translation ui editors viewer charts windows main
        cli)
  file(GLOB found CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${layer}/*.cpp"
       "${PROJECT_SOURCE_DIR}/${layer}/*.hpp")
  list(APPEND QUILLON_TRANSLATED_SOURCES ${found})
endforeach()

# No line numbers in the catalogues: a text that only moved changes no line of them, and two
# branches that add texts in different files merge without a conflict.
qt_add_translations(quillon_translation
  TS_FILES ${QUILLON_TRANSLATION_FILES}
  SOURCES ${QUILLON_TRANSLATED_SOURCES}
  INCLUDE_DIRECTORIES ${PROJECT_SOURCE_DIR}
  LUPDATE_OPTIONS -locations none -no-obsolete -tr-function-alias translate+=userText,QT_TRANSLATE_NOOP+=textId
  OUTPUT_TARGETS quillon_translation_resources)
