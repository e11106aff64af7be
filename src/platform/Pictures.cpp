/*
 * Decodes the built-in pictures into bitmaps and picks which source of a picture to draw. Reading
 * and measuring share one path: the bytes are fetched by name, then taken as a JPEG if the name
 * ends in .jpg and as an icon file otherwise. An icon is read strictly, so one image that does not
 * fit the palette form rejects the whole file. Failures end in a warning on stderr rather than an
 * exception. The choice of scale and the naming of sources are separate helpers that read no
 * picture.
 */
#include "Pictures.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

namespace Platform {
namespace {

using TBytes = std::span<const std::uint8_t>;

// Reads Size bytes, at most 4, lowest byte first: the bytes 34 12 give 0x1234. The range is not
// checked here, so callers must first make sure that At + Size lies within Bytes.
std::uint32_t Little(TBytes Bytes, std::size_t At, int Size) {
    std::uint32_t Value = 0;
    for (int Byte = Size - 1; Byte >= 0; --Byte)
        Value = Value << 8 | Bytes[At + std::size_t(Byte)];
    return Value;
}

// One image of an icon file in the palette form: a bitmap of 1, 4 or 8 bits a pixel with its
// palette, bottom row first, then the 1-bit mask of the clear pixels. Nothing for anything
// else.
std::optional<TBitmap> PaletteImage(TBytes Bytes) {
    // The size is tested first because the other two tests read inside the 40-byte header; a
    // nonzero value at 16 means compressed pixels.
    if (Bytes.size() < 40 || Little(Bytes, 0, 4) != 40 || Little(Bytes, 16, 4) != 0)
        return std::nullopt;
    const int Width = int(Little(Bytes, 4, 4));
    const int Height = int(Little(Bytes, 8, 4)) / 2; // the bitmap and the mask
    const int Bits = int(Little(Bytes, 14, 2));
    // A size too large for an int comes out negative and is refused here too, before it reaches
    // the arithmetic below.
    if (Width < 1 || Width > 256 || Height < 1 || Height > 256 ||
        (Bits != 1 && Bits != 4 && Bits != 8))
        return std::nullopt;
    // A count of 0 stands for the full palette, 16 colours at 4 bits.
    const std::size_t Colours = Little(Bytes, 32, 4) ? Little(Bytes, 32, 4) : 1u << Bits;
    // Rows are padded to whole 4-byte units: 20 pixels at 4 bits are 80 bits, which take 12 bytes.
    const std::size_t Stride = (std::size_t(Width) * Bits + 31) / 32 * 4;
    const std::size_t MaskStride = (std::size_t(Width) + 31) / 32 * 4;
    const std::size_t PixelsAt = 40 + 4 * Colours;
    const std::size_t MaskAt = PixelsAt + Stride * Height;
    // This one check covers every pixel and mask read in the loops below.
    if (Colours > (1u << Bits) || Bytes.size() < MaskAt + MaskStride * Height)
        return std::nullopt;
    TBitmap Image{Width, Height, std::vector<std::uint32_t>(std::size_t(Width) * Height)};
    for (int Y = 0; Y < Height; ++Y) {
        const std::size_t Row = PixelsAt + Stride * std::size_t(Height - 1 - Y);
        const std::size_t Mask = MaskAt + MaskStride * std::size_t(Height - 1 - Y);
        for (int X = 0; X < Width; ++X) {
            // The leftmost pixel sits in the highest bits of its byte: at 4 bits, pixel 0 is
            // shifted by 4 and pixel 1 by 0.
            const int Shift = 8 - Bits - X * Bits % 8;
            const std::size_t Index =
                Bytes[Row + std::size_t(X * Bits / 8)] >> Shift & ((1 << Bits) - 1);
            // The palette may be shorter than the bits allow, and an index past its end would read
            // pixel data as a colour.
            if (Index >= Colours)
                return std::nullopt;
            const std::size_t Entry = 40 + 4 * Index; // blue, green, red, unused
            const bool Clear = Bytes[Mask + std::size_t(X / 8)] >> (7 - X % 8) & 1;
            Image.Pixels[std::size_t(Y) * Width + X] =
                Clear ? 0
                      : 0xFF000000u | std::uint32_t(Bytes[Entry + 2]) << 16 |
                            std::uint32_t(Bytes[Entry + 1]) << 8 | Bytes[Entry];
        }
    }
    return Image;
}

} // namespace

std::vector<TBitmap> ReadIcon(TBytes Bytes) {
    // The directory: 0, 1 for an icon, the number of images, then 16 bytes an image with the
    // size of its data at 8 and where it starts at 12.
    if (Bytes.size() < 6 || Little(Bytes, 0, 2) != 0 || Little(Bytes, 2, 2) != 1)
        return {};
    const std::size_t Count = Little(Bytes, 4, 2);
    std::vector<TBitmap> Images;
    for (std::size_t Index = 0; Index < Count; ++Index) {
        const std::size_t Entry = 6 + 16 * Index;
        if (Bytes.size() < Entry + 16)
            return {};
        const std::size_t Size = Little(Bytes, Entry + 8, 4);
        const std::size_t At = Little(Bytes, Entry + 12, 4);
        // At is compared first so that the subtraction cannot wrap round, as adding At and Size
        // could.
        if (At > Bytes.size() || Size > Bytes.size() - At)
            return {};
        std::optional<TBitmap> Image = PaletteImage(Bytes.subspan(At, Size));
        if (!Image)
            return {};
        Images.push_back(std::move(*Image));
    }
    return Images;
}

namespace {

TBitmap Read(std::string_view Name, bool Pixels) {
    const TBytes Bytes = ResourceBytes(Name);
    std::string Error;
    TBitmap Picture;
    if (Bytes.empty()) {
        Error = "it is not built into the program";
    } else if (Name.ends_with(".jpg")) {
        Picture = Pixels ? DecodeJpeg(Bytes, Error) : MeasureJpeg(Bytes, Error);
    } else if (std::vector<TBitmap> Images = ReadIcon(Bytes); !Images.empty()) {
        // Picture starts out as 0 x 0, so the first image replaces it; of two images with equal
        // areas the earlier one stays.
        for (TBitmap& Image : Images)
            if (Image.Width * Image.Height > Picture.Width * Picture.Height)
                Picture = std::move(Image);
    } else {
        Error = "it is neither a JPEG image nor an icon of palette images";
    }
    if (!Error.empty())
        std::fprintf(stderr, PROGRAM_ID ": the picture %.*s cannot be shown: %s\n",
                     int(Name.size()), Name.data(), Error.c_str());
    if (!Pixels)
        Picture.Pixels.clear();
    return Picture;
}

} // namespace

TBitmap ReadPicture(std::string_view Name) {
    return Read(Name, true);
}

TBitmap MeasurePicture(std::string_view Name) {
    return Read(Name, false);
}

// With 1 and 2 available, 1.5 gives 2, and so does 3, as nothing reaches it. VectorScale is
// infinite, so it satisfies any Wanted but loses to a finite scale that suffices. An empty list
// gives 0.
double SourceScale(double Wanted, std::span<const double> Available) {
    std::optional<double> Smallest;
    double Largest = 0;
    for (const double Scale : Available) {
        if (Scale >= Wanted && (!Smallest || Scale < *Smallest))
            Smallest = Scale;
        Largest = std::max(Largest, Scale);
    }
    return Smallest.value_or(Largest);
}

std::string SourceName(std::string_view Picture, double Scale) {
    const std::string_view Stem = Picture.substr(0, Picture.rfind('.'));
    if (Scale == VectorScale)
        return std::string(Stem) + ".svg";
    if (Scale == 1)
        return std::string(Picture);
    char Suffix[16];
    std::snprintf(Suffix, sizeof Suffix, "@%gx", Scale);
    return std::string(Stem) + Suffix + std::string(Picture.substr(Stem.size()));
}

} // namespace Platform
