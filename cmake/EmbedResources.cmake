# tallystrip_embed_resources(<target> FUNCTION <name> RESOURCES <name> <type> <file> ...)
#
# Compiles the files into <target> and defines `void <name>()`, which registers
# them in the class library's resource list, in the order given.
set(TALLYSTRIP_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/embed_resources_script.cmake)

function(tallystrip_embed_resources target)
  cmake_parse_arguments(ARG "" "FUNCTION" "RESOURCES" ${ARGN})
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${ARG_FUNCTION}.cpp)
  set(entries)
  set(files)
  list(LENGTH ARG_RESOURCES count)
  math(EXPR last "${count} - 1")
  foreach(i RANGE 0 ${last} 3)
    math(EXPR typeAt "${i} + 1")
    math(EXPR fileAt "${i} + 2")
    list(GET ARG_RESOURCES ${i} name)
    list(GET ARG_RESOURCES ${typeAt} type)
    list(GET ARG_RESOURCES ${fileAt} file)
    get_filename_component(file ${file} ABSOLUTE)
    list(APPEND entries "${name}|${type}|${file}")
    list(APPEND files ${file})
  endforeach()
  string(REPLACE ";" "," packed "${entries}")
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${output} -DFUNCTION=${ARG_FUNCTION} -DENTRIES=${packed}
            -P ${TALLYSTRIP_EMBED_SCRIPT}
    DEPENDS ${files} ${TALLYSTRIP_EMBED_SCRIPT}
    COMMENT "Embedding resources for ${ARG_FUNCTION}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()
