# The desktop menu entry and the program's icon in the desktop's icon theme, installed with the
# program so that it can be started from the desktop's menu.
install(FILES ${PROJECT_SOURCE_DIR}/resources/quillon.desktop DESTINATION share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/images/quillon.svg
        DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/resources/images/quillon-256.png
        DESTINATION share/icons/hicolor/256x256/apps RENAME quillon.png)
install(FILES ${PROJECT_SOURCE_DIR}/resources/images/quillon-48.png
        DESTINATION share/icons/hicolor/48x48/apps RENAME quillon.png)
