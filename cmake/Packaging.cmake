# The Debian package of the programs: what cmake --install installs, with the udev rules where
# packages keep theirs, the Debian dependencies computed from the programs' libraries, and
# maintainer scripts that apply the udev rules on install and removal.
# scripts/package.sh builds it; `cpack` in a configured and built tree does the same.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korventa)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${KORVENTA_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "control panel and firmware upgrade tool for KORVENTA USB video converters")
set(CPACK_PACKAGE_DESCRIPTION [=[
KORVENTA USB Control lists the KORVENTA video converters connected over USB
(KV4470, KV6581, KV6580), shows the status of one and changes its settings and
custom name. Flashlane writes firmware packages (.fpk) into a converter.

The package gives the user at the seat access to the converters through udev.]=])
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so dpkg-shlibdeps cannot see them: Qt's platform plugins, and the SVG
# image plugin that draws the control panel's skin and icon.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/resources/debian/postinst
                                       ${PROJECT_SOURCE_DIR}/resources/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
# The udev rules go to an absolute path; the staging tree takes them through DESTDIR.
set(CPACK_SET_DESTDIR ON)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/DebianLayout.cmake)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_KORVENTA_UDEV_RULES_DIR ${KORVENTA_UDEV_RULES_DIR})
include(CPack)
