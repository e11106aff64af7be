// The pictures built into the browser build, found by name and decoded by our libjpeg
// decoder compiled to WebAssembly: the same pictures as on the desktop, and the same reasons
// for the damaged ones.

#include "platform/Jpeg.h"
#include "resources/Resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using namespace Platform;

namespace {

struct TPixel {
    int X;
    int Y;
    std::uint32_t Colour; // 0xFFRRGGBB, as the desktop build decodes it
};

struct TPicture {
    std::string Name;
    int Width;
    int Height;
    std::vector<TPixel> Pixels;
};

// Names the case in the test's name, for gtest_discover_tests.
void PrintTo(const TPicture& Picture, std::ostream* Stream) {
    *Stream << Picture.Name;
}

int Distance(std::uint32_t A, std::uint32_t B, int Shift) {
    return std::abs(int(A >> Shift & 0xFF) - int(B >> Shift & 0xFF));
}

class ProgramPicture : public testing::TestWithParam<TPicture> {};

TEST_P(ProgramPicture, DecodesAtItsSizeInTheColoursOfTheDesktopBuild) {
    const TPicture& Picture = GetParam();
    std::string Error;
    const TBitmap Bitmap = DecodeJpeg(ResourceBytes(Picture.Name), Error);
    EXPECT_EQ(Error, "");
    ASSERT_EQ(Bitmap.Width, Picture.Width);
    ASSERT_EQ(Bitmap.Height, Picture.Height);
    ASSERT_EQ(Bitmap.Pixels.size(), std::size_t(Picture.Width) * std::size_t(Picture.Height));
    for (const TPixel& Expected : Picture.Pixels) {
        const std::uint32_t Pixel =
            Bitmap.Pixels[std::size_t(Expected.Y * Bitmap.Width + Expected.X)];
        SCOPED_TRACE(testing::Message()
                     << "at " << Expected.X << ", " << Expected.Y << ": " << std::hex << Pixel);
        EXPECT_EQ(Pixel >> 24, 0xFFu);
        for (int Shift : {16, 8, 0})
            EXPECT_LE(Distance(Pixel, Expected.Colour, Shift), 2);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Assets, ProgramPicture,
    testing::Values(TPicture{"banner.jpg", 250, 41, {{0, 0, 0xFFF3C239}}},
                    TPicture{"clown.jpg", 136, 217, {{0, 0, 0xFF3F7FD9}}},
                    TPicture{"marker.jpg", 48, 48, {{0, 0, 0xFFA6CAF0}, {24, 24, 0xFF25A63A}}},
                    TPicture{"scale.jpg",
                             252,
                             60,
                             {{0, 0, 0xFFFFF39F}, {126, 30, 0xFFFF9528}, {251, 59, 0xFFE63B2A}}}),
    [](const auto& Info) { return Info.param.Name.substr(0, Info.param.Name.find('.')); });

TEST(Resources, HoldTheProgramsIconsAsIconFiles) {
    for (const char* Name : {"emblem.ico", "smekhoskop.ico"}) {
        const std::span<const std::uint8_t> Bytes = ResourceBytes(Name);
        ASSERT_GE(Bytes.size(), 6u) << Name;
        EXPECT_EQ(Bytes[2], 1) << Name << " is not an icon file";
        EXPECT_GE(Bytes[4], 1) << Name << " holds no image";
    }
}

TEST(Resources, GiveNothingForANameNotBuiltIn) {
    EXPECT_TRUE(ResourceBytes("missing.jpg").empty());
    EXPECT_TRUE(ResourceBytes("").empty());
}

// The decoder gives up on a picture that libjpeg would pad, and a file that is no JPEG at all
// unwinds from deep inside libjpeg: setjmp and longjmp in WebAssembly.
TEST(DamagedJpeg, GivesAnEmptyPictureAndTheReason) {
    const std::pair<const char*, const char*> Damaged[] = {
        {"truncated.jpg", "Premature end of JPEG file"},
        {"not-a-picture.jpg", "Not a JPEG file: starts with 0x54 0x68"},
    };
    for (const auto& [Name, Reason] : Damaged) {
        std::string Error;
        const TBitmap Bitmap = DecodeJpeg(ResourceBytes(Name), Error);
        EXPECT_EQ(Error, Reason) << Name;
        EXPECT_EQ(Bitmap.Width, 0) << Name;
        EXPECT_TRUE(Bitmap.Pixels.empty()) << Name;
    }
}

// The runner hands the program the variables it passes on, in UTF-8.
TEST(BrowserRun, HandsOnTheEnvironment) {
    const char* Greeting = std::getenv("SMEKHOSKOP_GREETING");
    ASSERT_NE(Greeting, nullptr);
    EXPECT_EQ(std::string(Greeting), "Смехоскоп");
}

} // namespace
