# The portable Linux build's compiler: Debian 12's own GCC, with a Debian 11 root as its system root, so that the
# game and SDL2 compile against glibc 2.31's headers and link against its libraries, and ask for nothing newer
# (the static GCC runtime's few wants beyond it are met in src/shell/glibc_floor.cpp). The root, named by
# VIMBRA_DEBIAN11_ROOT, is made beforehand by cmake/linux/roots (scripts/release makes it): this file only reads it.
# No system name: this machine's own compilers build for this kind of machine, not a cross build.
if(NOT VIMBRA_DEBIAN11_ROOT)
  message(FATAL_ERROR "VIMBRA_DEBIAN11_ROOT names no root: make one with cmake/linux/roots build-roots "
                      "debian11-amd64, as scripts/release does, and configure with -DVIMBRA_DEBIAN11_ROOT=it")
endif()
if(NOT EXISTS ${VIMBRA_DEBIAN11_ROOT}/usr/include/stdio.h)
  message(FATAL_ERROR "${VIMBRA_DEBIAN11_ROOT} is no Debian root with glibc's headers: make it with "
                      "cmake/linux/roots build-roots debian11-amd64")
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VIMBRA_DEBIAN11_ROOT)
set(CMAKE_SYSROOT ${VIMBRA_DEBIAN11_ROOT})
# Debian's GCC looks for the start files and glibc's libraries in this system's multiarch folder before the root's;
# the root's come first.
set(multiarch ${VIMBRA_DEBIAN11_ROOT}/usr/lib/x86_64-linux-gnu)
foreach(kind EXE SHARED MODULE)
  set(CMAKE_${kind}_LINKER_FLAGS_INIT "-B${multiarch} -L${multiarch}")
endforeach()
# Headers and libraries only from the root; programs (wayland-scanner among them) from this machine, and packages
# (the SDL2 built here) wherever they are named.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${VIMBRA_DEBIAN11_ROOT})
set(ENV{PKG_CONFIG_LIBDIR} ${multiarch}/pkgconfig:${VIMBRA_DEBIAN11_ROOT}/usr/share/pkgconfig)
