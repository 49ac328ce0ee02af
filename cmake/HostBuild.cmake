# The programs that run while the game is built, or while it is tested, run on the machine that builds it. A
# cross build (the browser's, for one) takes them from a build of this project for that machine, which it makes
# first, and uses them under the same target names as a native build does. That build is in VIMBRA_HOST_DIR,
# host/ of the cross build's own tree unless it names another: the presets' cross builds (web, windows, linux, arm64,
# package-arm64 and linux-arm64) share build-host/, where each builds only the programs the ones before did not, one
# at a time.
# Each program by its place in the host build's tree: the glyph baker, the icon renderer, with the tests the
# browser tests' reference renderer, and those that the cross build's platform adds to VIMBRA_HOST_PROGRAMS before.
list(APPEND VIMBRA_HOST_PROGRAMS tools/vimbra_bake_glyphs tools/vimbra_icon)
if(BUILD_TESTING)
  list(APPEND VIMBRA_HOST_PROGRAMS tests/web/vimbra_web_reference)
endif()
set(VIMBRA_HOST_DIR ${PROJECT_BINARY_DIR}/host CACHE PATH "The build of this project for the building machine")

set(host_targets)
set(host_files)
foreach(program IN LISTS VIMBRA_HOST_PROGRAMS)
  get_filename_component(name ${program} NAME)
  list(APPEND host_targets ${name})
  list(APPEND host_files ${VIMBRA_HOST_DIR}/${program})
endforeach()

include(ExternalProject)
cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
# Only its programs: the tests' folder is there for the reference renderer and the host's test programs (with
# GoogleTest where it is installed: the same configuration for every cross build that shares the tree). Two cross
# builds that share it take turns, by a lock on the tree.
set(host_lock flock ${VIMBRA_HOST_DIR}/build.lock)
ExternalProject_Add(vimbra_host_build
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${VIMBRA_HOST_DIR}
  CONFIGURE_COMMAND ${host_lock} ${CMAKE_COMMAND} -S ${PROJECT_SOURCE_DIR} -B ${VIMBRA_HOST_DIR}
                    -G ${CMAKE_GENERATOR} -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON
                    -DVIMBRA_BENCHMARKS=OFF -DVIMBRA_WERROR=${VIMBRA_WERROR}
  # A make of its own on every core, apart from the cross build's (its jobserver and depth), which would warn of
  # a second -j.
  BUILD_COMMAND ${host_lock} ${CMAKE_COMMAND} -E env --unset=MAKEFLAGS --unset=MAKELEVEL
                ${CMAKE_COMMAND} --build ${VIMBRA_HOST_DIR} --target ${host_targets} --parallel ${cores}
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${host_files}
  INSTALL_COMMAND ""
  USES_TERMINAL_BUILD ON)

foreach(program IN LISTS VIMBRA_HOST_PROGRAMS)
  get_filename_component(name ${program} NAME)
  add_executable(${name} IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION ${VIMBRA_HOST_DIR}/${program})
  add_dependencies(${name} vimbra_host_build)
endforeach()
