# `cpack -G DEB` in the build folder makes a Debian package of what
# cmake/install.cmake installs, under /usr.

set(CPACK_PACKAGE_NAME dorvexa)
set(CPACK_PACKAGE_VERSION ${DORVEXA_RELEASE})
set(CPACK_PACKAGE_VENDOR "The Dorvexa developers")
set(CPACK_PACKAGE_CONTACT "The Dorvexa developers <dorvexa@dorvexa.example>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://dorvexa.example/")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "Dorvexa translates plain Czech text into Morse code and Morse code back\n\
into text, in one small skinned window with a chart of every code it knows.\n\
The command dorvexa-cli translates files and pipes the same way.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps names the Qt 6, C and C++ runtime packages from the linked
# libraries; libqt6gui6 also brings the X platform plugin and the GIF, icon
# and JPEG readers of the skin; libqt6multimedia6 plays the boxes' Morse
# through PulseAudio's own client library (PipeWire desktops answer it through
# pipewire-pulse) and needs none of its media plugins for that. The fonts are
# not linked: the window asks for Times New Roman and Courier New, whose
# metric twins are the Liberation fonts. Nor is Qt's Czech catalogue, which
# the boxes' context menu reads.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, qt6-translations-l10n")

include(CPack)
