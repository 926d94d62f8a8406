# cmake -DIN=FILE -DOUT=FILE.inc -DNAME=kName -P embed.cmake
# Writes FILE's bytes as a C++ array, one line of the file a line, so that the program carries a
# data file of the repository byte for byte, whatever the compiler's character set.
file(READ "${IN}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
string(REPLACE "'\\x0a'," "'\\x0a',\n" bytes "${bytes}")
get_filename_component(from "${IN}" NAME)
file(WRITE "${OUT}.tmp" "// Made from ${from} by tools/embed.cmake.\nconst char ${NAME}[] = {\n${bytes}};\n")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
