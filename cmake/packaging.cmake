# A Debian package of what `cmake --install` lays out: the host program, the
# module, its sibling libraries and their resources, flat in /opt/vrunda (the
# host folder is the folder of the executable), with /usr/bin/vrunda-host
# running it on a host folder of the user's own (packaging/vrunda-launcher).
install(PROGRAMS ${PROJECT_SOURCE_DIR}/packaging/vrunda-launcher DESTINATION .)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vrunda)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Vrunda developers <vrunda@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Cash-book module with its stand-in host program")
set(CPACK_PACKAGE_DESCRIPTION
  "Cash accounts and their journals, statement import, searchable grids and an ad-hoc query tool with printing, charts and exports, loaded by a host accounting program; vrunda-host stands in for that program.")
set(CPACK_PACKAGING_INSTALL_PREFIX /opt/vrunda)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_STRIP_FILES ON)
# The libraries the binaries link come from dpkg-shlibdeps; what they load
# or use at run time without linking it is named here: the embedded engine,
# Qt's platform plugins, the metric-compatible fonts the pages are laid out
# with, Qt's Italian translations.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "firebird3.0-server-core, libqt6gui6, qt6-qpa-plugins, fonts-liberation, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
  "${PROJECT_SOURCE_DIR}/packaging/postinst;${PROJECT_SOURCE_DIR}/packaging/prerm")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
