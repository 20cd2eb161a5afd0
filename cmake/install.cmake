# What `cmake --install` lays out for a Linux desktop: the program in bin/, its
# menu entry, its icon in the hicolor theme and its AppStream metainfo; the
# command-line translator beside it with its manual page and bash completion,
# and its sound helper under libexec/.

include(GNUInstallDirs)

install(TARGETS dorvexa RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Its sound devices' module, which it finds from bin/ (ui/CMakeLists.txt).
install(TARGETS dorvexa_sound_devices LIBRARY DESTINATION ${DORVEXA_SOUND_DEVICES_DESTINATION}
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
install(FILES ${DORVEXA_DESKTOP_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${DORVEXA_METAINFO_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${DORVEXA_MENU_ICON_FILE}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps)
install(TARGETS dorvexa-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS dorvexa-cli-sound RUNTIME DESTINATION ${DORVEXA_SOUND_HELPER_DIR})
install(FILES ${DORVEXA_CLI_MANUAL_PAGE_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${DORVEXA_CLI_COMPLETION} DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME dorvexa-cli)
