# Writes a C++ source that holds the app icon's PNG files as byte arrays.
#   cmake -DOUTPUT=<file.cc> -DSIZES="16|32" -DDIR=<hicolor folder> -P embed_icons.cmake
# reads <DIR>/<size>x<size>/apps/com.kesto.rovivi.png for each size.
string(REPLACE "|" ";" SIZES "${SIZES}")
set(body "// Generated from the app icon's PNG files. Do not edit.\n#include \"embedded_icons.h\"\n\nnamespace kesto::embedded {\nnamespace {\n\n")
set(table "")
foreach(size IN LISTS SIZES)
  file(READ "${DIR}/${size}x${size}/apps/com.kesto.rovivi.png" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  # Sixteen bytes a line keep the generated file readable.
  string(REPEAT "0x..," 16 line)
  string(REGEX REPLACE "(${line})" "\\1\n  " bytes "${bytes}")
  string(APPEND body "const unsigned char kPng${size}[] = {\n  ${bytes}\n};\n\n")
  string(APPEND table "    {${size}, std::string_view(reinterpret_cast<const char*>(kPng${size}), sizeof kPng${size})},\n")
endforeach()
string(APPEND body "const Icon kIcons[] = {\n${table}};\n\n}  // namespace\n\n")
string(APPEND body "extern const std::span<const Icon> kAppIcons(kIcons);\n\n}  // namespace kesto::embedded\n")
file(WRITE "${OUTPUT}.tmp" "${body}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
