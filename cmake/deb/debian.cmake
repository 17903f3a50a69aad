# Run by cpack in the .deb's staging folder, after the install: the files Debian wants outside
# the prefix, in /usr/share/doc/<package> and lintian's overrides.
set(raiz "${CPACK_TEMPORARY_DIRECTORY}")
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
