# The browser: Debian's Emscripten (the web preset's toolchain), the game as WebAssembly on a page. Its programs
# run in browsers, driven by node (tests/web); the build's own programs come from a build for this machine.
include(cmake/HostBuild.cmake)
set(VIMBRA_PLATFORM_BENCH bench/web)
# The browser's game throws nothing, and without exceptions its module carries none of their support.
target_compile_options(vimbra_options INTERFACE -fno-exceptions)

# The site, as a zip.
macro(vimbra_platform_pack)
  include(cmake/web/zip.cmake)
endmacro()
