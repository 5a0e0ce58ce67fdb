# package.cmake -- the Debian package (`cmake --build build --target package`, CPack's DEB generator):
# the layout Debian's games policy asks for, installed as the component "debian", which a plain
# `cmake --install` leaves out, so its self-contained layout stays as it is.
#
#   /usr/games/vexmoor                       launcher: runs the game in the per-user folder
#   /usr/lib/games/vexmoor/bin/vexmoor       the executable; demo.dat and patches.dat beside it are links
#   /usr/lib/games/vexmoor/docs              link to the contributors file's folder, which makes the folder
#                                            it lies in the tree the credits show searches
#   /usr/share/games/vexmoor/                data file, instrument set, contributors file, and the sources
#                                            the credits show searches (<subsystem>/), all of them
#                                            architecture-independent
#   /usr/share/{applications,icons,man,metainfo,doc}
#
# A second package, vexmoor-scores (the component "scores"), carries the score server: the program in
# /usr/bin, its systemd unit (the service runs as its own user, made by the postinst, in systemd's sandbox),
# its settings in /etc/default/vexmoor-scores (a conffile), its man page.
set(DEB_STAGE ${CMAKE_BINARY_DIR}/debian-files)
set(DEB_GAME_ROOT lib/games/vexmoor)
set(DEB_DATA_ROOT share/games/vexmoor)
file(MAKE_DIRECTORY ${DEB_STAGE})

# Links from the executable's tree to the architecture-independent data, relative as the policy wants.
file(CREATE_LINK ../../../../${DEB_DATA_ROOT}/demo.dat ${DEB_STAGE}/demo.dat SYMBOLIC)
file(CREATE_LINK ../../../../${DEB_DATA_ROOT}/patches.dat ${DEB_STAGE}/patches.dat SYMBOLIC)
file(CREATE_LINK ../../../${DEB_DATA_ROOT}/docs ${DEB_STAGE}/docs SYMBOLIC)

file(RELATIVE_PATH LAUNCHER_TO_GAME /usr/games /usr/${DEB_GAME_ROOT}/bin/vexmoor)
configure_file(${CMAKE_SOURCE_DIR}/tools/install/vexmoor.in ${DEB_STAGE}/vexmoor @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/org.example.vexmoor.metainfo.xml ${DEB_STAGE}/org.example.vexmoor.metainfo.xml @ONLY)

# The copyright files name the typefaces this build drew the data file's fonts and the server's logo from.
include(${CMAKE_CURRENT_LIST_DIR}/copyright.cmake)
copyright_for_fonts(DEMO_FONTS ${VEXMOOR_TITLE_FONT_FILE} ${VEXMOOR_GAME_OVER_FONT_FILE})
copyright_for_fonts(LOGO_FONTS ${VEXMOOR_TITLE_FONT_FILE})
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright.in ${DEB_STAGE}/copyright @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/scores/copyright.in ${DEB_STAGE}/scores-copyright @ONLY)

# Debian keeps man pages and changelogs compressed, without a time stamp in the gzip header.
add_custom_command(OUTPUT ${DEB_STAGE}/vexmoor.6.gz ${DEB_STAGE}/changelog.gz
                   COMMAND gzip -9n -c ${CMAKE_SOURCE_DIR}/tools/install/vexmoor.6 > ${DEB_STAGE}/vexmoor.6.gz
                   COMMAND gzip -9n -c ${CMAKE_CURRENT_LIST_DIR}/changelog > ${DEB_STAGE}/changelog.gz
                   DEPENDS ${CMAKE_SOURCE_DIR}/tools/install/vexmoor.6 ${CMAKE_CURRENT_LIST_DIR}/changelog)
add_custom_target(debian_files ALL DEPENDS ${DEB_STAGE}/vexmoor.6.gz ${DEB_STAGE}/changelog.gz)

# strip_notes(FILE COMPONENT): after CPack's strip, the compiler's notes go too (.comment and .note, as
# Debian's own packaging tools strip them), for FILE under the install prefix.
function(strip_notes file component)
  install(CODE "if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
                            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${file}\" COMMAND_ERROR_IS_FATAL ANY)
  endif()" COMPONENT ${component} EXCLUDE_FROM_ALL)
endfunction()

set(DEB COMPONENT debian EXCLUDE_FROM_ALL)
install(PROGRAMS ${DEB_STAGE}/vexmoor DESTINATION games ${DEB})
install(TARGETS vexmoor RUNTIME DESTINATION ${DEB_GAME_ROOT}/bin ${DEB})
strip_notes(${DEB_GAME_ROOT}/bin/vexmoor debian)
install(FILES ${DEB_STAGE}/demo.dat ${DEB_STAGE}/patches.dat DESTINATION ${DEB_GAME_ROOT}/bin ${DEB})
install(FILES ${DEB_STAGE}/docs DESTINATION ${DEB_GAME_ROOT} ${DEB})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/base ${CMAKE_SOURCE_DIR}/shell ${CMAKE_SOURCE_DIR}/present ${CMAKE_SOURCE_DIR}/game
                  ${CMAKE_SOURCE_DIR}/effects ${CMAKE_SOURCE_DIR}/title ${CMAKE_SOURCE_DIR}/hiscore
                  ${CMAKE_SOURCE_DIR}/data ${CMAKE_SOURCE_DIR}/program
        DESTINATION ${DEB_DATA_ROOT} ${DEB}
        FILES_MATCHING PATTERN "*.cpp" PATTERN "*.h")
install(FILES ${CMAKE_BINARY_DIR}/demo.dat ${CMAKE_BINARY_DIR}/patches.dat DESTINATION ${DEB_DATA_ROOT} ${DEB})
install(FILES ${CMAKE_SOURCE_DIR}/docs/src/thanks._tx DESTINATION ${DEB_DATA_ROOT}/docs/src ${DEB})
install(FILES ${CMAKE_SOURCE_DIR}/tools/install/vexmoor.desktop DESTINATION share/applications ${DEB})
foreach(size 16 32 48 64 128 256)
  install(FILES ${CMAKE_BINARY_DIR}/icons/vexmoor-${size}.png DESTINATION share/icons/hicolor/${size}x${size}/apps
          RENAME vexmoor.png ${DEB})
endforeach()
install(FILES ${DEB_STAGE}/vexmoor.6.gz DESTINATION share/man/man6 ${DEB})
install(FILES ${DEB_STAGE}/org.example.vexmoor.metainfo.xml DESTINATION share/metainfo ${DEB})
# The lintian tags the package is meant to have, each with its reason.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/lintian-overrides DESTINATION share/lintian/overrides RENAME vexmoor ${DEB})
install(FILES ${DEB_STAGE}/copyright ${DEB_STAGE}/changelog.gz ${CMAKE_SOURCE_DIR}/README.md
        DESTINATION share/doc/vexmoor ${DEB})

if(VEXMOOR_SCORES)
  set(SCORES_FILES ${CMAKE_CURRENT_LIST_DIR}/scores)
  add_custom_command(OUTPUT ${DEB_STAGE}/vexmoor-scores.1.gz ${DEB_STAGE}/scores-changelog.gz
                     COMMAND gzip -9n -c ${SCORES_FILES}/vexmoor-scores.1 > ${DEB_STAGE}/vexmoor-scores.1.gz
                     COMMAND gzip -9n -c ${SCORES_FILES}/changelog > ${DEB_STAGE}/scores-changelog.gz
                     DEPENDS ${SCORES_FILES}/vexmoor-scores.1 ${SCORES_FILES}/changelog)
  add_custom_target(scores_debian_files ALL DEPENDS ${DEB_STAGE}/vexmoor-scores.1.gz ${DEB_STAGE}/scores-changelog.gz)
  set(SCORES COMPONENT scores EXCLUDE_FROM_ALL)
  install(TARGETS vexmoor-scores RUNTIME DESTINATION bin ${SCORES})
  strip_notes(bin/vexmoor-scores scores)
  install(FILES ${SCORES_FILES}/vexmoor-scores.service DESTINATION lib/systemd/system ${SCORES})
  # The service's settings, a conffile (the package's conffiles list): an upgrade keeps the operator's.
  install(FILES ${SCORES_FILES}/default DESTINATION /etc/default RENAME vexmoor-scores ${SCORES})
  install(FILES ${DEB_STAGE}/vexmoor-scores.1.gz DESTINATION share/man/man1 ${SCORES})
  install(FILES ${SCORES_FILES}/lintian-overrides DESTINATION share/lintian/overrides RENAME vexmoor-scores ${SCORES})
  install(FILES ${DEB_STAGE}/scores-copyright DESTINATION share/doc/vexmoor-scores RENAME copyright ${SCORES})
  install(FILES ${DEB_STAGE}/scores-changelog.gz DESTINATION share/doc/vexmoor-scores RENAME changelog.gz ${SCORES})
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vexmoor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL debian)
if(VEXMOOR_SCORES)
  list(APPEND CPACK_COMPONENTS_ALL scores)
endif()
set(CPACK_COMPONENTS_GROUPING IGNORE)  # one package per component
set(CPACK_DEBIAN_DEBIAN_PACKAGE_NAME vexmoor)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Vexmoor II developers <vexmoor@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Dependencies computed from the executable by dpkg-shlibdeps: the C and C++ run-time libraries, the
# game library's runtime package, liballegro4.4 (its sound and graphics modules are part of it), and
# libpng16-16, which writes the screenshots.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Start-up messages are shown with xmessage; without it they go to standard output.
set(CPACK_DEBIAN_DEBIAN_PACKAGE_RECOMMENDS "x11-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Each package's description: its summary line, then the text. (No CPACK_PACKAGE_DESCRIPTION_SUMMARY:
# CPack would put it above every package's description, the server's too.)
set(CPACK_DEBIAN_DEBIAN_DESCRIPTION "small arcade shooter with aliens and metaball clusters
Vexmoor II is a single-player arcade shooter. Steer your ship along the
bottom of the screen, drive its engine to race the world down the screen,
and blast the aliens and the glowing metaball clusters that drift towards
you. Three nukes clear the screen, and the ten best scores are kept.
.
Around the game stand an animated title screen with a star field, a
scroller, the high-score table and a credits show. The start-up dialogs
remember the screen mode and the screen-update strategy of the last start.")

# The score server's package: it runs the game's executable to play recordings again (its quick check
# needs no X display), as the user its postinst makes (adduser).
set(CPACK_DEBIAN_SCORES_PACKAGE_NAME vexmoor-scores)
set(CPACK_DEBIAN_SCORES_PACKAGE_SECTION net)  # a server, not a game
set(CPACK_DEBIAN_SCORES_PACKAGE_DEPENDS "vexmoor (= ${PROJECT_VERSION}), adduser")
set(CPACK_DEBIAN_SCORES_PACKAGE_CONTROL_EXTRA
    "${CMAKE_CURRENT_LIST_DIR}/scores/postinst;${CMAKE_CURRENT_LIST_DIR}/scores/prerm;${CMAKE_CURRENT_LIST_DIR}/scores/postrm;${CMAKE_CURRENT_LIST_DIR}/scores/conffiles")
set(CPACK_DEBIAN_SCORES_DESCRIPTION "hall of fame server for Vexmoor II
vexmoor-scores keeps one table of Vexmoor II scores per screen size, on a
web page and as JSON over HTTP. Players submit the recording of a finished
game; the server plays it again with the game itself, in a separate process
with limits, and ranks the score only when the game comes out the same.
Scores and recordings are kept in SQLite, or in PostgreSQL shared by any
number of server processes. A systemd service runs it as its own user.")
include(CPack)
