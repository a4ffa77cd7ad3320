# Installation and the Debian package: the two programs, the desktop entry, the icon drawn by
# the program's own symbol drawers, the MIME type of .zrw files, the example diagrams and the
# manual page of zarn-cli.
include(GNUInstallDirs)

# The icon is drawn by a program of this build; a build for another system (Windows, from Linux)
# is given that program as built for the machine that builds (ZARN_HOST_ICON_TOOL).
if(CMAKE_CROSSCOMPILING)
  set(ZARN_HOST_ICON_TOOL "" CACHE FILEPATH "zarn-icon built for the building machine")
  if(NOT EXISTS "${ZARN_HOST_ICON_TOOL}")
    message(FATAL_ERROR "ZARN_HOST_ICON_TOOL must name zarn-icon built for this machine")
  endif()
  set(ZARN_ICON_TOOL ${ZARN_HOST_ICON_TOOL})
else()
  find_package(Qt6 REQUIRED COMPONENTS Svg)
  add_executable(zarn-icon ${CMAKE_SOURCE_DIR}/tools/make_icon.cpp)
  target_link_libraries(zarn-icon PRIVATE zarncore Qt6::Svg)
  set(ZARN_ICON_TOOL zarn-icon)
endif()
set(ZARN_ICON_SVG ${CMAKE_BINARY_DIR}/icon/zarn.svg)
set(ZARN_ICON_PNG ${CMAKE_BINARY_DIR}/icon/zarn.png)
# Windows programs carry their icon as an icon file.
set(ZARN_ICON_ICO)
if(WIN32)
  set(ZARN_ICON_ICO ${CMAKE_BINARY_DIR}/icon/zarn.ico)
endif()
add_custom_command(OUTPUT ${ZARN_ICON_SVG} ${ZARN_ICON_PNG} ${ZARN_ICON_ICO}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icon
  COMMAND ${ZARN_ICON_TOOL} ${CMAKE_SOURCE_DIR}/data/icon.json ${ZARN_ICON_SVG} ${ZARN_ICON_PNG}
          ${ZARN_ICON_ICO}
  DEPENDS ${ZARN_ICON_TOOL} ${CMAKE_SOURCE_DIR}/data/icon.json
  COMMENT "Icône de Zarn")
add_custom_target(icon ALL DEPENDS ${ZARN_ICON_SVG} ${ZARN_ICON_PNG} ${ZARN_ICON_ICO})

install(TARGETS zarn zarn-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/data/zarn.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/data/zarn-mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME zarn.xml)
install(FILES ${ZARN_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${ZARN_ICON_PNG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
install(FILES ${ZARN_EXAMPLE_OUTPUTS} DESTINATION ${CMAKE_INSTALL_DATADIR}/zarn/exemples)
# Manual pages are kept compressed, without a time stamp so that builds give the same bytes.
set(ZARN_MANPAGE ${CMAKE_BINARY_DIR}/man/zarn-cli.1.gz)
add_custom_command(OUTPUT ${ZARN_MANPAGE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
  COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/data/zarn-cli.1 > ${ZARN_MANPAGE}
  DEPENDS ${CMAKE_SOURCE_DIR}/data/zarn-cli.1
  COMMENT "Page de manuel de zarn-cli")
add_custom_target(manpage ALL DEPENDS ${ZARN_MANPAGE})
install(FILES ${ZARN_MANPAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zarn)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "dessin et simulation de schémas pneumatiques")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Zarn dessine et simule des schémas pneumatiques tels qu'on les enseigne en lycée technique. "
    "zarn-cli convertit et vérifie les schémas sans écran.")
set(CPACK_PACKAGE_CONTACT "Zarn <zarn@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# The libraries the programs link, as dpkg-shlibdeps finds them (named by hand where it is not
# installed), and what they need at run time without linking it: the platform plugins that
# open a window, Qt's own texts in French (dialog buttons), xdg-open (the bitmap handed to the
# desktop's image application), and the fonts: Liberation Sans Narrow (only in fonts-liberation)
# keeps the menu bar within 1024 pixels, Liberation Sans 2 is the window's and the diagrams' face.
set(ZARN_RUNTIME_DEPENDS
    "qt6-qpa-plugins, qt6-translations-l10n, xdg-utils, fonts-liberation, fonts-liberation2")
find_program(ZARN_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(ZARN_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${ZARN_RUNTIME_DEPENDS}")
else()
  string(CONCAT CPACK_DEBIAN_PACKAGE_DEPENDS
      "libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4), "
      "libqt6printsupport6 (>= 6.4), libjpeg62-turbo, libuemf0, ${ZARN_RUNTIME_DEPENDS}")
endif()
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "desktop-file-utils, shared-mime-info")
include(CPack)
