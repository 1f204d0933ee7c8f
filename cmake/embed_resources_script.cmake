# Writes OUTPUT: the bytes of each "name|type|file" in ENTRIES (comma-separated)
# and FUNCTION, which registers them in that order.
string(REPLACE "," ";" entries "${ENTRIES}")
set(arrays "")
set(calls "")
set(index 0)
foreach(entry ${entries})
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 type)
  list(GET parts 2 file)
  file(READ ${file} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND arrays "const unsigned char resource${index}[] = {${bytes}};\n")
  string(APPEND calls "  RegisterResource(\"${name}\", \"${type}\", resource${index}, sizeof resource${index});\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE ${OUTPUT}.tmp
  "// Generated from the files it names; edit those instead.\n"
  "#include \"platform/classlib/objects/resources.h\"\n\n"
  "namespace {\n${arrays}} // namespace\n\n"
  "void ${FUNCTION}() {\n${calls}}\n")
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
