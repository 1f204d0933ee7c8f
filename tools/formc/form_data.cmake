# tallystrip_form_data(TARGET FORM_TEXT RESOURCE_NAME REGISTER_FUNCTION)
# Compiles FORM_TEXT with formc at build time and adds the generated source,
# which defines `void REGISTER_FUNCTION()` registering the form data under
# RESOURCE_NAME, to TARGET.
function(tallystrip_form_data target text resource function)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${resource}_form_data.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND formc ${text} ${output} ${resource} ${function}
    DEPENDS formc ${text}
    COMMENT "Compiling form ${resource}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()
