# The Debian package: `cpack` in a release build tree (scripts/package.sh)
# makes tolvara_VERSION_ARCH.deb from the install rules. Its dependencies are
# read from the program's shared libraries by dpkg-shlibdeps, never written
# by hand, so they follow whatever the build linked.

set(TOLVARA_MAINTAINER "The Tolvara developers <tolvara@users.noreply.github.com>")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tolvara)
set(CPACK_PACKAGE_VENDOR "The Tolvara developers")
set(CPACK_PACKAGE_CONTACT "${TOLVARA_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "measure lengths and angles on photographs and scans")
set(CPACK_PACKAGE_DESCRIPTION [[
Tolvara opens a JPEG, PNG or TIFF picture, zooms on it, and measures
lengths in millimetres, angles in degrees and the length of polylines
from presses on the picture. The scale comes from the density the file
declares or from a calibration on a feature of known length. Results can
be collected in a table, copied to a spreadsheet or exported as CSV.
Captions are in English or French.]])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The release tree is configured with CMAKE_SKIP_INSTALL_ALL_DEPENDENCY, so
# that packaging builds the program and its data, not the tests.
# The cache update of a plain `cmake --install` (component desktop_cache) is
# left out: dpkg's triggers do it for the package.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};Unspecified;/")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PROJECT_HOMEPAGE_URL}")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
