# SDL2 built from Debian's own source package of the version the host uses, static, with only what the game
# needs: video, events and game controllers (and the timers, threads and loading of system libraries SDL itself
# needs). The Windows build and the portable Linux build both take their SDL2 from here, each adding its
# platform's options:
#   vimbra_sdl2_from_source([TOOLCHAIN file] [OPTIONS -DSDL_...=...])
# It is made when the tree is configured and kept in sdl2/ of the tree; a new host version of SDL2, or other
# options, make it again. Afterwards SDL2::SDL2 is the static library.
function(vimbra_sdl2_from_source)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "TOOLCHAIN" "OPTIONS")
  set(dir ${PROJECT_BINARY_DIR}/sdl2)
  set(prefix ${dir}/install)
  execute_process(COMMAND ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/sdl2-version OUTPUT_VARIABLE version
                  COMMAND_ERROR_IS_FATAL ANY)
  # Joystick, game controller, HIDAPI and the virtual joystick (which the tests attach) stay at SDL's default: on.
  set(off AUDIO HAPTIC SENSOR POWER LOCALE MISC FILESYSTEM VULKAN TEST SHARED DISKAUDIO DUMMYAUDIO DUMMYVIDEO
          OFFSCREEN)
  list(TRANSFORM off PREPEND -DSDL_)
  list(TRANSFORM off APPEND =OFF)
  # Its __FILE__s (in its assertions' messages) name no folder of this tree.
  set(options -DCMAKE_BUILD_TYPE=Release -DSDL_STATIC=ON -DSDL_CCACHE=OFF "-DCMAKE_C_FLAGS_INIT=-ffile-prefix-map=${dir}=sdl2"
              ${off} ${arg_OPTIONS})
  if(arg_TOOLCHAIN)
    list(PREPEND options -DCMAKE_TOOLCHAIN_FILE=${arg_TOOLCHAIN})
  endif()
  # What was built, so that a change of either builds it again.
  set(stamp ${prefix}/built-from)
  set(wanted "${version} ${options}")
  if(EXISTS ${stamp})
    file(READ ${stamp} built)
  endif()
  if(NOT built STREQUAL wanted)
    message(STATUS "Building SDL2 ${version} from Debian's source package (once, a few minutes)")
    if(NOT EXISTS ${dir}/sdl2-source/.debian-version)
      set(fetched "")
    else()
      file(READ ${dir}/sdl2-source/.debian-version fetched)
      string(STRIP "${fetched}" fetched)
    endif()
    if(NOT fetched STREQUAL version)
      execute_process(COMMAND ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/fetch-sdl2 ${dir} COMMAND_ERROR_IS_FATAL ANY)
    endif()
    cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
    file(REMOVE_RECURSE ${dir}/build ${prefix})
    execute_process(
      COMMAND ${CMAKE_COMMAND} -S ${dir}/sdl2-source -B ${dir}/build -G "Unix Makefiles"
              -DCMAKE_INSTALL_PREFIX=${prefix} ${options}
      OUTPUT_FILE ${dir}/configure.log COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${dir}/build --parallel ${cores}
                    OUTPUT_FILE ${dir}/build.log COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ${CMAKE_COMMAND} --install ${dir}/build
                    OUTPUT_FILE ${dir}/install.log COMMAND_ERROR_IS_FATAL ANY)
    file(WRITE ${stamp} "${wanted}")
  endif()
  find_package(SDL2 REQUIRED CONFIG PATHS ${prefix} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
endfunction()
