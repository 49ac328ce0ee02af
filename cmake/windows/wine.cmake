# Wine runs the tests and the benchmarks' programs, each prefix a folder of the build tree's own.
#   vimbra_wine_prefix(NAME DPI RUN)
# writes the launcher RUN, which runs a Windows program in the prefix NAME set to DPI (96 as Windows is by
# default, 192 as Windows is for a monitor at 200 %); with the tests, the build makes the prefix once, since a new
# prefix takes seconds.
function(vimbra_wine_prefix name dpi run)
  set(VIMBRA_WINEPREFIX ${PROJECT_BINARY_DIR}/${name})
  set(VIMBRA_WINE_DPI ${dpi})
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/wine-run.in ${run} @ONLY)
  if(BUILD_TESTING)
    add_custom_command(OUTPUT ${VIMBRA_WINEPREFIX}/.made COMMAND ${run} --version
                       COMMENT "Making the tests' Wine prefix at ${dpi} dpi")
    add_custom_target(vimbra_${name} ALL DEPENDS ${VIMBRA_WINEPREFIX}/.made)
  endif()
endfunction()

