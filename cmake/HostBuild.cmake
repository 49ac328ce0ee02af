# The programs that run while the game is built, or while it is tested, run on the machine that builds it. A
# cross build (the browser's, for one) takes them from a build of this project for that machine, which it makes
# first in host/ of its own tree, and uses them under the same target names as a native build does.
# Each program by its place in the host build's tree: the glyph baker, the icon renderer, with the tests the
# browser tests' reference renderer, and those that the cross build's platform adds to VIMBRA_HOST_PROGRAMS before.
list(APPEND VIMBRA_HOST_PROGRAMS tools/vimbra_bake_glyphs tools/vimbra_icon)
if(BUILD_TESTING)
  list(APPEND VIMBRA_HOST_PROGRAMS tests/web/vimbra_web_reference)
endif()
set(VIMBRA_HOST_DIR ${PROJECT_BINARY_DIR}/host)

set(host_targets)
set(host_files)
foreach(program IN LISTS VIMBRA_HOST_PROGRAMS)
  get_filename_component(name ${program} NAME)
  list(APPEND host_targets ${name})
  list(APPEND host_files ${VIMBRA_HOST_DIR}/${program})
endforeach()

# GoogleTest stays out, unless the platform runs test programs of the host (VIMBRA_HOST_TESTS).
if(VIMBRA_HOST_TESTS)
  set(no_gtest OFF)
else()
  set(no_gtest ON)
endif()

include(ExternalProject)
cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
# Only its programs: the tests' folder is there for the reference renderer (and the host's test programs).
ExternalProject_Add(vimbra_host_build
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${VIMBRA_HOST_DIR}
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DCMAKE_DISABLE_FIND_PACKAGE_GTest=${no_gtest}
             -DVIMBRA_BENCHMARKS=OFF -DVIMBRA_WERROR=${VIMBRA_WERROR}
  BUILD_COMMAND ${CMAKE_COMMAND} --build ${VIMBRA_HOST_DIR} --target ${host_targets} --parallel ${cores}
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
