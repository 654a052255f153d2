# Installation and the Debian package.
include(GNUInstallDirs)

install(TARGETS dravona RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/dravona.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/src/resources/bitmaps/128.png
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps RENAME dravona.png)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dravona)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_CONTACT "Dravona developers <dravona@localhost>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# Libraries the program links are found by dpkg-shlibdeps; what it loads at
# run time (Qt's platform plugins, the font its screens are measured in, the
# sound libraries opened by the first alarm) is not.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation, libsndfile1, libasound2")
# A kiosk at power-on runs under cage, on Qt's Wayland plugin.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "cage, qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "A touch dashboard for a car PC panel of any size or a desktop window, fed\n by an NMEA 0183 receiver: satellites, map, speedometer, g-meter, sun and moon\n clock, track recording, waypoints, route and alarms.")
include(CPack)
