# `cpack -G DEB` in the release tree builds tallystrip_<version>_amd64.deb from
# what `cmake --install` lays out under /usr.
set(CPACK_PACKAGE_NAME tallystrip)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the tallystrip developers")
set(CPACK_PACKAGE_CONTACT "the tallystrip developers <developers@tallystrip.github.io>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "pocket adding machine with a paper-roll receipt")
set(CPACK_PACKAGE_DESCRIPTION
    "Tallystrip is a small four-function calculator with a memory, percent,
square root and reciprocal keys. Every key pressed and every result is
printed, line by line, onto a plain-text receipt that can be edited, saved,
loaded back and mailed.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://tallystrip.github.io/)
# The mail hand-over and document opening go through xdg-utils. The audio
# libraries are opened on the first sound rather than linked, so the linker's
# list cannot name them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "xdg-utils, libasound2, libsndfile1")
# The receipt draws control bytes as pictures from this font; without it they
# fall back to the font's box, and nothing else is lost.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-symbola)

# libPocketops.so is the program's own, found beside it through RUNPATH, so
# the package needs no ldconfig. CPack's own dpkg-shlibdeps run would add an
# ldconfig call for any library under /usr/lib, so the libraries the binaries
# link are found by package_depends.cmake instead, and the binaries lose the
# sections Debian strips (package_strip.cmake).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(CPACK_TALLYSTRIP_PROGRAM_DIR ${CMAKE_BINARY_DIR}/bin)
set(CPACK_TALLYSTRIP_BINARIES tallystrip libPocketops.so tmail.exe)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/package_depends.cmake)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/package_strip.cmake)
include(CPack)
