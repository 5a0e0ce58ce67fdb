# embed_file.cmake -- writes a C++ file that defines NAMESPACE::FUNCTION() returning the bytes of INPUT.
# cmake -DINPUT=file -DOUTPUT=file.cpp -DNAMESPACE=ns -DFUNCTION=name -DHEADER=header.h -P embed_file.cmake
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR bytes "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," body "${hex}")
string(REGEX REPLACE "(([^,]*,){16})" "\\1\n    " body "${body}")
file(WRITE ${OUTPUT}.new "// Generated from ${INPUT} by embed_file.cmake.
#include \"${HEADER}\"

namespace ${NAMESPACE} {

namespace {
constexpr char BYTES[${bytes}] = {
    ${body}
};
}  // namespace

std::string_view ${FUNCTION}() { return std::string_view(BYTES, sizeof BYTES); }

}  // namespace ${NAMESPACE}
")
file(RENAME ${OUTPUT}.new ${OUTPUT})
