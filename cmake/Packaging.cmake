# What `cmake --install` and cpack put on a system, laid out as Debian expects of a game.
include(GNUInstallDirs)

# Debian keeps games apart from other programs; its PATH (login shells and user sessions alike) includes
# /usr/games, so the desktop entry's Exec=vimbra finds it there.
set(VIMBRA_INSTALL_GAMESDIR games)

set(CPACK_PACKAGE_NAME vimbra)
set(CPACK_PACKAGE_VENDOR "The Vimbra developers")
set(CPACK_PACKAGE_CONTACT "The Vimbra developers <hej@vimbra.se>")

set(docs ${CMAKE_CURRENT_BINARY_DIR}/docs)
find_program(VIMBRA_GZIP gzip REQUIRED)
# -n leaves out the name and time stamp, so that equal sources give equal packages.
function(vimbra_gzip file)
  execute_process(COMMAND ${VIMBRA_GZIP} -9n INPUT_FILE ${file} OUTPUT_FILE ${file}.gz COMMAND_ERROR_IS_FATAL ANY)
endfunction()

configure_file(data/${VIMBRA_APP_ID}.metainfo.xml.in ${docs}/${VIMBRA_APP_ID}.metainfo.xml @ONLY)
configure_file(data/vimbra.6.in ${docs}/vimbra.6 @ONLY)
vimbra_gzip(${docs}/vimbra.6)

# The changelog's entries are dated as in mail, "Wed, 16 Dec 2026 00:00:00 +0000", which needs the weekday.
string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" date_ok "${VIMBRA_RELEASE_DATE}")
if(NOT date_ok)
  message(FATAL_ERROR "VIMBRA_RELEASE_DATE must read YYYY-MM-DD, not '${VIMBRA_RELEASE_DATE}'")
endif()
math(EXPR year "${CMAKE_MATCH_1}")
math(EXPR month "${CMAKE_MATCH_2}")
set(day ${CMAKE_MATCH_3})
set(month_offsets 0 3 2 5 0 3 5 1 4 6 2 4)
math(EXPR index "${month} - 1")
list(GET month_offsets ${index} offset)
set(y ${year})
if(month LESS 3)
  math(EXPR y "${y} - 1")
endif()
math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${offset} + ${day}) % 7")
set(weekdays Sun Mon Tue Wed Thu Fri Sat)
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(GET weekdays ${weekday} weekday_name)
list(GET months ${index} month_name)
set(VIMBRA_RELEASE_DATE_RFC2822 "${weekday_name}, ${day} ${month_name} ${year} 00:00:00 +0000")
configure_file(data/changelog.in ${docs}/changelog @ONLY)
vimbra_gzip(${docs}/changelog)

# The copyright file takes its licence texts from LICENSE and data/LICENSE.font, so that they cannot drift apart.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS LICENSE data/LICENSE.font)
file(READ LICENSE licence)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)" found "${licence}")
set(VIMBRA_COPYRIGHT "${CMAKE_MATCH_1}")
string(REGEX MATCH "Permission is hereby granted.*OTHER DEALINGS IN THE\nSOFTWARE\\." expat "${licence}")
if(NOT found OR NOT expat)
  message(FATAL_ERROR "LICENSE no longer holds the MIT licence with its copyright line")
endif()
string(REGEX REPLACE "\n" "\n " expat " ${expat}")
string(REGEX REPLACE "\n \n" "\n .\n" VIMBRA_EXPAT_TEXT "${expat}")
file(READ data/LICENSE.font font)
string(REGEX REPLACE " +\n" "\n" font "${font}")
string(REGEX MATCH "\nFiles: \\*\nCopyright: ([^\n]+\n( [^\n]+\n)*)License: bitstream-vera\n(( [^\n]*\n)+)" found "${font}")
if(NOT found)
  message(FATAL_ERROR "data/LICENSE.font no longer holds the Bitstream Vera licence")
endif()
string(STRIP "${CMAKE_MATCH_1}" VIMBRA_FONT_COPYRIGHT)
string(STRIP "${CMAKE_MATCH_3}" font_text)
set(VIMBRA_FONT_LICENCE_TEXT " ${font_text}")
configure_file(data/copyright.in ${docs}/copyright @ONLY)

install(TARGETS vimbra RUNTIME DESTINATION ${VIMBRA_INSTALL_GAMESDIR})
install(FILES data/${VIMBRA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${docs}/${VIMBRA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${VIMBRA_ICON_DIR} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${docs}/vimbra.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${docs}/copyright ${docs}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES LICENSE data/LICENSE.font DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "maze game: eat every pellet before the chaser catches you")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Steer a yellow disc through a fixed maze with the arrow keys or W, A, S
and D, and eat all 118 pellets while a red chaser follows you at half your
speed. When it catches you, or when the last pellet is gone, the game stops
under a message in Swedish; press R to play again.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
