# What `cmake --install` and cpack put on a system, laid out as Debian expects of a game.
include(GNUInstallDirs)

# Debian keeps games apart from other programs; its PATH (login shells and user sessions alike) includes
# /usr/games, so the desktop entry's Exec=vimbra finds it there.
set(VIMBRA_INSTALL_GAMESDIR games)

set(CPACK_PACKAGE_NAME vimbra)
set(CPACK_PACKAGE_VENDOR "The Vimbra developers")
set(CPACK_PACKAGE_CONTACT "The Vimbra developers <hej@vimbra.se>")

set(VIMBRA_DOCS_DIR ${CMAKE_CURRENT_BINARY_DIR}/docs)
configure_file(data/${VIMBRA_APP_ID}.metainfo.xml.in ${VIMBRA_DOCS_DIR}/${VIMBRA_APP_ID}.metainfo.xml @ONLY)
configure_file(data/vimbra.6.in ${VIMBRA_DOCS_DIR}/vimbra.6 @ONLY)
# The changelog's entries are dated as in mail, "Wed, 16 Dec 2026 00:00:00 +0000", as date -R writes them.
execute_process(COMMAND date -u -d ${VIMBRA_RELEASE_DATE} -R OUTPUT_VARIABLE VIMBRA_RELEASE_DATE_RFC2822
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
configure_file(data/changelog.in ${VIMBRA_DOCS_DIR}/changelog @ONLY)
# Compressed when the game is built; -n leaves out the name and time stamp, so that equal sources give equal
# packages.
set(compressed)
foreach(file vimbra.6 changelog)
  add_custom_command(OUTPUT ${VIMBRA_DOCS_DIR}/${file}.gz
                     COMMAND gzip -9nkf ${VIMBRA_DOCS_DIR}/${file}
                     DEPENDS ${VIMBRA_DOCS_DIR}/${file}
                     COMMENT "Compressing ${file}")
  list(APPEND compressed ${VIMBRA_DOCS_DIR}/${file}.gz)
endforeach()
add_custom_target(vimbra_docs ALL DEPENDS ${compressed})

# The copyright file takes its licence texts from LICENSE and data/LICENSE.font, so that they cannot drift apart;
# the game's copyright line is the root's VIMBRA_COPYRIGHT.
function(vimbra_licence_texts)
  file(READ LICENSE licence)
  string(REGEX MATCH "Permission is hereby granted.*OTHER DEALINGS IN THE\nSOFTWARE\\." expat "${licence}")
  if(NOT expat)
    message(FATAL_ERROR "LICENSE no longer holds the MIT licence")
  endif()
  # The format indents a licence's text by one space and writes its empty lines as " .".
  string(REGEX REPLACE "\n" "\n " expat " ${expat}")
  string(REGEX REPLACE "\n \n" "\n .\n" expat "${expat}")

  file(READ data/LICENSE.font font)
  string(REGEX REPLACE " +\n" "\n" font "${font}")
  string(REGEX MATCH "\nFiles: \\*\nCopyright: ([^\n]+\n( [^\n]+\n)*)License: bitstream-vera\n(( [^\n]*\n)+)"
         found "${font}")
  if(NOT found)
    message(FATAL_ERROR "data/LICENSE.font no longer holds the Bitstream Vera licence")
  endif()
  string(STRIP "${CMAKE_MATCH_1}" font_copyright)
  string(STRIP "${CMAKE_MATCH_3}" font_text)

  set(VIMBRA_EXPAT_TEXT "${expat}" PARENT_SCOPE)
  set(VIMBRA_FONT_COPYRIGHT "${font_copyright}" PARENT_SCOPE)
  set(VIMBRA_FONT_LICENCE_TEXT " ${font_text}" PARENT_SCOPE)
endfunction()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS LICENSE data/LICENSE.font)
vimbra_licence_texts()
configure_file(data/copyright.in ${VIMBRA_DOCS_DIR}/copyright @ONLY)

install(TARGETS vimbra RUNTIME DESTINATION ${VIMBRA_INSTALL_GAMESDIR})
install(FILES data/${VIMBRA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${VIMBRA_DOCS_DIR}/${VIMBRA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${VIMBRA_ICON_DIR} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${VIMBRA_DOCS_DIR}/vimbra.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${VIMBRA_DOCS_DIR}/copyright ${VIMBRA_DOCS_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES LICENSE data/LICENSE.font DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "maze game: eat every pellet before the chaser catches you")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Steer a yellow disc through a fixed maze with the arrow keys or W, A, S
and D, and eat all 118 pellets while a red chaser follows you at half your
speed. When it catches you, or when the last pellet is gone, the game stops
under a message in Swedish; press R to play again.")
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# GNOME and weston leave a window's title bar to the program: SDL draws it through libdecor's plugin, without which
# the game takes Xwayland there (the window framed by the compositor, but enlarged by it on a scaled desktop).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS libdecor-0-plugin-1-cairo)
set(CPACK_DEBIAN_FILE_NAME ${VIMBRA_DOWNLOAD_DEB})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# For arm64, dpkg-shlibdeps reads what the game links against from the Debian 12 root it was built against: its
# libraries, and the symbols files of their packages from the root's own dpkg database (cmake/linux/make-root).
if(CMAKE_CROSSCOMPILING AND CMAKE_SYSTEM_PROCESSOR STREQUAL "aarch64")
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${VIMBRA_ARM64_ROOT}/usr/lib/aarch64-linux-gnu
                                                 ${VIMBRA_ARM64_ROOT}/lib/aarch64-linux-gnu)
  set(VIMBRA_CPACK_ENVIRONMENT ${PROJECT_BINARY_DIR}/cpack-arm64.cmake)
  file(CONFIGURE OUTPUT ${VIMBRA_CPACK_ENVIRONMENT} CONTENT [[
set(ENV{DPKG_ADMINDIR} "@VIMBRA_ARM64_ROOT@.dpkg")
set(ENV{DEB_HOST_ARCH} arm64)
set(ENV{DEB_HOST_MULTIARCH} aarch64-linux-gnu)
set(ENV{DEB_HOST_GNU_TYPE} aarch64-linux-gnu)
]] @ONLY)
  set(CPACK_PROJECT_CONFIG_FILE ${VIMBRA_CPACK_ENVIRONMENT})
endif()
include(CPack)
