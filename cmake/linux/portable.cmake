# The portable Linux build (VIMBRA_PORTABLE, the `linux` preset): one binary that runs from wherever it is
# unpacked, on any desktop Linux, with SDL2 and the C++ and GCC runtimes linked in. It needs only glibc and Xlib.
include(cmake/sdl2/sdl2.cmake)
# The video drivers of Debian's SDL2, X11 and Wayland, whose libraries SDL loads when it starts (and, on Wayland,
# EGL and OpenGL, through which SDL shows the window surface there), as do udev for finding controllers and D-Bus
# for the screen saver. No drivers for the console or for single boards, and no input methods: the game types no
# text. Position-independent, for the game's PIE.
vimbra_sdl2_from_source(OPTIONS -DSDL_STATIC_PIC=ON -DSDL_KMSDRM=OFF -DSDL_RPI=OFF -DSDL_VIVANTE=OFF
                                -DSDL_DIRECTFB=OFF -DSDL_IBUS=OFF)
target_link_options(vimbra_options INTERFACE -static-libstdc++ -static-libgcc)
