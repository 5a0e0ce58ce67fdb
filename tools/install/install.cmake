# install.cmake -- `cmake --install` lays out a self-contained copy with the layout the game relies on:
# the data file and the patch set beside the executable, the contributors file and the source tree (which
# the credits show searches) one folder up; a launcher on the PATH, a desktop entry, icons, a man page.
include(GNUInstallDirs)

set(VEXMOOR_INSTALL_ROOT ${CMAKE_INSTALL_LIBEXECDIR}/vexmoor)

install(TARGETS vexmoor RUNTIME DESTINATION ${VEXMOOR_INSTALL_ROOT}/bin)
install(FILES ${CMAKE_BINARY_DIR}/demo.dat DESTINATION ${VEXMOOR_INSTALL_ROOT}/bin)
install(FILES ${CMAKE_BINARY_DIR}/patches.dat DESTINATION ${VEXMOOR_INSTALL_ROOT}/bin OPTIONAL)
install(FILES ${CMAKE_SOURCE_DIR}/docs/src/thanks._tx DESTINATION ${VEXMOOR_INSTALL_ROOT}/docs/src)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/base ${CMAKE_SOURCE_DIR}/shell ${CMAKE_SOURCE_DIR}/present ${CMAKE_SOURCE_DIR}/game
                  ${CMAKE_SOURCE_DIR}/effects ${CMAKE_SOURCE_DIR}/title ${CMAKE_SOURCE_DIR}/hiscore
                  ${CMAKE_SOURCE_DIR}/data ${CMAKE_SOURCE_DIR}/program
        DESTINATION ${VEXMOOR_INSTALL_ROOT}
        FILES_MATCHING PATTERN "*.cpp" PATTERN "*.h")

# The launcher finds the game relative to itself, so the installed copy can be moved (DESTDIR works too).
file(RELATIVE_PATH LAUNCHER_TO_GAME ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${VEXMOOR_INSTALL_ROOT}/bin/vexmoor)
configure_file(${CMAKE_CURRENT_LIST_DIR}/vexmoor.in ${CMAKE_BINARY_DIR}/launcher/vexmoor @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/launcher/vexmoor DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${CMAKE_CURRENT_LIST_DIR}/vexmoor.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/vexmoor.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
# The licence goes with every copy; the README names the parts under other licences.
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
foreach(size 16 32 48 64 128 256)
  install(FILES ${CMAKE_BINARY_DIR}/icons/vexmoor-${size}.png DESTINATION
          ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME vexmoor.png OPTIONAL)
endforeach()
