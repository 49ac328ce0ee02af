# What is shipped for the browser: vimbra-VERSION-web.zip, the site's files (those the web build names in
# vimbra_site's SITE_FILES) at its top, ready for any static host or a game portal. Only the release asks for it.
get_target_property(site vimbra_site SITE_DIR)
get_target_property(site_files vimbra_site SITE_FILES)
list(TRANSFORM site_files PREPEND ${site}/ OUTPUT_VARIABLE site_paths)
set(VIMBRA_WEB_ZIP ${PROJECT_BINARY_DIR}/${VIMBRA_DOWNLOAD_WEB})
add_custom_command(
  OUTPUT ${VIMBRA_WEB_ZIP}
  COMMAND ${VIMBRA_PACK_ZIP} ${VIMBRA_ARCHIVE_TIME} ${VIMBRA_WEB_ZIP} ${site_files}
  WORKING_DIRECTORY ${site}
  DEPENDS vimbra_site ${site_paths} ${VIMBRA_ARCHIVE_TIME_FILE} ${VIMBRA_PACK_ZIP}
  COMMENT "Packing ${VIMBRA_WEB_ZIP}")
add_custom_target(vimbra_web_zip DEPENDS ${VIMBRA_WEB_ZIP})
