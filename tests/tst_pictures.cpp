// Decoding the pictures built into the program, which of its sources a picture is drawn from
// at each scale, and what a window shows when a picture is damaged.

#include "Program.h"
#include "platform/Jpeg.h"
#include "platform/Pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <jpeglib.h>

using namespace Platform;

namespace {

// A Width x Height JPEG of one colour, made with libjpeg's own encoder.
std::vector<std::uint8_t> EncodeJpeg(int Width, int Height, TColor Color) {
    jpeg_compress_struct Encoder{};
    // The error manager has to be in place before jpeg_create_compress, which already reports
    // through it. The standard one ends the process on a fatal error.
    jpeg_error_mgr Errors{};
    Encoder.err = jpeg_std_error(&Errors);
    jpeg_create_compress(&Encoder);
    // A null buffer of size zero makes jpeg_mem_dest allocate the memory itself and enlarge it as
    // needed; this function then owns it.
    unsigned char* Buffer = nullptr;
    unsigned long Size = 0;
    jpeg_mem_dest(&Encoder, &Buffer, &Size);
    Encoder.image_width = JDIMENSION(Width);
    Encoder.image_height = JDIMENSION(Height);
    Encoder.input_components = 3;
    Encoder.in_color_space = JCS_RGB;
    // Needs in_color_space to be set already, since the defaults are derived from it. Quality
    // comes after, or the defaults would replace it.
    jpeg_set_defaults(&Encoder);
    // The best quality keeps the colour close enough for the tolerance of 2 that the decoding test
    // allows.
    jpeg_set_quality(&Encoder, 100, TRUE);
    jpeg_start_compress(&Encoder, TRUE);
    // Holds one row of pixels, three bytes each, and serves for every row because the picture has
    // a single colour.
    std::vector<JSAMPLE> Row;
    for (int X = 0; X < Width; ++X)
        Row.insert(Row.end(), {Color.Red, Color.Green, Color.Blue});
    // jpeg_write_scanlines advances next_scanline, which is what ends the loop.
    while (Encoder.next_scanline < Encoder.image_height) {
        JSAMPROW Rows[] = {Row.data()};
        jpeg_write_scanlines(&Encoder, Rows, 1);
    }
    // Writes out what is left and sets Buffer and Size to their final values, so neither may be
    // read before this.
    jpeg_finish_compress(&Encoder);
    jpeg_destroy_compress(&Encoder);
    std::vector<std::uint8_t> Bytes(Buffer, Buffer + Size);
    // jpeg_destroy_compress does not release the output buffer. It came from malloc, so it goes
    // back with free, after the copy above.
    std::free(Buffer);
    return Bytes;
}

int Distance(std::uint8_t A, std::uint8_t B) {
    return std::abs(int(A) - int(B));
}

// Neither 37 nor 21 is a multiple of 8, the side of a JPEG block, so the decoder also has to drop
// the padding at the right and bottom edges.
TEST(DecodeJpeg, GivesThePictureAtItsSizeInItsColour) {
    const TColor Orange{250, 160, 40};
    std::string Error;
    const TBitmap Bitmap = DecodeJpeg(EncodeJpeg(37, 21, Orange), Error);
    EXPECT_EQ(Error, "");
    ASSERT_EQ(Bitmap.Width, 37);
    ASSERT_EQ(Bitmap.Height, 21);
    // Has to hold before front and back are read below, which need a picture that is not empty.
    ASSERT_EQ(Bitmap.Pixels.size(), 37u * 21u);
    // A pixel holds alpha, red, green and blue from the top byte down: exact Orange would be
    // 0xFFFAA028. Each cast keeps the lowest byte after the shift. The colours may be off by 2, as
    // JPEG is lossy; alpha may not.
    for (std::uint32_t Pixel : {Bitmap.Pixels.front(), Bitmap.Pixels.back()}) {
        EXPECT_EQ(Pixel >> 24, 0xFFu);
        EXPECT_LE(Distance(std::uint8_t(Pixel >> 16), Orange.Red), 2);
        EXPECT_LE(Distance(std::uint8_t(Pixel >> 8), Orange.Green), 2);
        EXPECT_LE(Distance(std::uint8_t(Pixel), Orange.Blue), 2);
    }
}

TEST(MeasureJpeg, GivesThePicturesOwnSizeWithoutItsPixels) {
    // Starts with text in it, so that the test also shows a success clearing an old error.
    std::string Error = "not cleared";
    const TBitmap Bitmap = MeasureJpeg(EncodeJpeg(37, 21, {250, 160, 40}), Error);
    EXPECT_EQ(Error, "");
    EXPECT_EQ(Bitmap.Width, 37);
    EXPECT_EQ(Bitmap.Height, 21);
    EXPECT_TRUE(Bitmap.Pixels.empty());
}

// Case becomes part of the test's name, so it may hold only letters, digits and underscores.
// Reason is compared in full, not searched for.
struct TDamage {
    std::string Case;
    std::vector<std::uint8_t> Bytes;
    std::string Reason;
};

class DamagedJpeg : public testing::TestWithParam<TDamage> {};

// Decoded or only measured, a damaged picture is found out alike.
TEST_P(DamagedJpeg, GivesAnEmptyPictureAndTheReason) {
    // Both functions have the same signature, so one loop runs them on the same bytes, each with a
    // fresh Error.
    for (auto Read : {&DecodeJpeg, &MeasureJpeg}) {
        std::string Error;
        const TBitmap Bitmap = Read(GetParam().Bytes, Error);
        EXPECT_EQ(Error, GetParam().Reason) << (Read == &DecodeJpeg ? "decoded" : "measured");
        EXPECT_EQ(Bitmap.Width, 0);
        EXPECT_TRUE(Bitmap.Pixels.empty());
    }
}

std::vector<std::uint8_t> FirstBytes(std::size_t Count) {
    std::vector<std::uint8_t> Bytes = EncodeJpeg(64, 64, {10, 200, 30});
    // The minimum keeps resize from lengthening a short file with zeros, which would be a
    // different kind of damage.
    Bytes.resize(std::min(Count, Bytes.size()));
    return Bytes;
}

// A picture cut off halfway through its image data: after the scan's header (the marker
// FF DA and a big-endian length that counts itself), before the end marker FF D9.
std::vector<std::uint8_t> CutInItsScan() {
    std::vector<std::uint8_t> Bytes = EncodeJpeg(64, 64, {10, 200, 30});
    const std::uint8_t Scan[] = {0xFF, 0xDA};
    const std::size_t At = std::size_t(
        std::search(Bytes.begin(), Bytes.end(), std::begin(Scan), std::end(Scan)) - Bytes.begin());
    // The length is stored in the two bytes after the marker and includes them, so the data starts
    // at At + 2 + length. With the bytes 00 0C the length is 12 and the data starts at At + 14.
    const std::size_t Data = At + 2 + std::size_t(Bytes[At + 2] << 8 | Bytes[At + 3]);
    // The last two bytes are the end marker, so they are left out before halving: of 100 bytes of
    // image data, the first 50 stay.
    Bytes.resize(Data + (Bytes.size() - 2 - Data) / 2);
    return Bytes;
}

// Each damage is found where it lies: the header cut off before the image data is a broken
// file, the image data cut off is the warning that libjpeg gives for a truncated picture.
INSTANTIATE_TEST_SUITE_P(Fixtures, DamagedJpeg,
                         testing::Values(TDamage{"Empty", {}, "no data"},
                                         TDamage{"NotAJpeg",
                                                 {'G', 'I', 'F', '8', '9', 'a', 1, 2},
                                                 "Not a JPEG file: starts with 0x47 0x49"},
                                         TDamage{"HeaderOnly", FirstBytes(200),
                                                 "Invalid JPEG file structure: missing SOS marker"},
                                         TDamage{"Truncated", CutInItsScan(),
                                                 "Premature end of JPEG file"}),
                         [](const auto& Info) { return Info.param.Case; });

struct TSourceCase {
    const char* Case;
    double Wanted;
    std::vector<double> Available;
    double Chosen;
};

class ChosenSource : public testing::TestWithParam<TSourceCase> {};

// The result is compared exactly, so SourceScale has to return one of the available values as it
// stands, not a rounded or computed one.
TEST_P(ChosenSource, IsTheSmallestWithEnoughPixelsElseTheLargest) {
    EXPECT_EQ(SourceScale(GetParam().Wanted, GetParam().Available), GetParam().Chosen);
}

// Wanted 1.25 from 1, 2 and 3 gives 2, because 1 has too few pixels; wanted 4 gives 3, the largest
// there is. The order of the list does not matter. VectorScale is chosen only where no raster
// source is large enough. The same rule picks icon images by their size in pixels: 20 gives 32.
INSTANTIATE_TEST_SUITE_P(
    Screens, ChosenSource,
    testing::Values(TSourceCase{"At96Dpi", 1, {1, 2, 3}, 1},
                    TSourceCase{"ShrunkInAColumn", 0.8, {1, VectorScale}, 1},
                    TSourceCase{"VectorAt96Dpi", 1, {VectorScale, 1}, 1},
                    TSourceCase{"At120Dpi", 1.25, {1, 2, 3}, 2},
                    TSourceCase{"At192Dpi", 2, {3, 2, 1}, 2},
                    TSourceCase{"Between", 2.5, {1, 2, 3}, 3},
                    TSourceCase{"AboveTheLargest", 4, {1, 2, 3}, 3},
                    TSourceCase{"VectorAbove1", 1.25, {1, VectorScale}, VectorScale},
                    TSourceCase{"RasterBeforeVector", 2, {1, 2, VectorScale}, 2},
                    TSourceCase{"OnlyTheJpeg", 3, {1}, 1},
                    TSourceCase{"IconImageInPixels", 20, {16, 32, 48}, 32},
                    TSourceCase{"IconTooSmall", 64, {16, 32, 48}, 48}),
    [](const auto& Info) { return std::string(Info.param.Case); });

// Scale 1 is the plain name, other raster scales go before the extension, and the vector source
// changes the extension to svg. Whole scales are written without decimals, while 1.5 keeps its
// own.
TEST(SourceName, NamesEachSourceAfterThePicture) {
    EXPECT_EQ(SourceName("clown.jpg", 1), "clown.jpg");
    EXPECT_EQ(SourceName("clown.jpg", 2), "clown@2x.jpg");
    EXPECT_EQ(SourceName("scale.jpg", 3), "scale@3x.jpg");
    EXPECT_EQ(SourceName("emblem.ico", VectorScale), "emblem.svg");
    EXPECT_EQ(SourceName("marker.jpg", 1.5), "marker@1.5x.jpg");
}

TEST(Pictures, EveryWindowShowsItsPictures) {
    TProgram Program;
    // Built after Program, because the array copies the global window pointers, which have to
    // point at the created windows by then.
    const std::pair<TForm*, std::vector<const char*>> Windows[] = {
        {Form1, {"Image1"}},
        {Form10, {"Image1"}},
        {Form11, {"Image1", "Image2", "Image3", "Image4", "Image5", "Image6"}},
        {AboutBox, {"Image1", "Image2"}}};
    for (const auto& [Form, Images] : Windows)
        for (const char* Image : Images)
            EXPECT_TRUE(dynamic_cast<TImage&>(*Form->FindControl(Image)).HasPicture())
                << Form->Name() << "." << Image;
}

// A window showing a picture that cannot be decoded.
class TDamagedPicture : public TForm {
public:
    // Static, because Definition takes no arguments: the test sets it before creating a window,
    // and the definition reads it from here.
    static inline std::string Picture;
    static const TFormDef& Definition() {
        static TFormDef Form;
        // Assigned afresh on every call, not just when the static is initialised; otherwise every
        // parameter after the first would get the first one's picture. The returned reference
        // stays valid because Form is static.
        Form = {.ClassName = "TDamagedPicture",
                .Controls = {{.Name = "Image1",
                              .Kind = TControlKind::Image,
                              .Width = 50,
                              .Height = 50,
                              .Picture = Picture}}};
        return Form;
    }
};

class DamagedPicture : public testing::TestWithParam<std::string> {};

TEST_P(DamagedPicture, WarnsOnceByNameAndShowsNothing) {
    // Created before the capture starts, so that nothing it may print while starting up is counted
    // among the warnings.
    TProgram Program;
    TDamagedPicture::Picture = GetParam();
    testing::internal::CaptureStderr();
    TDamagedPicture* First = nullptr;
    TDamagedPicture* Second = nullptr;
    Program.Application.CreateForm(First);
    Program.Application.CreateForm(Second);
    // Each window may decode its picture when made or when the picture is first needed.
    const bool FirstHasPicture = dynamic_cast<TImage&>(*First->FindControl("Image1")).HasPicture();
    const bool SecondHasPicture =
        dynamic_cast<TImage&>(*Second->FindControl("Image1")).HasPicture();
    // Read only after both windows have been asked for their pictures, so that a warning given
    // late is still captured.
    const std::string Warnings = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(FirstHasPicture);
    EXPECT_FALSE(SecondHasPicture);
    // Ends before the reason, which may differ from one damaged picture to another.
    const std::string Expected = "smekhoskop: the picture " + GetParam() + " cannot be shown: ";
    const std::size_t At = Warnings.find(Expected);
    EXPECT_NE(At, std::string::npos) << Warnings;
    // Looks for a second warning just past the start of the first, so two windows with the same
    // picture must share one. If there was none, At + 1 wraps round to 0 and the search finds
    // nothing again, leaving the failure to the check above.
    EXPECT_EQ(Warnings.find(Expected, At + 1), std::string::npos) << Warnings;
}

INSTANTIATE_TEST_SUITE_P(BuiltIn, DamagedPicture,
                         testing::Values("truncated.jpg", "not-a-picture.jpg", "missing.jpg"),
                         [](const auto& Info) {
                             // Test names cannot contain dots or hyphens. Cutting at the dot is
                             // enough for truncated.jpg, which becomes truncated; not-a-picture
                             // needs a name of its own.
                             std::string Name = Info.param;
                             return Name.substr(0, Name.find('.')) == "not-a-picture"
                                        ? std::string("NotAPicture")
                                        : Name.substr(0, Name.find('.'));
                         });

} // namespace
