# Installing Servora the way Debian machines expect, and the Debian package (CPack DEB):
#   /usr/bin                     servora, servora-admin, servora-sim
#   /usr/share/servora           the embedded schema, the demo venue and the report designs
#   /usr/share/applications      the desktop entry; the icon in the hicolor theme
#   /usr/lib/systemd/user        servora@.service (kiosk start, one instance per print point)
#   /usr/share/servora/autostart the XDG autostart entry, for the station's user to copy, and
#   /usr/libexec/servora         servora-kiosk, which it starts
#   /usr/share/doc/servora       README, the database notes, the example configuration and
#                                password file, copyright and changelog
#   /usr/share/man/man1          the programs' manual pages, made from their --help
include(GNUInstallDirs)

foreach(program servora servora-admin servora-sim)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

set(servora_share ${CMAKE_INSTALL_DATADIR}/servora)
set(servora_doc ${CMAKE_INSTALL_DATADIR}/doc/servora)
install(FILES db/schema-sqlite.sql DESTINATION ${servora_share})
# demo.qrc only builds the demo data into servora-admin.
install(DIRECTORY db/demo/ DESTINATION ${servora_share}/demo
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
        PATTERN "*.qrc" EXCLUDE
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
              packaging/copyright
        DESTINATION ${servora_doc})
install(FILES db/README.md DESTINATION ${servora_doc} RENAME README.database.md)

# The changelog Debian expects beside the copyright: one entry for the version built.
string(TIMESTAMP servora_changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(SERVORA_MAINTAINER "Servora maintainers <maintainers@users.noreply.c-seed-5b7a281a.example>"
    CACHE STRING "Maintainer of the Debian package: name <address>")
configure_file(packaging/changelog.in ${PROJECT_BINARY_DIR}/packaging/changelog @ONLY)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/packaging/changelog.gz
                   COMMAND gzip -9nkf ${PROJECT_BINARY_DIR}/packaging/changelog
                   DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog)
add_custom_target(servora_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${PROJECT_BINARY_DIR}/packaging/changelog.gz DESTINATION ${servora_doc})

# Manual pages: each program's --help (a release build only; sanitizers would report at exit).
if(NOT SERVORA_SANITIZE)
  foreach(program servora servora-admin servora-sim)
    if(TARGET ${program})
      set(page ${PROJECT_BINARY_DIR}/man/${program}.1.gz)
      add_custom_command(OUTPUT ${page}
                         COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${program}> -DNAME=${program}
                                 -DVERSION=${SERVORA_VERSION} -DOUTPUT=${page}
                                 -P ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
                         DEPENDS ${program} ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
                         COMMENT "Manual page of ${program}")
      list(APPEND servora_man_pages ${page})
    endif()
  endforeach()
  add_custom_target(servora_man_pages ALL DEPENDS ${servora_man_pages})
  install(FILES ${servora_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME servora)
set(CPACK_PACKAGE_VERSION ${SERVORA_VERSION})
set(CPACK_PACKAGE_VENDOR "Servora")
set(CPACK_PACKAGE_CONTACT "${SERVORA_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${SERVORA_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "dispatch station of a karaoke venue")
# One string (a CMake list would join its lines with ";"), lines under 80 columns.
set(CPACK_PACKAGE_DESCRIPTION "\
Runs one print point (出品点) of a karaoke or entertainment venue: watches the
venue database for new orders, prints dispatch tickets (CUPS, ESC/POS receipt
printers or a folder), shows the room board, item returns and the bar
inventory. Includes servora-admin (set-up checks, embedded venues, report
designs) and servora-sim (simulators for demos).")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # servora_<version>_amd64.deb
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beside the libraries dpkg-shlibdeps finds: what the programs load at run time (Qt's
# database drivers and platform plugins, the CUPS library for spooled tickets), the
# Chinese fonts (and fc-list, which doctor asks) and the SQL Server driver.
# Qt's Chinese translations (calendar, file dialog, Yes/No) come only through a
# recommendation of libqt6core6 otherwise: a machine installed without recommended
# packages would show them in English.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-noto-cjk, fontconfig, tdsodbc, libqt6sql6-sqlite, libqt6sql6-odbc, qt6-qpa-plugins, libcups2, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "pcscd, cups-client")
include(CPack)
