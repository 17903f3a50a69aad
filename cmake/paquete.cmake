# Packages: a .tar.gz for Linux x86-64, a .zip for Windows x64, each with every program in bin/,
# the README and an example settings file that holds no real account.

install(FILES README.md DESTINATION .)

set(CPACK_PACKAGE_NAME consolas-es)
set(CPACK_PACKAGE_VENDOR "consolas-es")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Spanish console exercises")
if(WIN32)
    set(CPACK_GENERATOR ZIP)
    set(CPACK_SYSTEM_NAME windows-x64)
else()
    set(CPACK_GENERATOR TGZ)
    set(CPACK_SYSTEM_NAME linux-x86_64)
endif()
set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-${CPACK_SYSTEM_NAME})
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/paquetes)
set(CPACK_STRIP_FILES ON)
include(CPack)
