# The portable Linux build's compiler: Debian 12's own GCC, with a Debian 11 root as its system root, so that the
# game and SDL2 compile against glibc 2.31's headers and link against its libraries, and ask for nothing newer
# (the static GCC runtime's few wants beyond it are met in src/shell/glibc_floor.cpp). The root, named by
# VIMBRA_DEBIAN11_ROOT, is made beforehand by cmake/linux/roots (scripts/release makes it): this file only reads it.
# No system name: this machine's own compilers build for this kind of machine, not a cross build.
# Packages (the SDL2 built here) are found wherever they are named.
include(${CMAKE_CURRENT_LIST_DIR}/root-toolchain.cmake)
vimbra_toolchain_root(VIMBRA_DEBIAN11_ROOT debian11-amd64 x86_64-linux-gnu)
