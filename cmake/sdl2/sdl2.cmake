# SDL2 built from Debian's own source package of the version the host uses, static, with only what the game
# needs: video, events and game controllers (and the timers, threads and loading of system libraries SDL itself
# needs). The Windows build and the portable Linux build both take their SDL2 from here, each adding its
# platform's options, and the system libraries its SDL2 calls and, on Windows, those its SDL2main calls:
#   vimbra_sdl2_from_source(PLATFORM windows|linux [TOOLCHAIN file] [OPTIONS -DSDL_...=...] LINK library...
#                           [MAIN_LINK library...])
# Configuring only declares it: the build fetches, builds and installs it (the target sdl2, a few minutes, once) in
# sdl2/ of the tree, before anything that links it. A new host version of SDL2, or other options, build it again.
# Afterwards SDL2::SDL2 is the static library and SDL2::SDL2main its entry point's.
include(ExternalProject)
function(vimbra_sdl2_from_source)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "PLATFORM;TOOLCHAIN" "OPTIONS;LINK;MAIN_LINK")
  set(platform ${arg_PLATFORM})
  set(dir ${PROJECT_BINARY_DIR}/sdl2)
  set(prefix ${dir}/install)
  execute_process(COMMAND ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/sdl2-version OUTPUT_VARIABLE version
                  COMMAND_ERROR_IS_FATAL ANY)
  # What the platform's downloads promise of SDL (cmake/sdl2/features: its video drivers and controller backends,
  # the virtual joystick that the tests attach among them) is asked for, and checked once SDL is configured: SDL
  # turns a wanted feature off when a probe fails, and the build then stops, naming what is missing. The joystick
  # and game controller subsystems stay at SDL's default: on.
  set(features ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/sdl2-features)
  execute_process(COMMAND ${features} options ${platform} OUTPUT_VARIABLE wanted OUTPUT_STRIP_TRAILING_WHITESPACE
                  COMMAND_ERROR_IS_FATAL ANY)
  string(REPLACE "\n" ";" wanted "${wanted}")
  set(off AUDIO HAPTIC SENSOR POWER LOCALE MISC FILESYSTEM VULKAN TEST SHARED DISKAUDIO DUMMYAUDIO DUMMYVIDEO
          OFFSCREEN)
  list(TRANSFORM off PREPEND -DSDL_)
  list(TRANSFORM off APPEND =OFF)
  # Its __FILE__s (in its assertions' messages) name no folder of this tree.
  set(options -DCMAKE_BUILD_TYPE=Release -DSDL_STATIC=ON -DSDL_CCACHE=OFF "-DCMAKE_C_FLAGS_INIT=-ffile-prefix-map=${dir}=sdl2"
              ${wanted} ${off} ${arg_OPTIONS})
  if(arg_TOOLCHAIN)
    list(PREPEND options -DCMAKE_TOOLCHAIN_FILE=${arg_TOOLCHAIN})
  endif()
  # Each version and set of options is built in a tree of its own, named by them, so that a change builds it
  # afresh; the trees of earlier ones go.
  string(SHA1 key "${version} ${options}")
  string(SUBSTRING ${key} 0 12 key)
  file(GLOB trees LIST_DIRECTORIES true ${dir}/build-* ${dir}/stamp-*)
  list(FILTER trees EXCLUDE REGEX "-${key}$")
  if(trees)
    file(REMOVE_RECURSE ${trees})
  endif()
  set(library ${prefix}/lib/${CMAKE_STATIC_LIBRARY_PREFIX}SDL2${CMAKE_STATIC_LIBRARY_SUFFIX})
  set(main ${prefix}/lib/${CMAKE_STATIC_LIBRARY_PREFIX}SDL2main${CMAKE_STATIC_LIBRARY_SUFFIX})
  ExternalProject_Add(sdl2
    PREFIX ${dir}
    SOURCE_DIR ${dir}/sdl2-source
    BINARY_DIR ${dir}/build-${key}
    STAMP_DIR ${dir}/stamp-${key}
    INSTALL_DIR ${prefix}
    DOWNLOAD_COMMAND ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/fetch-sdl2 ${dir}
    CMAKE_ARGS -DCMAKE_INSTALL_PREFIX=${prefix} ${options}
    BUILD_BYPRODUCTS ${library} ${main}
    LOG_DOWNLOAD ON LOG_CONFIGURE ON LOG_BUILD ON LOG_INSTALL ON LOG_OUTPUT_ON_FAILURE ON)
  # sdl2/features: the features, and every video driver and input and controller backend that SDL's configure
  # left defined, for the release's record.
  ExternalProject_Add_Step(sdl2 features
    COMMAND ${features} configured ${platform} <BINARY_DIR>/SDL_config.h.intermediate
            ${dir}/stamp-${key}/sdl2-configure-out.log ${dir}/features ${dir}/stamp-${key}/sdl2-configure
            <BINARY_DIR>/CMakeCache.txt
    DEPENDEES configure DEPENDERS build
    COMMENT "Checking SDL2's features for ${platform}")
  # What SDL's own CMake package declares once it is installed, declared here before it is built: the static
  # library with the system libraries it calls, and on Windows the WinMain that starts a windowed program.
  file(MAKE_DIRECTORY ${prefix}/include/SDL2)
  add_library(SDL2::SDL2 STATIC IMPORTED GLOBAL)
  add_library(SDL2::SDL2main STATIC IMPORTED GLOBAL)
  set_target_properties(SDL2::SDL2 PROPERTIES IMPORTED_LOCATION ${library})
  set_target_properties(SDL2::SDL2main PROPERTIES IMPORTED_LOCATION ${main})
  set_target_properties(SDL2::SDL2 PROPERTIES INTERFACE_LINK_LIBRARIES "${arg_LINK}")
  if(arg_MAIN_LINK)
    set_target_properties(SDL2::SDL2main PROPERTIES INTERFACE_LINK_LIBRARIES "${arg_MAIN_LINK}")
  endif()
  foreach(target SDL2::SDL2 SDL2::SDL2main)
    set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${prefix}/include;${prefix}/include/SDL2")
    add_dependencies(${target} sdl2)
  endforeach()
endfunction()
