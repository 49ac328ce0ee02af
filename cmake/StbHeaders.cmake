# stb's PNG reader and writer are header-only: a build whose compiler does not see this system's headers (the
# Windows cross build, the portable build against its Debian 11 root) is given that one folder of them, so that
# every build has the same stb.
include_guard(GLOBAL)
set(VIMBRA_STB_INCLUDE ${PROJECT_BINARY_DIR}/stb-include)
file(MAKE_DIRECTORY ${VIMBRA_STB_INCLUDE})
file(CREATE_LINK /usr/include/stb ${VIMBRA_STB_INCLUDE}/stb SYMBOLIC)
include_directories(SYSTEM ${VIMBRA_STB_INCLUDE})
