# The host tools of the browser build, made by a build of this project for the machine itself: the glyph baker,
# the icon and the browser tests' reference renderer. None of them is ever compiled to WebAssembly.
include(ExternalProject)
set(VIMBRA_SITE_DIR ${PROJECT_BINARY_DIR}/site)  # what the web server serves
set(VIMBRA_HOST_DIR ${PROJECT_BINARY_DIR}/host)
set(VIMBRA_HOST_ICON ${VIMBRA_HOST_DIR}/icons/hicolor/32x32/apps/se.vimbra.Vimbra.png)
set(VIMBRA_HOST_REFERENCE ${VIMBRA_HOST_DIR}/tests/web/vimbra_web_reference)
# Clang's -Wconversion also warns of every change of sign, which gcc's does not: the desktop's set is the rule.
target_compile_options(vimbra_options INTERFACE -Wno-sign-conversion)

cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
ExternalProject_Add(vimbra_host_build
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${VIMBRA_HOST_DIR}
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DVIMBRA_BENCHMARKS=OFF
             -DVIMBRA_WEB_REFERENCE=ON -DVIMBRA_WERROR=${VIMBRA_WERROR}
  BUILD_COMMAND ${CMAKE_COMMAND} --build ${VIMBRA_HOST_DIR} --target vimbra_icons vimbra_web_reference
                --parallel ${cores}
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${VIMBRA_HOST_DIR}/glyph_data.cpp ${VIMBRA_HOST_ICON} ${VIMBRA_HOST_REFERENCE}
  INSTALL_COMMAND ""
  USES_TERMINAL_BUILD ON)
