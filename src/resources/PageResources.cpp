#include "platform/Pictures.h"

#include <emscripten.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

// The files of a program that runs in a page of its own are the page's: data: URLs that the
// page shows as they are, read once here.

namespace Platform {
namespace {

// clang-format off
// The size of the page's file Name, kept decoded for CopyPageFile; -1 when the page has none.
EM_JS(int, DecodePageFile, (const char* Name), {
    const address = (Module["files"] || {})[UTF8ToString(Name)];
    if (typeof address !== "string")
        return -1;
    const text = address.slice(address.indexOf(",") + 1);
    Module["decodedFile"] = smekhoskopFromBase64(text);
    return Module["decodedFile"].length;
});
EM_JS(void, CopyPageFile, (std::uint8_t* To), {
    HEAPU8.set(Module["decodedFile"], To);
    delete Module["decodedFile"];
});
// clang-format on

} // namespace

std::span<const std::uint8_t> ResourceBytes(std::string_view Name) {
    static std::map<std::string, std::vector<std::uint8_t>, std::less<>> Files;
    if (auto Found = Files.find(Name); Found != Files.end())
        return Found->second;
    const std::string Key(Name);
    const int Size = DecodePageFile(Key.c_str());
    if (Size < 0)
        return {};
    std::vector<std::uint8_t> Bytes(static_cast<std::size_t>(Size));
    CopyPageFile(Bytes.data());
    return Files.emplace(Key, std::move(Bytes)).first->second;
}

} // namespace Platform
