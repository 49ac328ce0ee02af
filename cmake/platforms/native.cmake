# This machine's own Linux: its compilers and Debian's SDL2; its programs run as they are. Every test and the
# benchmarks build here, and the Debian package is packed from here (scripts/package, cmake/Packaging.cmake).
find_package(SDL2 REQUIRED CONFIG)
vimbra_find_gtest()
vimbra_find_benchmark()
# The sources' layers, the loaded-object search against glibc's own (where the build machine's linker leaves no gaps
# between segments, also with gaps laid out as arm64's linker lays them), the guards against tests that run
# nothing, and the check, by this machine's compiler, that a text whose glyphs are not baked stops the build.
set(VIMBRA_PLATFORM_CHECKS layers loaded_object guards unbaked_text)
if(NOT CMAKE_SYSTEM_PROCESSOR STREQUAL "aarch64")
  list(APPEND VIMBRA_PLATFORM_CHECKS loaded_object_gaps)
endif()
set(VIMBRA_PLATFORM_E2E e2e)
set(VIMBRA_PLATFORM_BENCH bench)

macro(vimbra_platform_pack)
  include(cmake/Packaging.cmake)
endmacro()

# Every real-window case, on this machine's X server tools (tests/e2e declares them).
function(vimbra_platform_real_windows)
  vimbra_real_window_run(LABELS e2e TIMEOUT 120 NEED programs_for_e2e)
endfunction()
