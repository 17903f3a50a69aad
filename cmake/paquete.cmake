# Packages: for Linux x86-64 a .tar.gz (any folder) and a .deb (under /opt/consolas-es, its tools
# on PATH), for Windows x64 a .zip; each with every executable, the documents, the licences and
# an example settings file that holds no real account.

set(CPACK_PACKAGE_NAME consolas-es)
set(CPACK_PACKAGE_VENDOR "Los autores de consolas-es")
set(CPACK_PACKAGE_CONTACT "Los autores de consolas-es <consolas-es@autores.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Spanish-language console exercises for learners")
# Debian shows the description's lines as they are: under 80 columns each.
set(CPACK_PACKAGE_DESCRIPTION
    "Fourteen small console programs that talk to the user in Spanish:
calculators, a login, a story narrator, series statistics, letter spacing,
the measures of a circle and other exercises; login_clave, which writes
the login's settings; and comprobar, which checks a learner's own version of
an exercise against the cases that prove ours. Each program writes its
prompts, reads the answers from standard input and writes its result, the
same on Linux and on Windows.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
if(WIN32)
    set(CPACK_GENERATOR ZIP)
    set(CPACK_SYSTEM_NAME windows-x64)
else()
    set(CPACK_GENERATOR TGZ)
    # A sanitizer build links its runtimes dynamically: it can make no self-contained .deb.
    if(NOT SANEADO)
        list(APPEND CPACK_GENERATOR DEB)
    endif()
    set(CPACK_SYSTEM_NAME linux-x86_64)
endif()
set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-${CPACK_SYSTEM_NAME})
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/paquetes)
set(CPACK_STRIP_FILES ON)

# The executables are static: the package depends on nothing.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "")
# comprobar --clase compiles with the system's compiler, shuts the runs in with bubblewrap and
# finds copies with similarity-tester.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "gcc, g++, python3, bubblewrap, similarity-tester")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# What Debian wants beside the files, outside the prefix: copyright, changelog, lintian overrides.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/deb/generador.cmake)
set(CPACK_CARPETA_DEB ${PROJECT_SOURCE_DIR}/cmake/deb)
include(CPack)
