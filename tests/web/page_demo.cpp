// A small program for the page: it replaces the loading text with lines in each of the page's
// fonts and one of the program's pictures, decoded by our libjpeg decoder onto a canvas.

#include "platform/Jpeg.h"
#include "resources/Resources.h"

#include <emscripten/val.h>

#include <string>
#include <utility>
#include <vector>

using emscripten::val;

namespace {

val Element(const std::string& Tag, const std::string& Text, const std::string& Style) {
    val Made = val::global("document").call<val>("createElement", Tag);
    Made.set("textContent", Text);
    Made["style"].set("cssText", Style);
    return Made;
}

val PictureCanvas(const std::string& Name) {
    std::string Error;
    const Platform::TBitmap Bitmap = Platform::DecodeJpeg(Platform::ResourceBytes(Name), Error);
    if (!Error.empty())
        return Element("p", Name + ": " + Error, "color: red");
    // Our pixels are 0xFFRRGGBB words; a canvas takes red, green, blue and alpha bytes.
    std::vector<std::uint8_t> Bytes;
    Bytes.reserve(Bitmap.Pixels.size() * 4);
    for (std::uint32_t Pixel : Bitmap.Pixels)
        Bytes.insert(Bytes.end(), {std::uint8_t(Pixel >> 16), std::uint8_t(Pixel >> 8),
                                   std::uint8_t(Pixel), std::uint8_t(Pixel >> 24)});
    val Canvas = Element("canvas", "", "display: block");
    Canvas.set("width", Bitmap.Width);
    Canvas.set("height", Bitmap.Height);
    val Pixels = val::global("Uint8ClampedArray")
                     .new_(emscripten::typed_memory_view(Bytes.size(), Bytes.data()));
    val Image = val::global("ImageData").new_(Pixels, Bitmap.Width, Bitmap.Height);
    Canvas.call<val>("getContext", std::string("2d")).call<void>("putImageData", Image, 0, 0);
    return Canvas;
}

} // namespace

int main() {
    val Document = val::global("document");
    Document.call<val>("getElementById", std::string("loading")).call<void>("remove");
    val Body = Document["body"];
    const std::string Sample = "Смехоскоп — «как есть», Ёё 0123: Дальше";
    // The faces the windows set their texts in.
    const std::pair<const char*, const char*> Faces[] = {{"MS Sans Serif", "normal"},
                                                         {"MS Sans Serif", "bold"},
                                                         {"Arial", "bold"},
                                                         {"Times New Roman", "normal"},
                                                         {"Times New Roman", "bold"}};
    for (const auto& [Family, Weight] : Faces)
        Body.call<void>("append",
                        Element("p", std::string(Family) + ", " + Weight + ": " + Sample,
                                std::string("margin: 4px; font-size: 16px; font-family: \"") +
                                    Family + "\"; font-weight: " + Weight));
    Body.call<void>("append", Element("button", "Дальше", "margin: 4px"));
    Body.call<void>("append", PictureCanvas("clown.jpg"));
}
