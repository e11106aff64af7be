#include "Native.h"

#include "../Pictures.h"

#include <dlfcn.h>

namespace Platform {
namespace {

// The pictures' vector drawings are drawn by librsvg, the library that made their JPEGs from the
// same drawings: the toolkit's own SVG renderer leaves out their patterns, clip paths and letter
// spacing. The library and the cairo it draws through bring some fifty shared libraries, many
// of which the toolkit does not load itself: they are loaded the first time a screen denser
// than 96 dpi asks for a drawing, never on a screen at 96 dpi. Their C interface, as far as the
// program uses it:
extern "C" {
struct RsvgHandle;
struct cairo_t;
struct cairo_surface_t;
struct GError {
    std::uint32_t Domain;
    int Code;
    char* Message;
};
struct RsvgRectangle {
    double X, Y, Width, Height;
};
}
constexpr int CairoFormatArgb32 = 0; // premultiplied, in the machine's byte order: Qt's own
constexpr int CairoStatusSuccess = 0;

struct TRsvg {
    RsvgHandle* (*NewFromData)(const std::uint8_t* Data, std::size_t Size, GError** Error);
    int (*IntrinsicSize)(RsvgHandle* Handle, double* Width, double* Height);
    int (*RenderDocument)(RsvgHandle* Handle, cairo_t* Cairo, const RsvgRectangle* Viewport,
                          GError** Error);
    void (*Unref)(void* Object);
    void (*FreeError)(GError* Error);
    cairo_surface_t* (*SurfaceForData)(unsigned char* Pixels, int Format, int Width, int Height,
                                       int Stride);
    int (*SurfaceStatus)(cairo_surface_t* Surface);
    void (*FlushSurface)(cairo_surface_t* Surface);
    void (*DestroySurface)(cairo_surface_t* Surface);
    cairo_t* (*Create)(cairo_surface_t* Surface);
    void (*Scale)(cairo_t* Cairo, double X, double Y);
    void (*Destroy)(cairo_t* Cairo);
    std::string Error; // why it cannot draw; empty when it can
};

// Looks Name up in Library; a function missing means the library cannot draw.
template <typename TFunction>
void Find(void* Library, const char* Name, TFunction& Function, std::string& Error) {
    Function = reinterpret_cast<TFunction>(dlsym(Library, Name));
    if (!Function)
        Error = "librsvg-2.so.2 lacks the functions of librsvg 2.52";
}

// Loaded once and kept: the libraries it brings set up the type system of GLib, which cannot
// be taken down again.
const TRsvg& Rsvg() {
    static const TRsvg Loaded = [] {
        TRsvg Rsvg{};
        void* Library = dlopen("librsvg-2.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!Library) {
            Rsvg.Error = dlerror();
            return Rsvg;
        }
        Find(Library, "rsvg_handle_new_from_data", Rsvg.NewFromData, Rsvg.Error);
        Find(Library, "rsvg_handle_get_intrinsic_size_in_pixels", Rsvg.IntrinsicSize, Rsvg.Error);
        Find(Library, "rsvg_handle_render_document", Rsvg.RenderDocument, Rsvg.Error);
        Find(Library, "g_object_unref", Rsvg.Unref, Rsvg.Error);
        Find(Library, "g_error_free", Rsvg.FreeError, Rsvg.Error);
        Find(Library, "cairo_image_surface_create_for_data", Rsvg.SurfaceForData, Rsvg.Error);
        Find(Library, "cairo_surface_status", Rsvg.SurfaceStatus, Rsvg.Error);
        Find(Library, "cairo_surface_flush", Rsvg.FlushSurface, Rsvg.Error);
        Find(Library, "cairo_surface_destroy", Rsvg.DestroySurface, Rsvg.Error);
        Find(Library, "cairo_create", Rsvg.Create, Rsvg.Error);
        Find(Library, "cairo_scale", Rsvg.Scale, Rsvg.Error);
        Find(Library, "cairo_destroy", Rsvg.Destroy, Rsvg.Error);
        return Rsvg;
    }();
    return Loaded;
}

std::string Taken(const TRsvg& Rsvg, GError* Error) {
    std::string Message = Error && Error->Message ? Error->Message : "librsvg gives no reason";
    if (Error)
        Rsvg.FreeError(Error);
    return Message;
}

} // namespace

QImage DrawVector(std::string_view Source, QSize Pixels, std::string& Error) {
    const std::span<const std::uint8_t> Drawing = ResourceBytes(Source);
    if (Drawing.empty()) {
        Error = "it is not built into the program";
        return {};
    }
    // The drawings name their fonts, which the desktop's font configuration finds.
    JoinFontConfiguration();
    const TRsvg& Rsvg = Platform::Rsvg();
    if (!Rsvg.Error.empty()) {
        Error = Rsvg.Error;
        return {};
    }
    GError* Failure = nullptr;
    RsvgHandle* Handle = Rsvg.NewFromData(Drawing.data(), Drawing.size(), &Failure);
    if (!Handle) {
        Error = Taken(Rsvg, Failure);
        return {};
    }
    double Width = 0;
    double Height = 0;
    if (!Rsvg.IntrinsicSize(Handle, &Width, &Height) || Width <= 0 || Height <= 0) {
        Rsvg.Unref(Handle);
        Error = "the drawing gives no size in pixels";
        return {};
    }
    QImage Image(Pixels, QImage::Format_ARGB32_Premultiplied);
    Image.fill(Qt::transparent);
    cairo_surface_t* Surface = Rsvg.SurfaceForData(Image.bits(), CairoFormatArgb32, Image.width(),
                                                   Image.height(), int(Image.bytesPerLine()));
    cairo_t* Cairo = Rsvg.Create(Surface);
    // The whole drawing over the whole image, stretched a fraction of a pixel where a
    // fractional scale rounds its width and its height apart.
    Rsvg.Scale(Cairo, Pixels.width() / Width, Pixels.height() / Height);
    const RsvgRectangle Viewport{0, 0, Width, Height};
    const bool Drawn = Rsvg.SurfaceStatus(Surface) == CairoStatusSuccess &&
                       Rsvg.RenderDocument(Handle, Cairo, &Viewport, &Failure);
    Rsvg.Destroy(Cairo);
    Rsvg.FlushSurface(Surface);
    Rsvg.DestroySurface(Surface);
    Rsvg.Unref(Handle);
    if (!Drawn) {
        Error = Failure ? Taken(Rsvg, Failure) : "cairo cannot draw at that size";
        return {};
    }
    return Image;
}

} // namespace Platform
