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
};

// Decodes a JPEG image held in memory. A damaged image gives an empty bitmap and the
// reason in Error; a truncated one counts as damaged, although libjpeg would pad it.
TBitmap DecodeJpeg(std::span<const std::uint8_t> Bytes, std::string& Error);

} // namespace Platform
