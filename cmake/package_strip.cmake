# Run by cpack on the staged files: takes out of the binaries the compiler
# notes that `strip` leaves in and Debian's packages go without.
find_program(OBJCOPY objcopy REQUIRED)
foreach(binary ${CPACK_TALLYSTRIP_BINARIES})
  execute_process(COMMAND ${OBJCOPY} --remove-section=.comment --remove-section=.note
                          ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/lib/tallystrip/${binary}
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
