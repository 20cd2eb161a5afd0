# What `cmake --install` lays out for a Linux desktop: the program in bin/, its
# menu entry, its icon in the hicolor theme and its AppStream metainfo.

include(GNUInstallDirs)

# The name the desktop knows the program by: reverse domain of the project's
# home, dorvexa.example.
set(DORVEXA_APP_ID example.dorvexa.Dorvexa)
# The version users see, as in the window and the About data: major.minor of project().
set(DORVEXA_RELEASE ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR})

add_subdirectory(tools/hicolor_icon)
add_subdirectory(data)

install(TARGETS dorvexa RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${DORVEXA_DESKTOP_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${DORVEXA_METAINFO_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${DORVEXA_MENU_ICON_FILE}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps)
