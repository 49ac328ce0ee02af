# SDL2 for Windows, built once from Debian's own source package of the version the host uses, static, with only
# what the shell needs: video and events (and the timers, threads and loading of system DLLs SDL itself needs).
# It is made when the tree is configured and kept there; a new host version of SDL2 makes it again.
set(VIMBRA_SDL2_DIR ${PROJECT_BINARY_DIR}/sdl2)
set(sdl2_prefix ${VIMBRA_SDL2_DIR}/install)
execute_process(COMMAND dpkg-query -W -f=\${Version} libsdl2-dev OUTPUT_VARIABLE sdl2_version
                COMMAND_ERROR_IS_FATAL ANY)
set(sdl2_stamp ${sdl2_prefix}/debian-version)
if(EXISTS ${sdl2_stamp})
  file(READ ${sdl2_stamp} sdl2_built)
endif()
if(NOT sdl2_built STREQUAL sdl2_version)
  message(STATUS "Building SDL2 ${sdl2_version} for Windows from Debian's source package (once, a few minutes)")
  execute_process(COMMAND ${CMAKE_CURRENT_LIST_DIR}/fetch-sdl2 ${VIMBRA_SDL2_DIR} COMMAND_ERROR_IS_FATAL ANY)
  cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
  set(off AUDIO JOYSTICK HAPTIC HIDAPI SENSOR POWER RENDER LOCALE MISC FILESYSTEM OPENGL OPENGLES VULKAN DIRECTX
          XINPUT WASAPI RENDER_D3D TEST SHARED DISKAUDIO DUMMYAUDIO DUMMYVIDEO OFFSCREEN)
  list(TRANSFORM off PREPEND -DSDL_)
  list(TRANSFORM off APPEND =OFF)
  file(REMOVE_RECURSE ${VIMBRA_SDL2_DIR}/build ${sdl2_prefix})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${VIMBRA_SDL2_DIR}/sdl2-source -B ${VIMBRA_SDL2_DIR}/build -G "Unix Makefiles"
            -DCMAKE_TOOLCHAIN_FILE=${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release
            -DCMAKE_INSTALL_PREFIX=${sdl2_prefix} -DSDL_STATIC=ON -DSDL_CCACHE=OFF ${off}
    OUTPUT_FILE ${VIMBRA_SDL2_DIR}/configure.log COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${VIMBRA_SDL2_DIR}/build --parallel ${cores}
                  OUTPUT_FILE ${VIMBRA_SDL2_DIR}/build.log COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${CMAKE_COMMAND} --install ${VIMBRA_SDL2_DIR}/build
                  OUTPUT_FILE ${VIMBRA_SDL2_DIR}/install.log COMMAND_ERROR_IS_FATAL ANY)
  file(WRITE ${sdl2_stamp} ${sdl2_version})
endif()
find_package(SDL2 REQUIRED CONFIG PATHS ${sdl2_prefix} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
