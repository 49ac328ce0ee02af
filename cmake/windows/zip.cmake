# What is shipped for Windows: one zip of vimbra.exe, the two licences and a README.txt, and the test that checks
# it holds exactly those and imports only Windows' own DLLs.
set(zip_dir ${PROJECT_BINARY_DIR}/zip)
set(start [[Start vimbra.exe; it needs nothing else installed. Windows may ask once before it
runs a program downloaded from the internet: choose "More info", then "Run anyway".]])
vimbra_stage_readme(${zip_dir} "Windows (64-bit)" "${start}" NEWLINE_STYLE CRLF)
set(VIMBRA_ZIP ${PROJECT_BINARY_DIR}/${VIMBRA_DOWNLOAD_WINDOWS})
add_custom_command(
  OUTPUT ${VIMBRA_ZIP}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:vimbra> ${zip_dir}/vimbra.exe
  COMMAND ${VIMBRA_PACK_ZIP} ${VIMBRA_ARCHIVE_TIME} ${VIMBRA_ZIP} vimbra.exe LICENSE.txt LICENSE.font.txt README.txt
  WORKING_DIRECTORY ${zip_dir}
  DEPENDS vimbra ${zip_dir}/README.txt ${zip_dir}/LICENSE.txt ${zip_dir}/LICENSE.font.txt ${VIMBRA_ARCHIVE_TIME_FILE}
          ${VIMBRA_PACK_ZIP}
  COMMENT "Packing ${VIMBRA_ZIP}")
add_custom_target(vimbra_zip ALL DEPENDS ${VIMBRA_ZIP})
if(BUILD_TESTING)
  add_test(NAME vimbra_windows_package
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/check-package ${VIMBRA_ZIP} ${CMAKE_OBJDUMP})
  set_tests_properties(vimbra_windows_package PROPERTIES LABELS windows)
endif()
