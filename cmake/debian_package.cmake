# The Debian package of tarvo: tarvo.so in Firebird's UDF directory, libtarvo.so in the UDR
# engine's directory, the declarations and declare.sh, grants.sh under TARVO_SHAREDIR. Its
# dependencies are the engine that loads the modules, isql and Python for the scripts, and the
# libraries the modules link (ICU, the client and utility libraries, found by dpkg-shlibdeps).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "scalar SQL functions for the Firebird database server")
set(CPACK_PACKAGE_DESCRIPTION "Some 560 scalar SQL functions for Firebird 3: calendar and time,
single-byte and UTF-8 text, text blobs, rounding and numbers, unit conversions, check digits,
MD5 and UUIDs, as a legacy UDF module (tarvo.so) and a UDR module (libtarvo.so).
Declare them in a database with /usr/share/tarvo/declare.sh.")
set(CPACK_PACKAGE_CONTACT "tarvo maintainers <tarvo@localhost>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION database)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libtarvo.so needs tarvo.so, which this package brings itself.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR})
set(CPACK_DEBIAN_PACKAGE_DEPENDS "firebird3.0-server-core, firebird3.0-utils, python3")
# The daemon for clients over the network; the embedded engine of server-core loads the modules too.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "firebird3.0-server")
# Only this package's own files: the folders above them are the server's.
set(CPACK_PACKAGING_INSTALL_PREFIX /)
set(CPACK_SET_DESTDIR OFF)
set(CPACK_STRIP_FILES ON)
include(CPack)
