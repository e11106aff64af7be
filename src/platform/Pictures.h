#pragma once

// The pictures built into the program, read the same way on every toolkit: JPEG images, and
// icon files of palette images as the program's icons are.

#include "Jpeg.h"

#include <cstdint>
#include <limits>
#include <span>
#include <string>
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

// How sharp a picture's sources are: how many of their pixels stand for one pixel of the
// picture at 96 dpi. Every picture is built in at 1, as its JPEG or its icon file; a toolkit
// may carry rasters made at higher scales, or the picture's vector drawing, which is sharp at
// every scale.
inline constexpr double VectorScale = std::numeric_limits<double>::infinity();

// Of the scales a picture's sources come in (Available, 1 among them), the one to draw it from
// where Wanted pixels stand for one of the picture's: the smallest that has at least that many,
// or the largest when none has; a toolkit scales it down to fit. A screen of 96 dpi or less
// takes the picture at 1, so a source that only a denser screen needs is not even decoded
// there. The same choice picks the image of an icon file for a size it is shown at, Wanted and
// Available then in pixels.
double SourceScale(double Wanted, std::span<const double> Available);

// The name under which a picture's source at Scale is built in: "clown.jpg" itself at 1,
// "clown@2x.jpg" for a raster made at 2, "clown.svg" for its vector drawing.
std::string SourceName(std::string_view Picture, double Scale);

} // namespace Platform
