# Install layout: the program in bin/, its data in share/quibo-abc/ (found from the program's own
# place, so any prefix works), and what desktops expect of an application: a desktop entry (naming
# the program by its full path outside /usr and /usr/local), hicolor icons, AppStream metainfo and a
# manual page.
include(GNUInstallDirs)

set(QUIBO_APP_ID org.quiboabc.QuiboABC)
set(QUIBO_DATA_DESTINATION ${CMAKE_INSTALL_DATADIR}/quibo-abc)
set(QUIBO_ICON_SIZES 16 24 32 48 64 128 256 512)

install(TARGETS quibo-abc RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The developer scenes stay in the source tree.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${QUIBO_DATA_DESTINATION}
        PATTERN "Scenes/Dev" EXCLUDE)

# The desktop entry is written for the prefix being installed to (cmake/DesktopEntry.cmake), in a
# component of its own so that a test can install it alone for many prefixes.
set(QUIBO_DESKTOP_SOURCE ${CMAKE_SOURCE_DIR}/packaging/${QUIBO_APP_ID}.desktop)
set(QUIBO_DESKTOP_WRITTEN ${CMAKE_BINARY_DIR}/desktop-entry/${QUIBO_APP_ID}.desktop)
if(IS_ABSOLUTE "${CMAKE_INSTALL_DATADIR}")
  set(QUIBO_DESKTOP_DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
else()
  set(QUIBO_DESKTOP_DESTINATION "\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications")
endif()
install(CODE "
  include([==[${CMAKE_SOURCE_DIR}/cmake/DesktopEntry.cmake]==])
  quibo_write_desktop_entry([==[${QUIBO_DESKTOP_SOURCE}]==] [==[${QUIBO_DESKTOP_WRITTEN}]==]
                            \"\${CMAKE_INSTALL_PREFIX}\" [==[${CMAKE_INSTALL_BINDIR}]==] quibo-abc)
  file(INSTALL DESTINATION \"${QUIBO_DESKTOP_DESTINATION}\"
       TYPE FILE FILES [==[${QUIBO_DESKTOP_WRITTEN}]==])
" COMPONENT desktop-entry)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${QUIBO_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size ${QUIBO_ICON_SIZES})
  install(FILES ${CMAKE_SOURCE_DIR}/assets/Icons/quibo-abc-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${QUIBO_APP_ID}.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/assets/Icons/quibo-abc.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${QUIBO_APP_ID}.svg)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/quibo-abc.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/LICENSE
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quibo-abc)
