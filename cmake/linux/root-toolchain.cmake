# What the toolchains against a Debian root share: the root, named by the variable VARIABLE and made beforehand by
# cmake/linux/roots (as ROOTS), is the system root; Debian's GCC would look for the start files and glibc's
# libraries in this machine's multiarch folder (TRIPLE) before the root's, so the root's come first, with any
# further LINKER_FLAGS; headers and libraries come only from the root, programs from this machine.
#   vimbra_toolchain_root(VARIABLE ROOTS TRIPLE [LINKER_FLAGS...])
macro(vimbra_toolchain_root variable roots triple)
  set(root "${${variable}}")
  if(NOT root)
    message(FATAL_ERROR "${variable} names no root: make one with cmake/linux/roots build-roots ${roots}, as "
                        "scripts/release does, and configure with -D${variable}=it")
  endif()
  if(NOT EXISTS ${root}/usr/include/stdio.h)
    message(FATAL_ERROR "${root} is no Debian root with glibc's headers: make it with cmake/linux/roots "
                        "build-roots ${roots}")
  endif()
  list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ${variable})
  set(CMAKE_SYSROOT ${root})
  set(multiarch ${root}/usr/lib/${triple})
  set(linker_flags ${ARGN})
  list(JOIN linker_flags " " linker_flags)
  foreach(kind EXE SHARED MODULE)
    string(STRIP "-B${multiarch} -L${multiarch} ${linker_flags}" CMAKE_${kind}_LINKER_FLAGS_INIT)
  endforeach()
  set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
  set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
  set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
  set(ENV{PKG_CONFIG_SYSROOT_DIR} ${root})
  set(ENV{PKG_CONFIG_LIBDIR} ${multiarch}/pkgconfig:${root}/usr/share/pkgconfig)
endmacro()
