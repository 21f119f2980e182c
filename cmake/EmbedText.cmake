# Writes a C++ source that defines NAME, a std::string_view of the text of INPUT as it
# stands, byte for byte, so that a program holds a file of the source tree without a second
# copy of it in C++. Run at build time by a custom command:
#   cmake -DINPUT=file -DOUTPUT=source.cpp -DNAME=Identifier -DHEADER=folder/Header.h -P EmbedText.cmake
file(READ "${INPUT}" text)
# A raw string literal ends at its delimiter: one the text holds would end it early.
set(delimiter "embedded_text")
string(FIND "${text}" ")${delimiter}\"" found)
if(NOT found EQUAL -1)
  message(FATAL_ERROR "${INPUT} holds \")${delimiter}\"\", which would end its literal")
endif()
get_filename_component(name "${INPUT}" NAME)
file(WRITE "${OUTPUT}"
  "// Made at build time from ${name} by cmake/EmbedText.cmake.\n"
  "#include \"${HEADER}\"\n\n"
  "const std::string_view ${NAME} = R\"${delimiter}(${text})${delimiter}\";\n")
