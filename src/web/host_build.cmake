# The host tools of a cross build, made by a build of this project for the machine itself: the glyph baker and
# the icon, and whatever else the cross build lists in VIMBRA_HOST_TARGETS (made with VIMBRA_HOST_ARGS, leaving
# VIMBRA_HOST_BYPRODUCTS). None of them is ever cross-compiled.
include(ExternalProject)
set(VIMBRA_HOST_DIR ${PROJECT_BINARY_DIR}/host)
set(VIMBRA_HOST_ICON_DIR ${VIMBRA_HOST_DIR}/icons/hicolor)
set(VIMBRA_HOST_ICON ${VIMBRA_HOST_ICON_DIR}/32x32/apps/se.vimbra.Vimbra.png)

cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
ExternalProject_Add(vimbra_host_build
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${VIMBRA_HOST_DIR}
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DVIMBRA_BENCHMARKS=OFF
             -DVIMBRA_WERROR=${VIMBRA_WERROR} ${VIMBRA_HOST_ARGS}
  BUILD_COMMAND ${CMAKE_COMMAND} --build ${VIMBRA_HOST_DIR} --target vimbra_icons ${VIMBRA_HOST_TARGETS}
                --parallel ${cores}
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${VIMBRA_HOST_DIR}/glyph_data.cpp ${VIMBRA_HOST_ICON} ${VIMBRA_HOST_BYPRODUCTS}
  INSTALL_COMMAND ""
  USES_TERMINAL_BUILD ON)
