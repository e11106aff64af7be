// Checks the pictures and icons under assets/ as the program loads them: each
// JPEG, and its raster at twice the size, decodes cleanly with libjpeg at its
// size as a three-component baseline image, and each ICO holds exactly the
// image sizes and colour depths the program asks for.

#include <gtest/gtest.h>

#include <algorithm>
#include <compare>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {

// A test's name for an asset: "clown@2x.jpg" is clown_2x.
std::string caseName(std::string file) {
    // The extension goes and '@' and '-' become '_', because GoogleTest takes only letters, digits
    // and underscores in a case name. Two files of one suite that differ only in extension would
    // get the same name, which GoogleTest refuses.
    file = file.substr(0, file.find('.'));
    std::replace_if(
        file.begin(), file.end(), [](char c) { return c == '@' || c == '-'; }, '_');
    return file;
}

std::string assetPath(const std::string& name) {
    return std::string(SMEKHOSKOP_ASSETS_DIR) + "/" + name;
}

// --- JPEG ------------------------------------------------------------------

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type it prints.
void PrintTo(const Rgb& c, std::ostream* os) {
    *os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

struct DecodedJpeg {
    std::string error; // empty when libjpeg read the whole file
    std::vector<std::string> warnings;
    // Stays zero, like the fields below, when decoding fails before it is filled in.
    int width = 0;
    int height = 0;
    int components = 0;
    bool progressive = false;
    bool arithmetic = false;
    int precision = 0;
    std::vector<unsigned char> pixels; // RGB, row by row

    Rgb at(int x, int y) const {
        // Unchecked: the caller makes sure that x and y lie inside the picture. In a 48 by 48
        // picture at(47, 47) starts at (47 * 48 + 47) * 3 = 6909, the last three of 6912 bytes.
        const auto i = static_cast<std::size_t>((y * width + x) * 3);
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
};

struct ErrorManager {
    // Has to be the first member: libjpeg hands back a pointer to this part, and the callbacks
    // cast it to the whole ErrorManager.
    jpeg_error_mgr base;
    std::jmp_buf jump;
    DecodedJpeg* out;
};

std::string messageOf(j_common_ptr cinfo) {
    char text[JMSG_LENGTH_MAX];
    cinfo->err->format_message(cinfo, text);
    return text;
}

// Fills `out` (kept outside this frame, so it survives the long jump).
void decodeJpeg(const std::string& path, DecodedJpeg& out) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        out.error = "cannot open " + path;
        return;
    }
    jpeg_decompress_struct cinfo;
    ErrorManager errors;
    // Fills in the default handlers, so it comes before the two replacements below, which it would
    // otherwise overwrite. It also precedes jpeg_create_decompress, which may already report an
    // error.
    cinfo.err = jpeg_std_error(&errors.base);
    errors.out = &out;
    // The default handler ends the process, and libjpeg does not allow this one to return, so it
    // stores the message and jumps back to the setjmp below.
    errors.base.error_exit = [](j_common_ptr c) {
        auto* e = reinterpret_cast<ErrorManager*>(c->err);
        e->out->error = messageOf(c);
        std::longjmp(e->jump, 1);
    };
    errors.base.emit_message = [](j_common_ptr c, int level) {
        // Negative levels are warnings about damaged data that libjpeg can decode past; the others
        // are trace messages and are dropped.
        if (level < 0)
            reinterpret_cast<ErrorManager*>(c->err)->out->warnings.push_back(messageOf(c));
    };
    // Returns 0 when first called and 1 when error_exit jumps here. The jump runs no destructors,
    // so between here and the end keep no local that needs one; `file` is still valid because it
    // is not changed after this call.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&cinfo);
        std::fclose(file);
        return;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, file);
    jpeg_read_header(&cinfo, TRUE);
    // The file's own component count, taken from the header: the output below has three for a
    // greyscale file too.
    out.components = cinfo.num_components;
    out.progressive = cinfo.progressive_mode;
    out.arithmetic = cinfo.arith_code;
    out.precision = cinfo.data_precision;
    // Set after jpeg_read_header, which picks a default, and before jpeg_start_decompress, which
    // fixes the output format. The stride below counts on three bytes a pixel.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    out.width = static_cast<int>(cinfo.output_width);
    out.height = static_cast<int>(cinfo.output_height);
    const auto stride = static_cast<std::size_t>(out.width) * 3;
    out.pixels.resize(stride * static_cast<std::size_t>(out.height));
    while (cinfo.output_scanline < cinfo.output_height) {
        // jpeg_read_scanlines moves output_scanline on, so the row's address is worked out anew on
        // each pass.
        JSAMPROW row = out.pixels.data() + stride * cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(file);
}

struct JpegCase {
    const char* file;
    int width;
    int height;
    // Empty when the corners are not to be compared.
    std::optional<Rgb> corners; // colour the picture must blend into
};

void PrintTo(const JpegCase& c, std::ostream* os) {
    *os << c.file;
}

class JpegAsset : public testing::TestWithParam<JpegCase> {};

TEST_P(JpegAsset, DecodesAsBaselineColourPictureOfItsSize) {
    const JpegCase& c = GetParam();
    DecodedJpeg jpeg;
    decodeJpeg(assetPath(c.file), jpeg);
    // Stops here on a failed decode, as the fields below would then be unset or incomplete.
    ASSERT_EQ(jpeg.error, "");
    EXPECT_EQ(jpeg.warnings, std::vector<std::string>{});
    EXPECT_EQ(jpeg.width, c.width);
    EXPECT_EQ(jpeg.height, c.height);
    EXPECT_EQ(jpeg.components, 3);
    EXPECT_FALSE(jpeg.progressive);
    EXPECT_FALSE(jpeg.arithmetic);
    EXPECT_EQ(jpeg.precision, 8);
    // The size checks above do not stop the test, so this keeps at() from reading outside a
    // picture of another size.
    if (c.corners && jpeg.width == c.width && jpeg.height == c.height) {
        const int right = c.width - 1, bottom = c.height - 1;
        // The match is exact, with no allowance for JPEG loss.
        EXPECT_EQ(jpeg.at(0, 0), *c.corners);
        EXPECT_EQ(jpeg.at(right, 0), *c.corners);
        EXPECT_EQ(jpeg.at(0, bottom), *c.corners);
        EXPECT_EQ(jpeg.at(right, bottom), *c.corners);
    }
}

// Each @2x row has to give double the numbers of its plain row, as 136 by 217 becomes 272 by 434;
// no test compares the two.
INSTANTIATE_TEST_SUITE_P(Pictures, JpegAsset,
                         testing::Values(JpegCase{"clown.jpg", 136, 217, {}},
                                         JpegCase{"scale.jpg", 252, 60, {}},
                                         JpegCase{"marker.jpg", 48, 48, Rgb{166, 202, 240}},
                                         JpegCase{"banner.jpg", 250, 41, {}},
                                         JpegCase{"clown@2x.jpg", 272, 434, {}},
                                         JpegCase{"scale@2x.jpg", 504, 120, {}},
                                         JpegCase{"marker@2x.jpg", 96, 96, Rgb{166, 202, 240}},
                                         JpegCase{"banner@2x.jpg", 500, 82, {}}),
                         [](const auto& info) { return caseName(info.param.file); });

// --- ICO -------------------------------------------------------------------

struct IconImage {
    int width;
    int height;
    int bitCount;
    // Orders by width, then height, then bitCount, as the members are declared. Sorting in
    // readIcon and the expected lists depend on that order.
    auto operator<=>(const IconImage&) const = default;
};

void PrintTo(const IconImage& i, std::ostream* os) {
    *os << i.width << "x" << i.height << "x" << i.bitCount;
}

// Reads a little-endian number of up to four bytes, starting from the highest: 00 01 gives 1, then
// 1 << 8 | 0 = 256. at() throws past the end of the data.
unsigned readLe(const std::vector<unsigned char>& data, std::size_t at, int bytes) {
    unsigned value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | data.at(at + static_cast<std::size_t>(i));
    return value;
}

// The images listed in an ICO file, each with the size and bit count of the
// bitmap it points at. Throws std::out_of_range when the file is cut short.
std::vector<IconImage> readIcon(const std::vector<unsigned char>& data) {
    EXPECT_EQ(readLe(data, 0, 2), 0u) << "reserved word";
    EXPECT_EQ(readLe(data, 2, 2), 1u) << "resource type (1 = icon)";
    const unsigned count = readLe(data, 4, 2);
    std::vector<IconImage> images;
    for (unsigned n = 0; n < count; ++n) {
        // A 6-byte header comes first, then 16 bytes for each image, so image 1 has its entry at
        // 22.
        const std::size_t entry = 6 + 16 * n;
        // One byte cannot hold 256, so the format writes it as 0.
        const int width = data.at(entry) ? data.at(entry) : 256;
        const int height = data.at(entry + 1) ? data.at(entry + 1) : 256;
        const unsigned size = readLe(data, entry + 8, 4);
        const unsigned offset = readLe(data, entry + 12, 4);
        // Widened before adding, so that with a 64-bit size_t the sum of two large values cannot
        // wrap round and pass.
        EXPECT_LE(std::size_t{offset} + size, data.size()) << "image " << n << " past the end";
        // The bitmap stores colour and mask rows, hence twice the height.
        EXPECT_EQ(readLe(data, offset, 4), 40u) << "BITMAPINFOHEADER size, image " << n;
        EXPECT_EQ(static_cast<int>(readLe(data, offset + 4, 4)), width);
        EXPECT_EQ(static_cast<int>(readLe(data, offset + 8, 4)), 2 * height);
        // The depth comes from the bitmap's header, not from the directory entry.
        images.push_back({width, height, static_cast<int>(readLe(data, offset + 14, 2))});
    }
    // The order of images in the file does not matter, but a repeated image stays in the list and
    // fails the comparison.
    std::sort(images.begin(), images.end());
    return images;
}

struct IcoCase {
    const char* file;
    std::vector<IconImage> images; // sorted
};

void PrintTo(const IcoCase& c, std::ostream* os) {
    *os << c.file;
}

class IcoAsset : public testing::TestWithParam<IcoCase> {};

TEST_P(IcoAsset, HoldsExactlyItsSizesAndDepths) {
    const IcoCase& c = GetParam();
    std::ifstream in(assetPath(c.file), std::ios::binary);
    ASSERT_TRUE(in) << "cannot open " << c.file;
    // istreambuf_iterator reads raw characters, so bytes that look like white space are kept.
    const std::vector<unsigned char> data{std::istreambuf_iterator<char>(in), {}};
    try {
        EXPECT_EQ(readIcon(data), c.images);
    } catch (const std::out_of_range&) {
        // Turns the exception from at() into a failure that names the file.
        FAIL() << c.file << " is cut short";
    }
}

// Keep each list in ascending order, since it is compared with readIcon's sorted result element by
// element.
INSTANTIATE_TEST_SUITE_P(Icons, IcoAsset,
                         testing::Values(IcoCase{"emblem.ico", {{16, 16, 4}}},
                                         IcoCase{"emblem@2x.ico", {{32, 32, 8}}},
                                         IcoCase{"smekhoskop.ico", {{32, 32, 8}, {48, 48, 8}}},
                                         IcoCase{"smekhoskop-windows.ico",
                                                 {{16, 16, 8},
                                                  {20, 20, 8},
                                                  {24, 24, 8},
                                                  {32, 32, 8},
                                                  {40, 40, 8},
                                                  {48, 48, 8},
                                                  {64, 64, 8}}}),
                         [](const auto& info) { return caseName(info.param.file); });

} // namespace
