#pragma once

// The files built into a program that has no resources of its own system (the browser
// build): cmake/Web.cmake's smekhoskop_resources() generates the table for each program.

#include <cstdint>
#include <span>
#include <string_view>

namespace Platform {

struct TResource {
    std::string_view Name; // the file's name, as the window definitions give it: "clown.jpg"
    std::span<const std::uint8_t> Bytes;
};

// Every file built into this program.
std::span<const TResource> Resources();

// The bytes of the file of that name; none when it is not built in.
std::span<const std::uint8_t> ResourceBytes(std::string_view Name);

} // namespace Platform
