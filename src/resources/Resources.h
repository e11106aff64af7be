#pragma once

// The files built into a program that has no resources of its own system (the browser
// build's test programs): cmake/Web.cmake's smekhoskop_embedded_files() generates the table for
// each program. A page's program reads its files from its page (PageResources.cpp).

#include "platform/Pictures.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace Platform {

struct TResource {
    std::string_view Name; // the file's name, as the window definitions give it: "clown.jpg"
    std::span<const std::uint8_t> Bytes;
};

// Every file built into this program; ResourceBytes (platform/Pictures.h) finds one by name.
std::span<const TResource> Resources();

} // namespace Platform
