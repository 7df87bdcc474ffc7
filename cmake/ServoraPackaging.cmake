# Installing Servora the way Debian machines expect, and the Debian package (CPack DEB):
#   /usr/bin                     servora, servora-admin, servora-sim
#   /usr/share/servora           the embedded schema, the demo venue and the report designs
#   /usr/share/applications      the desktop entry; the icon in the hicolor theme
#   /usr/lib/systemd/user        servora@.service (kiosk start, one instance per print point)
#   /usr/share/servora/autostart the XDG autostart entry, for the station's user to copy, and
#   /usr/libexec/servora         servora-kiosk, which it starts
#   /usr/share/doc/servora       README and the example configuration and password file
include(GNUInstallDirs)

foreach(program servora servora-admin servora-sim)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

set(servora_share ${CMAKE_INSTALL_DATADIR}/servora)
install(FILES db/schema-sqlite.sql db/README.md DESTINATION ${servora_share})
install(DIRECTORY db/demo/ DESTINATION ${servora_share}/demo
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
        PATTERN "*.sh" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                   WORLD_READ WORLD_EXECUTE)
install(DIRECTORY db/designs/ DESTINATION ${servora_share}/designs)
install(FILES packaging/servora.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/servora.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES packaging/servora@.service DESTINATION lib/systemd/user)
install(FILES packaging/servora-autostart.desktop DESTINATION ${servora_share}/autostart
        RENAME servora.desktop)
install(PROGRAMS packaging/servora-kiosk DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/servora)
install(FILES README.md packaging/Sysconf.ini.example packaging/station.env.example
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/servora)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME servora)
set(CPACK_PACKAGE_VERSION ${SERVORA_VERSION})
set(CPACK_PACKAGE_VENDOR "Servora")
set(CPACK_PACKAGE_CONTACT "Servora maintainers <servora@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Dispatch station of a karaoke venue (出品管理)")
set(CPACK_PACKAGE_DESCRIPTION
    "Runs one print point of a karaoke venue: watches the venue database for new orders,\n"
    "prints dispatch tickets (CUPS, ESC/POS receipt printers or a folder), shows the room\n"
    "board, item returns and the bar inventory. Includes servora-admin (set-up checks,\n"
    "embedded venues, report designs) and servora-sim (simulators for demos).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # servora_<version>_amd64.deb
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beside the libraries dpkg-shlibdeps finds: what the programs load at run time (Qt's
# database drivers and platform plugins, the CUPS library for spooled tickets), the
# Chinese fonts (and fc-list, which doctor asks) and the SQL Server driver.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-noto-cjk, fontconfig, tdsodbc, libqt6sql6-sqlite, libqt6sql6-odbc, qt6-qpa-plugins, libcups2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "pcscd, cups-client")
include(CPack)
