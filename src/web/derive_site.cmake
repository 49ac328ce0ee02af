# Writes what the build derives from the site's files (cmake -DSITE=DIR -DVERSION=V -DFILES=A,B,... -DWORKER=IN
# -P derive_site.cmake): the worker, with the files it keeps and the version it keeps them under, the game's
# version and a digest of the files, so that any other build replaces them; and the module as a script.
string(REPLACE "," ";" files "${FILES}")
set(digests)
foreach(file IN LISTS files)
  file(SHA256 ${SITE}/${file} digest)
  string(APPEND digests ${digest})
endforeach()
string(SHA256 digest "${digests}")
string(SUBSTRING ${digest} 0 12 digest)
set(VIMBRA_SITE_VERSION ${VERSION}-${digest})
list(TRANSFORM files PREPEND "'")
list(TRANSFORM files APPEND "'")
list(JOIN files ", " VIMBRA_SITE_FILE_LIST)
configure_file(${WORKER} ${SITE}/sw.js @ONLY)

execute_process(COMMAND base64 -w0 ${SITE}/vimbra.wasm OUTPUT_VARIABLE bytes COMMAND_ERROR_IS_FATAL ANY)
file(WRITE ${SITE}/vimbra.wasm.js "// vimbra.wasm, for a page opened from a file, which may fetch nothing.\nvar vimbraWasm = '${bytes}';\n")
