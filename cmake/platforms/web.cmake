# The browser: Debian's Emscripten (the web preset's toolchain), the game as WebAssembly on a page. Its programs
# run in browsers, driven by node (tests/web); the build's own programs come from a build for this machine.
include(cmake/HostBuild.cmake)
set(VIMBRA_PLATFORM_BENCH bench/web)
# Less code in the module: the browser's game throws nothing, so no exception support; no run-time type
# information (nothing asks a type its name or casts down); the game's libraries optimised across each other as they
# link; and WebAssembly's own saturating conversions of floats to integers in place of the guarded sequences that
# keep a conversion out of range from trapping (every engine has them). Optimised for speed, not size: -Oz is barely
# smaller, and its code makes WebKit's first frame later (docs/performance.md).
target_compile_options(vimbra_options INTERFACE -fno-exceptions -fno-rtti -flto -mnontrapping-fptoint)
target_link_options(vimbra_options INTERFACE -flto -mnontrapping-fptoint)

# The site, as a zip.
macro(vimbra_platform_pack)
  include(cmake/web/zip.cmake)
endmacro()
