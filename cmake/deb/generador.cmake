# Read by cpack once per generator: the .deb installs under /opt/consolas-es, the archives in a
# folder of their own.
if(CPACK_GENERATOR STREQUAL "DEB")
    set(CPACK_PACKAGING_INSTALL_PREFIX /opt/consolas-es)
    set(CPACK_PRE_BUILD_SCRIPTS ${CPACK_CARPETA_DEB}/debian.cmake)
endif()
