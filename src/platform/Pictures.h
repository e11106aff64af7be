#pragma once

// The pictures built into the program, read the same way on every toolkit: JPEG images, and
// icon files of palette images as the program's icons are.

#include "Jpeg.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace Platform {

// The bytes of a picture built into the program; empty when there is none. Each toolkit
// supplies them from where it builds its resources in.
std::span<const std::uint8_t> ResourceBytes(std::string_view Name);

// Every image of an icon file made of palette images, as 0xAARRGGBB with the clear pixels 0;
// none when it holds anything else.
std::vector<TBitmap> ReadIcon(std::span<const std::uint8_t> Bytes);

// A picture built into the program, decoded: a JPEG, or the largest image of an icon file.
// An empty one, after a warning on stderr that names it, when it cannot be; each toolkit
// reads each picture once.
TBitmap ReadPicture(std::string_view Name);

// A picture built into the program read as ReadPicture reads it, with the same warning, for a
// toolkit that shows it from its own bytes: a bitmap of its size without pixels (a JPEG is read
// through, but decoded at an eighth of its size), or an empty one when it cannot be shown.
TBitmap MeasurePicture(std::string_view Name);

} // namespace Platform
