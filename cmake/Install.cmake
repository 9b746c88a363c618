# What `cmake --install` and the Debian package put where: the programs in
# bin/, the program directory in share/tervan/, a desktop entry with its
# icons, the MIME type of designs, and the man pages.
include(GNUInstallDirs)

foreach(program tervan tervan-cli tervan-draw divuz-ngspice)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

install(FILES ${PROJECT_SOURCE_DIR}/share/desktop/tervan.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/share/desktop/tervan-mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME tervan.xml)
foreach(size 16 32 48 64 128)
  install(FILES ${CMAKE_BINARY_DIR}/resources/pictures/icons/AppDivuz-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME tervan.png)
  install(FILES ${CMAKE_BINARY_DIR}/resources/pictures/icons/EDITICON-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/mimetypes
          RENAME application-x-tervan-design.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/docs/man/tervan.1 ${PROJECT_SOURCE_DIR}/docs/man/tervan-cli.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# make package: a Debian package for Debian 12.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tervan)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Tervan developers <tervan@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Schematic editor and simulation shell for ngspice")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Draw circuit schematics from a component library, simulate them with\n ngspice and plot the results as graphs.")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4), libqt6printsupport6 (>= 6.4), libqt6network6 (>= 6.4), qt6-qpa-plugins, libstdc++6 (>= 12), libc6 (>= 2.36), ngspice")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
