# cmake -DOUTPUT=File.cpp "-DFILES=A;B..." -P EmbedFiles.cmake: writes a C++ source that holds
# the bytes of each file and a table of them by file name, for Platform::ResourceBytes
# (src/resources/Resources.h).

set(Arrays "")
set(Table "")
set(Index 0)
foreach(File ${FILES})
    get_filename_component(Name ${File} NAME)
    file(READ ${File} Hex HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," Bytes "${Hex}")
    # Lines of 16 bytes.
    string(REGEX REPLACE "((0x..,){16})" "\\1\n    " Bytes "${Bytes}")
    string(APPEND Arrays "// ${Name}\nconst std::uint8_t File${Index}[] = {\n    ${Bytes}\n};\n")
    string(APPEND Table "    {\"${Name}\", File${Index}},\n")
    math(EXPR Index "${Index} + 1")
endforeach()

file(CONFIGURE OUTPUT ${OUTPUT} CONTENT [[// Made by cmake/EmbedFiles.cmake; changes here are lost.
#include "resources/Resources.h"

namespace Platform {
namespace {

@Arrays@
} // namespace

std::span<const TResource> Resources() {
    static const TResource Table[] = {
@Table@    };
    return Table;
}

} // namespace Platform
]] @ONLY)
