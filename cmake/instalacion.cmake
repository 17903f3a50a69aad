# Where things are installed. The default prefix is off every default PATH, so an installed
# login never shadows the system's. The Windows package is unzip-and-run: programs in bin\,
# the documents at the top.

if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
    set(CMAKE_INSTALL_PREFIX /opt/consolas-es CACHE PATH "Install prefix" FORCE)
endif()
set(CMAKE_INSTALL_DOCDIR share/doc/consolas-es CACHE PATH "Documentation (DATAROOTDIR/doc/consolas-es)")
include(GNUInstallDirs)

if(WIN32)
    set(DESTINO_DOCUMENTOS .)
    set(LICENCIAS GPL-3)
else()
    set(DESTINO_DOCUMENTOS ${CMAKE_INSTALL_DOCDIR})
    set(LICENCIAS LGPL-2.1 LGPL-3 GPL-2 GPL-3)
endif()
install(FILES README.md LEEME.md LICENSE NOTICE.md DESTINATION ${DESTINO_DOCUMENTOS})
# The statement of each exercise, to hand out.
install(DIRECTORY enunciados/ DESTINATION ${DESTINO_DOCUMENTOS}/enunciados
        FILES_MATCHING PATTERN "*.md")
# The licences of the third-party code linked into the executables, as NOTICE.md names them.
list(TRANSFORM LICENCIAS PREPEND /usr/share/common-licenses/)
install(FILES ${LICENCIAS} DESTINATION ${DESTINO_DOCUMENTOS}/licencias)
# comprobar's and login_clave's manual pages, in Spanish, the only language they speak: under
# man1 itself, so that man finds them whatever the reader's locale.
if(NOT WIN32)
    install(FILES man/comprobar.1 man/login_clave.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
