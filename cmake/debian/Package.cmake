# The Debian package (cpack -G DEB in a build folder): the run-time dependencies from the shared
# libraries (dpkg-shlibdeps), the desktop tools the file types need, and the files installed
# under /usr, stripped. cmake/Install.cmake includes it once the install rules are declared;
# tests/install/package_size_test.sh packs a small tree with it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mrlcad)
set(CPACK_PACKAGE_VENDOR "mrlcad")
set(CPACK_PACKAGE_CONTACT "mrlcad developers <mrlcad@mrlcad.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "CAD for electrical and automation documentation")
set(CPACK_PACKAGE_DESCRIPTION
    "Projects of ordered diagram pages drawn from library symbols, wires, texts\nand data fields, with the electrical meaning kept: components, reference\ndesignations, pins, nets, wire numbers, terminals, cables, PLC points and\ncross-references. Generated lists, design checks, printing, PDF and DXF\nexport, plug-ins and an automation interface.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
# The install code sees DESTDIR and leaves the caches to the package system.
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://mrlcad.org")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "xdg-utils, shared-mime-info, desktop-file-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The package's Installed-Size counted as dpkg counts it, CPack's ldconfig scripts left out, and
# the package xz-compressed as Debian's are (two fifths smaller than gzip's).
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/Repack.cmake)
include(CPack)
