# vimbra.exe and its tests, cross-built for 64-bit Windows: what the top-level CMakeLists.txt adds for WIN32.
enable_language(RC)
include(${CMAKE_CURRENT_LIST_DIR}/sdl2.cmake)

# Besides the glyph baker and the icon renderer, the host build makes the icon file writer, and the e2e tests
# that drive vimbra.exe under Wine as they drive the Linux game.
list(APPEND VIMBRA_HOST_PROGRAMS tools/vimbra_write_ico tests/e2e/vimbra_e2e_tests)
set(VIMBRA_HOST_TESTS ON)

# stb's PNG reader and writer are header-only: give the cross compiler that one folder of the host's headers.
set(VIMBRA_STB_INCLUDE ${PROJECT_BINARY_DIR}/stb-include)
file(MAKE_DIRECTORY ${VIMBRA_STB_INCLUDE})
file(CREATE_LINK /usr/include/stb ${VIMBRA_STB_INCLUDE}/stb SYMBOLIC)
include_directories(SYSTEM ${VIMBRA_STB_INCLUDE})

# The version information's copyright line is LICENSE's.
file(STRINGS LICENSE VIMBRA_COPYRIGHT REGEX "^Copyright \\(c\\) " LIMIT_COUNT 1)
string(REGEX REPLACE "^Copyright \\(c\\) " "" VIMBRA_COPYRIGHT "${VIMBRA_COPYRIGHT}")

# Every program carries its C++ runtime and threads inside it: nothing to install beside vimbra.exe.
target_link_options(vimbra_options INTERFACE -static)

# Wine runs the tests and the benchmarks' programs, in the build tree's own Wine prefix.
# A second prefix is set to 192 dpi (LogPixels), as Windows is for a monitor at 200 %.
set(VIMBRA_WINEPREFIX ${PROJECT_BINARY_DIR}/wineprefix)
set(VIMBRA_WINE_DPI "")
set(VIMBRA_WINE_RUN ${PROJECT_BINARY_DIR}/wine-run)
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.in ${VIMBRA_WINE_RUN} @ONLY)
set(VIMBRA_WINEPREFIX ${PROJECT_BINARY_DIR}/wineprefix-192dpi)
set(VIMBRA_WINE_DPI 192)
set(VIMBRA_WINE_RUN_192DPI ${PROJECT_BINARY_DIR}/wine-run-192dpi)
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.in ${VIMBRA_WINE_RUN_192DPI} @ONLY)
# A launcher at `path` that runs the program of `target` under Wine (through `wine_run`, by default the 96-dpi
# prefix's), for the Linux programs that start a game by its path: the e2e tests and bench/compare.
function(vimbra_wine_launcher target path)
  set(wine_run ${VIMBRA_WINE_RUN})
  if(ARGC GREATER 2)
    set(wine_run ${ARGV2})
  endif()
  file(GENERATE OUTPUT ${path} CONTENT "#!/bin/sh\nexec ${wine_run} $<TARGET_FILE:${target}> \"$@\"\n"
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endfunction()
vimbra_wine_launcher(vimbra ${PROJECT_BINARY_DIR}/vimbra)
vimbra_wine_launcher(vimbra ${PROJECT_BINARY_DIR}/vimbra-192dpi ${VIMBRA_WINE_RUN_192DPI})

if(BUILD_TESTING)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VIMBRA_WINE_RUN})
  # Made once by the build, since a new prefix takes seconds; the tests are listed when ctest runs, not by the
  # build, which then needs no Wine.
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/wineprefix/.made COMMAND ${VIMBRA_WINE_RUN} --version
                     COMMENT "Making the tests' Wine prefix")
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/wineprefix-192dpi/.made COMMAND ${VIMBRA_WINE_RUN_192DPI} --version
                     COMMENT "Making the tests' Wine prefix at 192 dpi")
  add_custom_target(vimbra_wineprefix ALL DEPENDS ${PROJECT_BINARY_DIR}/wineprefix/.made
                                                  ${PROJECT_BINARY_DIR}/wineprefix-192dpi/.made)
  set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
  add_subdirectory(/usr/src/googletest ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  set(GTest_FOUND TRUE)
endif()

# What is shipped: one zip of vimbra.exe, the two licences and a README.txt in the README's own words (its opening
# and its keys), so that the two cannot drift apart.
file(READ README.md readme)
string(REGEX MATCH "\n\n(A small maze game.*)\n\n## Set up" found "${readme}")
set(VIMBRA_README_INTRO "${CMAKE_MATCH_1}")
string(REGEX MATCH "\n## Keys\n\n([^#]*)\n\n##" found_keys "${readme}")
set(VIMBRA_README_KEYS "${CMAKE_MATCH_1}")
if(NOT found OR NOT found_keys)
  message(FATAL_ERROR "README.md no longer opens with the game's description or has no Keys section")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS README.md)
set(zip_dir ${PROJECT_BINARY_DIR}/zip)
configure_file(${CMAKE_CURRENT_LIST_DIR}/README.txt.in ${zip_dir}/README.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(LICENSE ${zip_dir}/LICENSE.txt COPYONLY)
configure_file(data/LICENSE.font ${zip_dir}/LICENSE.font.txt COPYONLY)
set(VIMBRA_ZIP ${PROJECT_BINARY_DIR}/vimbra-${PROJECT_VERSION}-windows-x86_64.zip)
add_custom_command(
  OUTPUT ${VIMBRA_ZIP}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:vimbra> ${zip_dir}/vimbra.exe
  COMMAND ${CMAKE_COMMAND} -E rm -f ${VIMBRA_ZIP}
  # -X: no Unix owners or times beyond the standard ones.
  COMMAND zip -X -9 -j -q ${VIMBRA_ZIP} ${zip_dir}/vimbra.exe ${zip_dir}/LICENSE.txt ${zip_dir}/LICENSE.font.txt
          ${zip_dir}/README.txt
  DEPENDS vimbra ${zip_dir}/README.txt ${zip_dir}/LICENSE.txt ${zip_dir}/LICENSE.font.txt
  COMMENT "Packing ${VIMBRA_ZIP}")
add_custom_target(vimbra_zip ALL DEPENDS ${VIMBRA_ZIP})
if(BUILD_TESTING)
  add_test(NAME vimbra_windows_package
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/check-package ${VIMBRA_ZIP} ${CMAKE_OBJDUMP})
  set_tests_properties(vimbra_windows_package PROPERTIES LABELS windows)
endif()
