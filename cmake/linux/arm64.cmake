# Debian's cross compilers for 64-bit ARM (g++-aarch64-linux-gnu), against the Debian root for arm64 named by
# VIMBRA_ARM64_ROOT: Debian 12's for the Debian package and the tests, Debian 11's for the portable tarball. The
# roots are made beforehand by cmake/linux/roots (scripts/release and scripts/test make them): this file only reads
# one. Programs built here run under qemu-user, with the root as their system.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
find_program(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
find_program(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
if(NOT CMAKE_C_COMPILER OR NOT CMAKE_CXX_COMPILER)
  message(FATAL_ERROR "Debian's cross compilers for arm64 are not installed: apt-get install g++-aarch64-linux-gnu "
                      "(scripts/install-deps arm64 installs them)")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/root-toolchain.cmake)
# Every loadable segment aligned to 64 KiB, so that the program loads on kernels with 4, 16 and 64 KiB pages (the
# Raspberry Pi 5's and Linux on Apple silicon use 16 KiB).
vimbra_toolchain_root(VIMBRA_ARM64_ROOT "debian12-arm64 (or debian11-arm64)" aarch64-linux-gnu
                      -Wl,-z,max-page-size=65536)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The cross compiler's own glibc (Debian 12's, for building Debian's packages) would come before the root's: its
# headers are left out here, and the root's start files and libraries come first, so that a Debian 11 root's
# glibc 2.31 is what the game compiles and links against.
execute_process(COMMAND ${CMAKE_C_COMPILER} -print-file-name=include OUTPUT_VARIABLE gcc_include
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_C_COMPILER} -dumpversion OUTPUT_VARIABLE gcc_version
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(cxx_include /usr/aarch64-linux-gnu/include/c++/${gcc_version})
set(c_includes "-isystem ${gcc_include} -isystem ${VIMBRA_ARM64_ROOT}/usr/include/aarch64-linux-gnu -isystem ${VIMBRA_ARM64_ROOT}/usr/include")
# Added to what a project's own initial flags hold (SDL2's build gives some).
string(APPEND CMAKE_C_FLAGS_INIT " -nostdinc ${c_includes}")
string(APPEND CMAKE_CXX_FLAGS_INIT " -nostdinc -isystem ${cxx_include} -isystem ${cxx_include}/aarch64-linux-gnu"
       " -isystem ${cxx_include}/backward ${c_includes}")
# The tests and the build's own checks run their programs under qemu, with the root's loader and libraries alone
# (cmake/linux/root-run).
find_program(VIMBRA_QEMU qemu-aarch64-static)
if(NOT VIMBRA_QEMU)
  message(FATAL_ERROR "qemu-aarch64-static is not installed: apt-get install qemu-user-static "
                      "(scripts/install-deps arm64 installs it)")
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/root-run ${VIMBRA_ARM64_ROOT})
