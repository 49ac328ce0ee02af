# Debian 12 for 64-bit ARM: Debian's cross compilers against the Debian 12 arm64 root (cmake/linux/arm64.cmake,
# the arm64 and package-arm64 presets' toolchain, made by cmake/linux/roots), linked to the root's SDL2. Its
# programs run under qemu with the root as their system (cmake/linux/root-run, which the toolchain makes the
# emulator); the build's own programs, and the e2e tests that drive its game, come from a build for this machine.
include(cmake/StbHeaders.cmake)
if(BUILD_TESTING)
  list(APPEND VIMBRA_HOST_PROGRAMS tests/e2e/vimbra_e2e_tests)
endif()
include(cmake/HostBuild.cmake)
find_package(SDL2 REQUIRED CONFIG)
vimbra_find_gtest()
set(VIMBRA_RUN ${CMAKE_CROSSCOMPILING_EMULATOR})
set(VIMBRA_RUN_IN_WINDOW ${VIMBRA_RUN})
set(VIMBRA_PLATFORM_CHECKS layers loaded_object)
set(VIMBRA_PLATFORM_E2E e2e/hosted)

# The Debian package for arm64 (scripts/package --arm64).
macro(vimbra_platform_pack)
  include(cmake/Packaging.cmake)
endmacro()

# What proves the game the same on arm64, each once: the start, the frame the rules give with no key, steering by
# both sets of keys, a defeat and R's restart, a capture's score, and the close. The desktops' scales and the
# rest are the platform layer's, whose sources are the same as on x86-64, where every case runs.
function(vimbra_platform_real_windows)
  vimbra_need_programs(programs_for_arm64_e2e LABELS e2e PROGRAMS Xvfb setxkbmap xrdb xsettingsd xdotool
                       qemu-aarch64-static)
  vimbra_real_window_run(PREFIX "Arm64." LABELS e2e TIMEOUT 300 NEED programs_for_arm64_e2e RUN ${VIMBRA_RUN}
    FILTER "*StartShows*/Dpi96:*WithNoKey*/Dpi96:*Steering*/Arrows:*Steering*/Letters:*Defeat*/Dpi96:*ACaptureShowsTheScore*:*ClosingTheWindowDuringPlay*")
endfunction()
