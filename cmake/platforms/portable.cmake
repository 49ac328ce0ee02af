# The portable Linux build (VIMBRA_PORTABLE, the `linux` and `linux-arm64` presets): one binary that runs from
# wherever it is unpacked, on any desktop Linux, with SDL2 and the C++ and GCC runtimes linked in. It needs only
# glibc 2.31 or later and Xlib: it is compiled and linked against a Debian 11 root (cmake/linux/debian11.cmake, the
# preset's toolchain).
include(cmake/sdl2/sdl2.cmake)
# Its root: Debian 11's for x86-64 (cmake/linux/debian11.cmake) or for arm64 (cmake/linux/arm64.cmake); and the
# machines the tarball's README names.
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "aarch64")
  set(root ${VIMBRA_ARM64_ROOT})
  set(root_option -DVIMBRA_ARM64_ROOT=${root})
  set(VIMBRA_TARBALL_PLATFORM "Linux (64-bit ARM: Raspberry Pi 4 and 5, ARM laptops and Chromebooks)")
elseif(VIMBRA_DEBIAN11_ROOT)
  set(root ${VIMBRA_DEBIAN11_ROOT})
  set(root_option -DVIMBRA_DEBIAN11_ROOT=${root})
  set(VIMBRA_TARBALL_PLATFORM "Linux (x86-64)")
else()
  message(FATAL_ERROR "The portable build needs its toolchain, cmake/linux/debian11.cmake: configure this tree "
                      "afresh with `cmake --preset linux --fresh`")
endif()
# The root's wayland-scanner, run in the root (under qemu for arm64), writes the same code for that root's
# libwayland on either architecture. This system's newer scanner would write calls that Debian 11's libwayland
# lacks.
# Its programs run in the root, with the root's loader and libraries alone.
set(VIMBRA_RUN ${VIMBRA_ROOT_RUN} ${root})
set(scanner ${PROJECT_BINARY_DIR}/wayland-scanner)
vimbra_launcher(${scanner} ${VIMBRA_RUN} ${root}/usr/bin/wayland-scanner)
# The video drivers of Debian's SDL2, X11 and Wayland, whose libraries SDL loads when it starts (and, on Wayland,
# EGL and OpenGL, through which SDL shows the window surface there), as do udev for finding controllers and D-Bus
# for the screen saver. No drivers for the console or for single boards, and no input methods: the game types no
# text. Position-independent, for the game's PIE. Built against the Debian 11 root as the game is, with that root's
# own wayland-scanner: a newer one writes calls that its libwayland lacks.
vimbra_sdl2_from_source(PLATFORM linux TOOLCHAIN ${CMAKE_TOOLCHAIN_FILE}
                        OPTIONS ${root_option} -DWAYLAND_SCANNER=${scanner}
                                -DSDL_STATIC_PIC=ON -DSDL_KMSDRM=OFF -DSDL_RPI=OFF -DSDL_VIVANTE=OFF
                                -DSDL_DIRECTFB=OFF -DSDL_IBUS=OFF
                        LINK m dl rt -pthread)
target_link_options(vimbra_options INTERFACE -static-libstdc++ -static-libgcc)
include(cmake/StbHeaders.cmake)
# The build's own programs come from a build for this machine: this build's static SDL2 is not the one the glyph
# baker's SDL2_ttf goes with.
include(cmake/HostBuild.cmake)
vimbra_find_gtest()

# The tarball, with the Debian package's files.
macro(vimbra_platform_pack)
  include(cmake/Packaging.cmake)
  include(cmake/linux/tarball.cmake)
endmacro()
