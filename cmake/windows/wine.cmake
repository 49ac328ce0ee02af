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

# A launcher at `path` that runs the program of `target` under Wine, for the Linux programs that start a game by its
# path: the e2e tests and bench/compare.
#   vimbra_wine_launcher(TARGET PATH [RUN WINE_RUN])
# RUN names the prefix's launcher, by default the 96-dpi prefix's.
function(vimbra_wine_launcher target path)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "RUN" "")
  set(wine_run ${VIMBRA_WINE_RUN})
  if(arg_RUN)
    set(wine_run ${arg_RUN})
  endif()
  vimbra_launcher(${path} ${wine_run} $<TARGET_FILE:${target}>)
endfunction()
