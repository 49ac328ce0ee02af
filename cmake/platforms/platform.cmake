# The platforms this project builds for, one file each in this folder, which says its toolchain and root, how a
# program built for it runs (VIMBRA_RUN), what it takes from this machine, how it is packed and which real-window
# cases it runs:
#   native    this machine's Linux, with Debian's SDL2 (the default, ci, package presets)
#   portable  any desktop Linux, SDL2 built in, against a Debian 11 root (linux, linux-arm64)
#   arm64     Debian 12 for arm64 against its root, run under qemu (arm64, package-arm64)
#   windows   64-bit Windows with mingw-w64, run under Wine (windows)
#   web       the browser, with Emscripten (web)
# Each file sets:
#   VIMBRA_RUN             the command that runs a program built here on this machine (empty: as it is)
#   VIMBRA_RUN_IN_WINDOW   the same for a program in a window of a private X server of its own
#   VIMBRA_RUN_PROPERTIES  CTest properties of every test that runs a program built here
#   VIMBRA_PLATFORM_TEST_LABELS  labels of all its tests
#   VIMBRA_PLATFORM_CHECKS the tests of its own it runs besides those every platform runs (tests/CMakeLists.txt)
#   VIMBRA_PLATFORM_E2E    the folder of tests/ whose real-window tests it runs, if any
#   VIMBRA_PLATFORM_BENCH  its benchmarks' folder, if it has them
# and may define, in place of the defaults below, vimbra_platform_pack(), which adds its downloads,
# vimbra_platform_real_windows(), which registers its runs of the real-window cases (vimbra_real_window_run,
# tests/CMakeLists.txt), and vimbra_windowed_program(TARGET), which makes a program that opens a window one that
# its system starts as such.
if(EMSCRIPTEN)
  set(VIMBRA_PLATFORM web)
elseif(WIN32)
  set(VIMBRA_PLATFORM windows)
elseif(VIMBRA_PORTABLE)
  set(VIMBRA_PLATFORM portable)
elseif(CMAKE_CROSSCOMPILING)
  set(VIMBRA_PLATFORM arm64)
else()
  set(VIMBRA_PLATFORM native)
endif()

# The modes of every program the build writes: rwxr-xr-x.
set(VIMBRA_EXECUTABLE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                                  WORLD_EXECUTE)
# A launcher: a script at PATH that runs COMMAND with the arguments it is given, for whatever starts a program by
# its path (the e2e tests, bench/compare, SDL2's build). COMMAND may name targets' files ($<TARGET_FILE:...>).
#   vimbra_launcher(PATH COMMAND...)
function(vimbra_launcher path)
  set(line exec)
  foreach(word IN LISTS ARGN)
    string(APPEND line " '${word}'")
  endforeach()
  file(GENERATE OUTPUT ${path} CONTENT "#!/bin/sh\n${line} \"$@\"\n" FILE_PERMISSIONS ${VIMBRA_EXECUTABLE_PERMISSIONS})
endfunction()
# A Debian root's programs run with the root as their system, and see only its libraries.
set(VIMBRA_ROOT_RUN ${PROJECT_SOURCE_DIR}/cmake/linux/root-run)

# The test and benchmark frameworks are for developers: without them the game still builds, and the configure
# says what it leaves out.
set(skipped)
macro(vimbra_find_gtest)
  if(BUILD_TESTING)
    find_package(GTest CONFIG)
    if(NOT GTest_FOUND AND NOT CMAKE_DISABLE_FIND_PACKAGE_GTest)
      list(APPEND skipped "the tests and vimbra_compare (GoogleTest, libgtest-dev)")
    endif()
  endif()
endmacro()
macro(vimbra_find_benchmark)
  if(VIMBRA_BENCHMARKS)
    find_package(benchmark CONFIG)
    if(NOT benchmark_FOUND)
      list(APPEND skipped "vimbra_bench (Google Benchmark, libbenchmark-dev)")
    endif()
  endif()
endmacro()

set(VIMBRA_RUN)
set(VIMBRA_RUN_IN_WINDOW)
set(VIMBRA_RUN_PROPERTIES)
set(VIMBRA_PLATFORM_TEST_LABELS)
set(VIMBRA_PLATFORM_CHECKS)
set(VIMBRA_PLATFORM_E2E)
set(VIMBRA_PLATFORM_BENCH)
macro(vimbra_platform_pack)
endmacro()
function(vimbra_platform_real_windows)
endfunction()
function(vimbra_windowed_program target)
endfunction()
include(${CMAKE_CURRENT_LIST_DIR}/${VIMBRA_PLATFORM}.cmake)
