# Turns a file into a C++ source that registers it as a program resource
# (see toolkit/Resources.h). Run as:
#   cmake -DINPUT=<file> -DOUTPUT=<file.cpp> -DNAME=<NAME> -DTYPE=RawData|GroupIcon -P EmbedResource.cmake
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n    " bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp"
"// Generated from ${INPUT}; do not edit.
#include \"toolkit/Resources.h\"

namespace {
const unsigned char kData[${size} + 1] = {
    ${bytes}0};
const ResourceRegistration kRegistration(\"${NAME}\", ResourceType::${TYPE}, kData, ${size});
}  // namespace
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
