# vimbra.exe and its tests, cross-built for 64-bit Windows: what the top-level CMakeLists.txt adds for WIN32.
enable_language(RC)
include(cmake/sdl2/sdl2.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/wine.cmake)

# SDL's Windows video driver draws through GDI, not Direct3D or OpenGL; its controllers come through XInput,
# raw input and HIDAPI, which load their DLLs when a controller is looked for, so that vimbra.exe still imports
# only what every 64-bit Windows has. DirectInput stays out: it would import dinput8. Windows.Gaming.Input is out
# too: Debian 12's mingw-w64 has no windows.gaming.input.h, without which SDL leaves it out by itself.
vimbra_sdl2_from_source(TOOLCHAIN ${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake
                        OPTIONS -DSDL_RENDER=OFF -DSDL_OPENGL=OFF -DSDL_OPENGLES=OFF -DSDL_DIRECTX=OFF
                                -DSDL_WASAPI=OFF -DSDL_RENDER_D3D=OFF)

# Besides the glyph baker and the icon renderer, the host build makes the icon file writer, and the e2e tests
# that drive vimbra.exe under Wine as they drive the Linux game.
list(APPEND VIMBRA_HOST_PROGRAMS tools/vimbra_write_ico tests/e2e/vimbra_e2e_tests)

# stb's PNG reader and writer are header-only: give the cross compiler that one folder of the host's headers.
set(VIMBRA_STB_INCLUDE ${PROJECT_BINARY_DIR}/stb-include)
file(MAKE_DIRECTORY ${VIMBRA_STB_INCLUDE})
file(CREATE_LINK /usr/include/stb ${VIMBRA_STB_INCLUDE}/stb SYMBOLIC)
include_directories(SYSTEM ${VIMBRA_STB_INCLUDE})

# Every program carries its C++ runtime and threads inside it: nothing to install beside vimbra.exe.
target_link_options(vimbra_options INTERFACE -static)

# The tests and the benchmarks' programs run under Wine at 96 dpi; a second prefix at 192 dpi is Windows for a
# monitor at 200 %.
set(VIMBRA_WINE_RUN ${PROJECT_BINARY_DIR}/wine-run)
set(VIMBRA_WINE_RUN_192DPI ${PROJECT_BINARY_DIR}/wine-run-192dpi)
vimbra_wine_prefix(wineprefix 96 ${VIMBRA_WINE_RUN})
vimbra_wine_prefix(wineprefix-192dpi 192 ${VIMBRA_WINE_RUN_192DPI})
vimbra_wine_launcher(vimbra ${PROJECT_BINARY_DIR}/vimbra)
vimbra_wine_launcher(vimbra ${PROJECT_BINARY_DIR}/vimbra-192dpi RUN ${VIMBRA_WINE_RUN_192DPI})

if(BUILD_TESTING)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VIMBRA_WINE_RUN})
  # The tests are listed when ctest runs, not by the build, which then needs no Wine.
  set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
  add_subdirectory(/usr/src/googletest ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  set(GTest_FOUND TRUE)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/zip.cmake)
