# What is shipped for Windows: one zip of vimbra.exe, the two licences and a README.txt, and the test that checks
# it holds exactly those and imports only Windows' own DLLs.
set(VIMBRA_README_PLATFORM "Windows (64-bit)")
set(VIMBRA_README_START [[Start vimbra.exe; it needs nothing else installed. Windows may ask once before it
runs a program downloaded from the internet: choose "More info", then "Run anyway".]])
set(zip_dir ${PROJECT_BINARY_DIR}/zip)
configure_file(data/README.txt.in ${zip_dir}/README.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(LICENSE ${zip_dir}/LICENSE.txt COPYONLY)
configure_file(data/LICENSE.font ${zip_dir}/LICENSE.font.txt COPYONLY)
set(VIMBRA_ZIP ${PROJECT_BINARY_DIR}/vimbra-${PROJECT_VERSION}-windows-x86_64.zip)
add_custom_command(
  OUTPUT ${VIMBRA_ZIP}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:vimbra> ${zip_dir}/vimbra.exe
  COMMAND ${CMAKE_COMMAND} -E rm -f ${VIMBRA_ZIP}
  # -X: no Unix owners or times beyond the standard ones.
  COMMAND zip -X -9 -j -q ${VIMBRA_ZIP} ${zip_dir}/vimbra.exe ${zip_dir}/LICENSE.txt ${zip_dir}/LICENSE.font.txt
          ${zip_dir}/README.txt
  DEPENDS vimbra ${zip_dir}/README.txt ${zip_dir}/LICENSE.txt ${zip_dir}/LICENSE.font.txt
  COMMENT "Packing ${VIMBRA_ZIP}")
add_custom_target(vimbra_zip ALL DEPENDS ${VIMBRA_ZIP})
if(BUILD_TESTING)
  add_test(NAME vimbra_windows_package
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/check-package ${VIMBRA_ZIP} ${CMAKE_OBJDUMP})
  set_tests_properties(vimbra_windows_package PROPERTIES LABELS windows)
endif()
