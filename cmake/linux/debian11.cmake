# The portable Linux build's compiler: Debian 12's own GCC, with a Debian 11 root as its system root, so that the
# game and SDL2 compile against glibc 2.31's headers and link against its libraries, and ask for nothing newer
# (the static GCC runtime's few wants beyond it are met in src/shell/glibc_floor.cpp). The root is made once, by
# debootstrap from Debian's archive, in debian11-sysroot/ of the build tree, with the headers of Xlib and of what
# SDL2 loads at run time (libdecor's, which Debian 11 lacks, from this system's Debian 12: SDL2 loads libdecor only
# where the system has it); VIMBRA_DEBIAN11_ROOT names another.
# No system name: this machine's own compilers build for this kind of machine, not a cross build.
if(NOT VIMBRA_DEBIAN11_ROOT)
  set(VIMBRA_DEBIAN11_ROOT ${CMAKE_BINARY_DIR}/debian11-sysroot CACHE PATH "The Debian 11 root the game builds against")
endif()
# Try-compile projects see the same root, and do not make it again.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VIMBRA_DEBIAN11_ROOT)
if(NOT CMAKE_IN_TRY_COMPILE)
  execute_process(
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/debian11-root --unpack libdecor-0-dev,libdecor-0-0 ${VIMBRA_DEBIAN11_ROOT} libc6-dev libx11-dev libxext-dev
            libxrandr-dev libxi-dev libxcursor-dev libxfixes-dev libxss-dev libxinerama-dev libwayland-dev
            libxkbcommon-dev libegl-dev libgles-dev libgl-dev libudev-dev libdbus-1-dev
    COMMAND_ERROR_IS_FATAL ANY)
endif()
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
set(ENV{PKG_CONFIG_LIBDIR}
    ${VIMBRA_DEBIAN11_ROOT}/usr/lib/x86_64-linux-gnu/pkgconfig:${VIMBRA_DEBIAN11_ROOT}/usr/share/pkgconfig)
