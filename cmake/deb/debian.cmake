# Run by cpack in the .deb's staging folder, after the install: the files Debian wants outside
# the prefix, in /usr/share/doc/<package> and lintian's overrides; and the tools a user types,
# comprobar and login_clave, where PATH finds them, with their case files and manual pages where
# they look. The exercise programs stay in the prefix, off PATH: their login never shadows the
# system's.
set(raiz "${CPACK_TEMPORARY_DIRECTORY}")
set(prefijo "${raiz}${CPACK_PACKAGING_INSTALL_PREFIX}")
file(MAKE_DIRECTORY "${raiz}/usr/bin" "${raiz}/usr/share/man/man1")
foreach(herramienta comprobar login_clave)
    file(RENAME "${prefijo}/bin/${herramienta}" "${raiz}/usr/bin/${herramienta}")
    file(RENAME "${prefijo}/share/man/man1/${herramienta}.1"
         "${raiz}/usr/share/man/man1/${herramienta}.1")
    execute_process(COMMAND gzip -9nf "${raiz}/usr/share/man/man1/${herramienta}.1"
                    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
file(REMOVE_RECURSE "${prefijo}/share/man")
# comprobar reads its cases from share/consolas-es/ beside its own folder: /usr/share here.
file(RENAME "${prefijo}/share/consolas-es" "${raiz}/usr/share/consolas-es")
set(doc "${raiz}/usr/share/doc/${CPACK_PACKAGE_NAME}")
file(MAKE_DIRECTORY "${doc}" "${raiz}/usr/share/lintian/overrides")
file(COPY_FILE "${CPACK_CARPETA_DEB}/copyright" "${doc}/copyright")
file(COPY_FILE "${CPACK_CARPETA_DEB}/lintian-overrides"
     "${raiz}/usr/share/lintian/overrides/${CPACK_PACKAGE_NAME}")

string(TIMESTAMP fecha "%a, %d %b %Y %H:%M:%S +0000" UTC)
file(WRITE "${doc}/changelog" "${CPACK_PACKAGE_NAME} (${CPACK_PACKAGE_VERSION}) unstable; urgency=medium

  * Version ${CPACK_PACKAGE_VERSION}.

 -- ${CPACK_PACKAGE_CONTACT}  ${fecha}
")
execute_process(COMMAND gzip -9nf "${doc}/changelog" COMMAND_ERROR_IS_FATAL ANY)
