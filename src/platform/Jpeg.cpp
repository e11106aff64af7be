/*
 * Turns JPEG bytes in memory into 32-bit pixels with libjpeg, or decodes them small just to check
 * the data and learn the dimensions. Both public calls go through Read, which hands the bytes to
 * Decode and copies the result into a TBitmap. A fatal libjpeg error jumps back to the setjmp in
 * Decode, while warnings are only counted and fail the decode at its end. Either way the reason
 * reaches the caller through Manager.Message.
 */
#include "Jpeg.h"

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

static_assert(std::endian::native == std::endian::little,
              "BGRA output is read as 0xAARRGGBB words on little-endian machines");

namespace Platform {
namespace {

// Public must stay the first member: the callbacks get libjpeg's pointer to it and cast that back
// to the whole struct.
struct TErrorManager {
    jpeg_error_mgr Public;
    std::jmp_buf Return;
    char Message[JMSG_LENGTH_MAX];
};

// libjpeg expects error_exit not to return, so the text is saved before the jump leaves its stack
// frames.
[[noreturn]] void ExitWithError(j_common_ptr Info) {
    auto* Manager = reinterpret_cast<TErrorManager*>(Info->err);
    Manager->Public.format_message(Info, Manager->Message);
    std::longjmp(Manager->Return, 1);
}

// Keeps the first warning's text: libjpeg only warns about a truncated image.
void KeepWarning(j_common_ptr Info, int Level) {
    auto* Manager = reinterpret_cast<TErrorManager*>(Info->err);
    // Levels below 0 are warnings; the others are trace messages and are dropped. Later warnings
    // raise the count but leave the text alone.
    if (Level < 0 && Manager->Public.num_warnings++ == 0)
        Manager->Public.format_message(Info, Manager->Message);
}

struct TDecoded {
    unsigned Width;
    unsigned Height;
    unsigned char* Pixels; // malloc'd, 4 bytes a pixel
};

// Plain C data only between setjmp and longjmp. Returns false with Manager.Message set. At
// Scale 8 the pixels come at an eighth of the image's size; Out has the image's own size.
bool Decode(const unsigned char* Bytes, unsigned long Size, unsigned Scale, TErrorManager& Manager,
            TDecoded& Out) {
    jpeg_decompress_struct Info;
    Info.err = jpeg_std_error(&Manager.Public);
    Manager.Public.error_exit = ExitWithError;
    Manager.Public.emit_message = KeepWarning;
    Manager.Message[0] = '\0';
    // Cleared before setjmp, so that the error path can free it even when the failure comes before
    // malloc.
    Out.Pixels = nullptr;
    if (setjmp(Manager.Return)) {
        jpeg_destroy_decompress(&Info);
        std::free(Out.Pixels);
        Out.Pixels = nullptr;
        return false;
    }
    jpeg_create_decompress(&Info);
    jpeg_mem_src(&Info, Bytes, Size);
    jpeg_read_header(&Info, TRUE);
    Info.out_color_space = JCS_EXT_BGRA;
    Info.scale_num = 1;
    Info.scale_denom = Scale;
    jpeg_start_decompress(&Info);
    Out.Width = Info.image_width;
    Out.Height = Info.image_height;
    // The buffer follows the scaled size, not Out's: at Scale 8 a 1000 by 600 image comes out as
    // 125 by 75, so 500 bytes a row and 37500 in all.
    const std::size_t Stride = std::size_t{Info.output_width} * 4;
    Out.Pixels = static_cast<unsigned char*>(std::malloc(Stride * Info.output_height));
    if (!Out.Pixels) {
        std::snprintf(Manager.Message, sizeof Manager.Message, "out of memory");
        jpeg_destroy_decompress(&Info);
        return false;
    }
    while (Info.output_scanline < Info.output_height) {
        JSAMPROW Row = Out.Pixels + Stride * Info.output_scanline;
        jpeg_read_scanlines(&Info, &Row, 1);
    }
    jpeg_finish_decompress(&Info);
    jpeg_destroy_decompress(&Info);
    if (Manager.Public.num_warnings > 0) {
        std::free(Out.Pixels);
        Out.Pixels = nullptr;
        return false;
    }
    return true;
}

} // namespace

namespace {

TBitmap Read(std::span<const std::uint8_t> Bytes, unsigned Scale, std::string& Error) {
    TErrorManager Manager{};
    TDecoded Decoded{};
    if (Bytes.empty()) {
        Error = "no data";
        return {};
    }
    if (!Decode(Bytes.data(), Bytes.size(), Scale, Manager, Decoded)) {
        Error = Manager.Message;
        return {};
    }
    TBitmap Bitmap{static_cast<int>(Decoded.Width), static_cast<int>(Decoded.Height), {}};
    if (Scale == 1) {
        Bitmap.Pixels.resize(std::size_t{Decoded.Width} * Decoded.Height);
        // Only at Scale 1 do the decoded rows match Width by Height, and they have no padding, so
        // one copy takes them all.
        std::memcpy(Bitmap.Pixels.data(), Decoded.Pixels, Bitmap.Pixels.size() * 4);
    }
    std::free(Decoded.Pixels);
    Error.clear();
    return Bitmap;
}

} // namespace

// Also true for a bitmap without pixels.
bool TBitmap::Opaque() const {
    return std::all_of(Pixels.begin(), Pixels.end(),
                       [](std::uint32_t Pixel) { return Pixel >> 24 == 0xFF; });
}

TBitmap DecodeJpeg(std::span<const std::uint8_t> Bytes, std::string& Error) {
    return Read(Bytes, 1, Error);
}

TBitmap MeasureJpeg(std::span<const std::uint8_t> Bytes, std::string& Error) {
    return Read(Bytes, 8, Error);
}

} // namespace Platform
