#pragma once

// Pictures read from and written to PNG files through the Windows Imaging Component.

#include "Capture.h"

#include <wincodec.h>
#include <wrl/client.h>

#include <optional>
#include <string>

namespace PictureFiles {

using Microsoft::WRL::ComPtr;

// Made at the first call and kept until the process ends. COM is initialised on the thread that
// calls first. When creation fails the null pointer is kept as well, so callers test for it.
inline IWICImagingFactory* Imaging() {
    static IWICImagingFactory* const Factory = [] {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        IWICImagingFactory* Made = nullptr;
        CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                         IID_PPV_ARGS(&Made));
        return Made;
    }();
    return Factory;
}

// Makes the folder and the folders it is in; Path may use either kind of slash.
inline void MakeFolder(const std::wstring& Path) {
    // The search starts at index 3 to pass over a drive such as "C:\". For "C:/a/b" the loop makes
    // "C:/a" and the last call makes "C:/a/b". A folder that already exists just makes its call
    // fail, which is ignored.
    for (std::size_t End = Path.find_first_of(L"/\\", 3); End != std::wstring::npos;
         End = Path.find_first_of(L"/\\", End + 1))
        CreateDirectoryW(Path.substr(0, End).c_str(), nullptr);
    CreateDirectoryW(Path.c_str(), nullptr);
}

} // namespace PictureFiles

// A pixel of a picture with clear parts (0xAARRGGBB, its colours weighted by its alpha) laid on
// the colour Under (0x00RRGGBB).
inline std::uint32_t LaidOn(std::uint32_t Pixel, std::uint32_t Under) {
    const std::uint32_t Clear = 255 - (Pixel >> 24);
    std::uint32_t Laid = 0;
    for (int Shift : {0, 8, 16})
        Laid |= ((Pixel >> Shift & 0xFF) + ((Under >> Shift & 0xFF) * Clear + 127) / 255) << Shift;
    return Laid;
}

// The picture in a PNG file, laid on the colour Under (0x00RRGGBB) where it is clear, or nothing
// when there is none to read.
inline std::optional<TCapture> ReadPng(const std::wstring& Path, std::uint32_t Under = 0) {
    using namespace PictureFiles;
    IWICImagingFactory* Factory = Imaging();
    ComPtr<IWICBitmapDecoder> Decoder;
    ComPtr<IWICBitmapFrameDecode> Frame;
    ComPtr<IWICFormatConverter> Converter;
    UINT Width = 0, Height = 0;
    if (!Factory ||
        FAILED(Factory->CreateDecoderFromFilename(Path.c_str(), nullptr, GENERIC_READ,
                                                  WICDecodeMetadataCacheOnDemand, &Decoder)) ||
        FAILED(Decoder->GetFrame(0, &Frame)) ||
        FAILED(Factory->CreateFormatConverter(&Converter)) ||
        FAILED(Converter->Initialize(Frame.Get(), GUID_WICPixelFormat32bppPBGRA,
                                     WICBitmapDitherTypeNone, nullptr, 0,
                                     WICBitmapPaletteTypeCustom)) ||
        FAILED(Converter->GetSize(&Width, &Height)))
        return std::nullopt;
    TCapture Picture{int(Width), int(Height),
                     std::vector<std::uint32_t>(std::size_t(Width) * Height)};
    if (FAILED(Converter->CopyPixels(nullptr, Width * 4, UINT(Picture.Pixels.size() * 4),
                                     reinterpret_cast<BYTE*>(Picture.Pixels.data()))))
        return std::nullopt;
    for (std::uint32_t& Pixel : Picture.Pixels)
        Pixel = LaidOn(Pixel, Under);
    return Picture;
}

// Writes Picture as an RGB PNG file, making its folder where it is missing.
inline bool WritePng(const TCapture& Picture, const std::wstring& Path) {
    using namespace PictureFiles;
    // Path needs a slash in it: what stands before the last one is taken as the folder.
    MakeFolder(Path.substr(0, Path.find_last_of(L"/\\")));
    IWICImagingFactory* Factory = Imaging();
    ComPtr<IWICStream> Stream;
    ComPtr<IWICBitmapEncoder> Encoder;
    ComPtr<IWICBitmapFrameEncode> Frame;
    // SetPixelFormat may replace this with the nearest format the encoder supports, so it is
    // compared again afterwards; the rows below are laid out for this format alone.
    WICPixelFormatGUID Format = GUID_WICPixelFormat24bppBGR;
    if (!Factory || FAILED(Factory->CreateStream(&Stream)) ||
        FAILED(Stream->InitializeFromFilename(Path.c_str(), GENERIC_WRITE)) ||
        FAILED(Factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &Encoder)) ||
        FAILED(Encoder->Initialize(Stream.Get(), WICBitmapEncoderNoCache)) ||
        FAILED(Encoder->CreateNewFrame(&Frame, nullptr)) || FAILED(Frame->Initialize(nullptr)) ||
        FAILED(Frame->SetSize(UINT(Picture.Width), UINT(Picture.Height))) ||
        FAILED(Frame->SetPixelFormat(&Format)) || Format != GUID_WICPixelFormat24bppBGR)
        return false;
    const UINT Stride = UINT(Picture.Width) * 3;
    std::vector<BYTE> Rows(std::size_t(Stride) * Picture.Height);
    // Neither side pads its rows, so one index serves both. The bytes go blue first: 0x00112233
    // becomes 33 22 11.
    for (std::size_t Index = 0; Index < Picture.Pixels.size(); ++Index) {
        const std::uint32_t Pixel = Picture.Pixels[Index];
        Rows[Index * 3] = BYTE(Pixel);
        Rows[Index * 3 + 1] = BYTE(Pixel >> 8);
        Rows[Index * 3 + 2] = BYTE(Pixel >> 16);
    }
    // The frame has to be committed before the encoder, which then completes the file.
    return SUCCEEDED(
               Frame->WritePixels(UINT(Picture.Height), Stride, UINT(Rows.size()), Rows.data())) &&
           SUCCEEDED(Frame->Commit()) && SUCCEEDED(Encoder->Commit());
}
