# Read by cpack before it packs: adds the Debian packages that hold the
# libraries the program's binaries link to the package's Depends.
if(CPACK_GENERATOR STREQUAL "DEB")
  # dpkg-shlibdeps insists on a debian/control in its working folder, and
  # warns that the binaries are not in a package's folder: they need not be.
  set(work ${CPACK_PACKAGE_DIRECTORY}/_shlibdeps)
  file(MAKE_DIRECTORY ${work}/debian)
  file(TOUCH ${work}/debian/control)
  list(TRANSFORM CPACK_TALLYSTRIP_BINARIES PREPEND ${CPACK_TALLYSTRIP_PROGRAM_DIR}/
       OUTPUT_VARIABLE binaries)
  execute_process(COMMAND dpkg-shlibdeps -O -l${CPACK_TALLYSTRIP_PROGRAM_DIR} ${binaries}
                  WORKING_DIRECTORY ${work}
                  OUTPUT_VARIABLE substitution
                  ERROR_VARIABLE warnings
                  RESULT_VARIABLE status)
  file(REMOVE_RECURSE ${work})
  if(NOT status EQUAL 0 OR NOT substitution MATCHES "^shlibs:Depends=([^\n]+)")
    message(FATAL_ERROR "dpkg-shlibdeps found no dependencies: ${substitution}${warnings}")
  endif()
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", ${CMAKE_MATCH_1}")
endif()
