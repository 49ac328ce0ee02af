# The downloads of a release, named here alone: the packing rules, scripts/release and the tests of the
# downloads all take their names from these. `cmake -P cmake/Downloads.cmake` prints them for the scripts, one
# "what name" a line: the version in the root's project(), then deb, windows, linux, folder (the tarball's top
# folder), web, record (what built them), and the arm64 twins of the package and the tarball, deb-arm64 and
# linux-arm64.
function(vimbra_download_names version)
  set(VIMBRA_DOWNLOAD_DEB vimbra_${version}_amd64.deb PARENT_SCOPE)
  set(VIMBRA_DOWNLOAD_WINDOWS vimbra-${version}-windows-x86_64.zip PARENT_SCOPE)
  set(VIMBRA_DOWNLOAD_LINUX vimbra-${version}-linux-x86_64.tar.gz PARENT_SCOPE)
  set(VIMBRA_DOWNLOAD_FOLDER vimbra-${version} PARENT_SCOPE)
  set(VIMBRA_DOWNLOAD_WEB vimbra-${version}-web.zip PARENT_SCOPE)
  set(VIMBRA_DOWNLOAD_RECORD vimbra-${version}-build-record.txt PARENT_SCOPE)
  set(VIMBRA_DOWNLOAD_DEB_ARM64 vimbra_${version}_arm64.deb PARENT_SCOPE)
  set(VIMBRA_DOWNLOAD_LINUX_ARM64 vimbra-${version}-linux-aarch64.tar.gz PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../CMakeLists.txt project REGEX "^project\\(vimbra VERSION ")
  if(NOT project MATCHES "VERSION ([0-9.]+)")
    message(FATAL_ERROR "no version in CMakeLists.txt's project()")
  endif()
  set(version ${CMAKE_MATCH_1})
  vimbra_download_names(${version})
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "version ${version}
deb ${VIMBRA_DOWNLOAD_DEB}
windows ${VIMBRA_DOWNLOAD_WINDOWS}
linux ${VIMBRA_DOWNLOAD_LINUX}
folder ${VIMBRA_DOWNLOAD_FOLDER}
web ${VIMBRA_DOWNLOAD_WEB}
record ${VIMBRA_DOWNLOAD_RECORD}
deb-arm64 ${VIMBRA_DOWNLOAD_DEB_ARM64}
linux-arm64 ${VIMBRA_DOWNLOAD_LINUX_ARM64}")
  return()
endif()

vimbra_download_names(${PROJECT_VERSION})
# A build for 64-bit ARM makes the arm64 twins.
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "aarch64")
  set(VIMBRA_DOWNLOAD_DEB ${VIMBRA_DOWNLOAD_DEB_ARM64})
  set(VIMBRA_DOWNLOAD_LINUX ${VIMBRA_DOWNLOAD_LINUX_ARM64})
endif()

# Every file in a download is dated to one time: the commit's, which scripts/release passes as SOURCE_DATE_EPOCH,
# so that anyone who builds that commit gets the same bytes; without it, the release day. The packing rules depend
# on VIMBRA_ARCHIVE_TIME_FILE, which changes only with the time, so that a new time packs them again.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(VIMBRA_ARCHIVE_TIME $ENV{SOURCE_DATE_EPOCH})
else()
  execute_process(COMMAND date -u -d ${VIMBRA_RELEASE_DATE} +%s OUTPUT_VARIABLE VIMBRA_ARCHIVE_TIME
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
endif()
if(NOT VIMBRA_ARCHIVE_TIME MATCHES "^[0-9]+$")
  message(FATAL_ERROR "SOURCE_DATE_EPOCH must be seconds since 1970, not '${VIMBRA_ARCHIVE_TIME}'")
endif()
set(VIMBRA_ARCHIVE_TIME_FILE ${PROJECT_BINARY_DIR}/archive-time)
file(CONFIGURE OUTPUT ${VIMBRA_ARCHIVE_TIME_FILE} CONTENT "${VIMBRA_ARCHIVE_TIME}\n")
# Packs FILES (relative to the working folder) into a zip, as cmake/pack-zip does: dated, in that order, no owners.
set(VIMBRA_PACK_ZIP ${CMAKE_CURRENT_LIST_DIR}/pack-zip)

# The README.txt of a download (for PLATFORM, with START saying how to start the game there) and the two licences,
# LICENSE.txt and LICENSE.font.txt, in DIR; NEWLINE_STYLE is the README's, for configure_file.
function(vimbra_stage_readme dir platform start)
  cmake_parse_arguments(PARSE_ARGV 3 arg "" "NEWLINE_STYLE" "")
  set(VIMBRA_README_PLATFORM "${platform}")
  set(VIMBRA_README_START "${start}")
  set(newline)
  if(arg_NEWLINE_STYLE)
    set(newline NEWLINE_STYLE ${arg_NEWLINE_STYLE})
  endif()
  configure_file(${PROJECT_SOURCE_DIR}/data/README.txt.in ${dir}/README.txt @ONLY ${newline})
  configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${dir}/LICENSE.txt COPYONLY)
  configure_file(${PROJECT_SOURCE_DIR}/data/LICENSE.font ${dir}/LICENSE.font.txt COPYONLY)
endfunction()
