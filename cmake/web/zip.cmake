# What is shipped for the browser: vimbra-VERSION-web.zip, the site's files (those the web build names in
# vimbra_site's SITE_FILES) at its top, ready for any static host or a game portal. Only the release asks for it.
get_target_property(site vimbra_site SITE_DIR)
get_target_property(site_files vimbra_site SITE_FILES)
list(TRANSFORM site_files PREPEND ${site}/ OUTPUT_VARIABLE site_paths)
set(VIMBRA_WEB_ZIP ${PROJECT_BINARY_DIR}/vimbra-${PROJECT_VERSION}-web.zip)
add_custom_command(
  OUTPUT ${VIMBRA_WEB_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${VIMBRA_WEB_ZIP}
  # -X: no Unix owners or times beyond the standard ones.
  COMMAND zip -X -9 -q ${VIMBRA_WEB_ZIP} ${site_files}
  WORKING_DIRECTORY ${site}
  DEPENDS vimbra_site ${site_paths}
  COMMENT "Packing ${VIMBRA_WEB_ZIP}")
add_custom_target(vimbra_web_zip DEPENDS ${VIMBRA_WEB_ZIP})
