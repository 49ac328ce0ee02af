# vimbra.exe and its tests, cross-built for 64-bit Windows with Debian's mingw-w64 (cmake/windows/mingw-w64.cmake,
# the windows preset's toolchain), SDL2 built from Debian's source, GoogleTest from Debian's sources; its programs
# run under Wine (cmake/windows/wine-run.in).
enable_language(RC)
include(cmake/sdl2/sdl2.cmake)
include(cmake/windows/wine.cmake)

# SDL's Windows video driver draws through GDI, not Direct3D or OpenGL; its controllers come through XInput,
# raw input and HIDAPI, which load their DLLs when a controller is looked for, so that vimbra.exe still imports
# only what every 64-bit Windows has. DirectInput stays out: it would import dinput8. Windows.Gaming.Input is out
# too: Debian 12's mingw-w64 has no windows.gaming.input.h, without which SDL leaves it out by itself.
# SDL2main's WinMain is kept where an executable links it.
vimbra_sdl2_from_source(PLATFORM windows TOOLCHAIN ${PROJECT_SOURCE_DIR}/cmake/windows/mingw-w64.cmake
                        OPTIONS -DSDL_RENDER=OFF -DSDL_OPENGL=OFF -DSDL_OPENGLES=OFF -DSDL_DIRECTX=OFF
                                -DSDL_WASAPI=OFF -DSDL_RENDER_D3D=OFF
                        LINK m user32 gdi32 winmm imm32 ole32 oleaut32 version uuid advapi32 setupapi shell32
                        MAIN_LINK shell32 "$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-Wl,--undefined=WinMain>")

# Besides the glyph baker and the icon renderer, the host build makes the icon file writer, and the e2e tests
# that drive vimbra.exe under Wine as they drive the Linux game.
list(APPEND VIMBRA_HOST_PROGRAMS tools/vimbra_write_ico tests/e2e/vimbra_e2e_tests)

include(cmake/StbHeaders.cmake)

# Every program carries its C++ runtime and threads inside it: nothing to install beside vimbra.exe. No link time
# in the PE header, so that the same sources link the same vimbra.exe.
target_link_options(vimbra_options INTERFACE -static -Wl,--no-insert-timestamp)

# The tests and the benchmarks' programs run under Wine at 96 dpi; a second prefix at 192 dpi is Windows for a
# monitor at 200 %. The tests that open real windows, each in a Wine session of its own, have prefixes apart from
# the one whose session the other tests share for a whole run (see wine-run): ending a session for one of them
# would end it under tests running beside it.
set(VIMBRA_WINE_RUN ${PROJECT_BINARY_DIR}/wine-run)
set(VIMBRA_WINE_RUN_WINDOWS ${PROJECT_BINARY_DIR}/wine-run-windows)
set(VIMBRA_WINE_RUN_192DPI ${PROJECT_BINARY_DIR}/wine-run-192dpi)
vimbra_wine_prefix(wineprefix 96 ${VIMBRA_WINE_RUN})
vimbra_wine_prefix(wineprefix-windows 96 ${VIMBRA_WINE_RUN_WINDOWS})
vimbra_wine_prefix(wineprefix-192dpi 192 ${VIMBRA_WINE_RUN_192DPI})
# The game by its launchers, for the Linux programs that start a game by its path (bench/compare).
vimbra_launcher(${PROJECT_BINARY_DIR}/vimbra ${VIMBRA_WINE_RUN} $<TARGET_FILE:vimbra>)

set(VIMBRA_RUN ${VIMBRA_WINE_RUN})
# A program in a window of its own X server starts a Wine session of its own, which is given that server's screen.
set(VIMBRA_RUN_IN_WINDOW ${VIMBRA_WINE_RUN_WINDOWS} --new-session)
# The other tests' programs run side by side in the session held open for the whole run.
set(VIMBRA_RUN_PROPERTIES FIXTURES_REQUIRED wine_shared_session)
set(VIMBRA_PLATFORM_TEST_LABELS windows)
set(VIMBRA_PLATFORM_E2E e2e/hosted)
set(VIMBRA_PLATFORM_BENCH bench)
if(BUILD_TESTING)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VIMBRA_RUN})
  # The session that the tests run side by side in, held open from before the first to after the last.
  add_test(NAME wine_shared_session_start COMMAND ${VIMBRA_WINE_RUN} --start-shared-session)
  add_test(NAME wine_shared_session_end COMMAND ${VIMBRA_WINE_RUN} --end-shared-session)
  set_tests_properties(wine_shared_session_start PROPERTIES FIXTURES_SETUP wine_shared_session LABELS windows)
  set_tests_properties(wine_shared_session_end PROPERTIES FIXTURES_CLEANUP wine_shared_session LABELS windows)
  # The tests are listed when ctest runs, not by the build, which then needs no Wine.
  set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
  add_subdirectory(/usr/src/googletest ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  set(GTest_FOUND TRUE)
endif()
include(cmake/HostBuild.cmake)

# A windowed program, no console: SDL2main gives it the WinMain that Windows starts.
function(vimbra_windowed_program target)
  set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
  target_link_libraries(${target} PRIVATE SDL2::SDL2main)
endfunction()

macro(vimbra_platform_pack)
  include(cmake/windows/zip.cmake)
endmacro()

# vimbra.exe and the game with a frame log in each prefix, driven by the host's e2e tests. Without an X server Wine
# fails in its own way, not with SDL's message. Wine reads no X11 desktop's scale: the scaled desktops run in the
# prefix at 192 dpi instead, where the window must come out as on them (the XSETTINGS factor over 96 dpi has no
# Windows counterpart); there, every scenario at 2x and on a screen too small for 2x.
function(vimbra_platform_real_windows)
  vimbra_need_programs(programs_for_wine_e2e PROGRAMS Xvfb setxkbmap xdotool wine)
  vimbra_real_window_run(PREFIX "Wine." FILTER "-*WithoutAnXServer*:*/Dpi192*:*/ScalingFactor2*" TIMEOUT 180
                         NEED programs_for_wine_e2e RUN ${VIMBRA_RUN_IN_WINDOW})
  vimbra_real_window_run(PREFIX "Wine192dpi." FILTER "*/Dpi192:*/Dpi192OnAScreenTooSmallFor2x" TIMEOUT 180
                         NEED programs_for_wine_e2e RUN ${VIMBRA_WINE_RUN_192DPI} --new-session SUFFIX -192dpi)
endfunction()
