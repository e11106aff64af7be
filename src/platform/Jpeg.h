#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Platform {

struct TBitmap {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixels; // 0xFFRRGGBB, row after row
    // No pixel lets what lies under it through: a toolkit draws it without blending.
    bool Opaque() const;
};

// Decodes a JPEG image held in memory. A damaged image gives an empty bitmap and the
// reason in Error; a truncated one counts as damaged, although libjpeg would pad it.
TBitmap DecodeJpeg(std::span<const std::uint8_t> Bytes, std::string& Error);

// Reads a JPEG image as DecodeJpeg does, every byte of it, and finds the same damage, but
// decodes it at an eighth of its size, in a fraction of the time: for a toolkit that shows the
// image from its own bytes and needs only to know that it can, and how large the image is.
// Gives a bitmap of the image's size without pixels, or an empty one and the reason in Error.
TBitmap MeasureJpeg(std::span<const std::uint8_t> Bytes, std::string& Error);

} // namespace Platform
