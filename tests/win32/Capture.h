/*
 * Capture makes a window repaint, copies its pixels from the window's device context into a 32-bit
 * DIB section and returns them as a TCapture, which At reads by position and Save writes to disk.
 * Heights are given as negative to GDI and in the file, so rows run from the top in both. The
 * unused high byte of each pixel is cleared, so pixels from different sources can be compared with
 * a plain ==.
 */
#pragma once

// A window as it paints itself on screen, copied into a DIB. (Wine's PrintWindow leaves the
// child windows out.)

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct TCapture {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixels; // 0x00RRGGBB, top row first

    // X and Y must lie inside the picture; with Width 10, At(3, 2) is Pixels[23].
    std::uint32_t At(int X, int Y) const { return Pixels[std::size_t(Y) * Width + X]; }

    // Writes a 32-bit bitmap file.
    bool Save(const std::string& Path) const {
        BITMAPINFOHEADER Info{sizeof Info, Width, -Height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        const DWORD Bytes = DWORD(Pixels.size() * 4);
        // The pixels start straight after the two headers, 14 + 40 = 54 bytes in; rows of 32-bit
        // pixels need no padding.
        BITMAPFILEHEADER File{0x4D42, DWORD(sizeof File + sizeof Info + Bytes), 0, 0,
                              DWORD(sizeof File + sizeof Info)};
        std::FILE* Out = std::fopen(Path.c_str(), "wb");
        if (!Out)
            return false;
        // An empty picture counts as not written, since fwrite returns 0 for an item of size 0.
        const bool Written = std::fwrite(&File, sizeof File, 1, Out) == 1 &&
                             std::fwrite(&Info, sizeof Info, 1, Out) == 1 &&
                             std::fwrite(Pixels.data(), Bytes, 1, Out) == 1;
        // Closing comes first so that it happens after a failed write too; it also flushes, so its
        // own failure counts.
        return std::fclose(Out) == 0 && Written;
    }
};

inline TCapture Capture(HWND Window, bool ClientOnly = true) {
    RECT Box;
    if (ClientOnly)
        GetClientRect(Window, &Box);
    else
        GetWindowRect(Window, &Box);
    TCapture Result{int(Box.right - Box.left), int(Box.bottom - Box.top), {}};
    BITMAPINFO Info{};
    Info.bmiHeader = {
        sizeof Info.bmiHeader, Result.Width, -Result.Height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* Bits = nullptr;
    HDC Screen = GetDC(nullptr);
    HDC Memory = CreateCompatibleDC(Screen);
    HBITMAP Section = CreateDIBSection(Screen, &Info, DIB_RGB_COLORS, &Bits, nullptr, 0);
    HGDIOBJ Previous = SelectObject(Memory, Section);
    // RDW_UPDATENOW has the window and its children paint before the call returns, so the copy
    // below finds them fresh.
    RedrawWindow(Window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    HDC Source = ClientOnly ? GetDC(Window) : GetWindowDC(Window);
    BitBlt(Memory, 0, 0, Result.Width, Result.Height, Source, 0, 0, SRCCOPY);
    ReleaseDC(Window, Source);
    // GDI may batch its calls; the copy must be finished before Bits is read directly.
    GdiFlush();
    const auto* First = static_cast<const std::uint32_t*>(Bits);
    Result.Pixels.assign(First, First + std::size_t(Result.Width) * Result.Height);
    for (std::uint32_t& Pixel : Result.Pixels)
        Pixel &= 0xFFFFFF;
    // A bitmap cannot be deleted while it is selected into a device context.
    SelectObject(Memory, Previous);
    DeleteObject(Section);
    DeleteDC(Memory);
    ReleaseDC(nullptr, Screen);
    return Result;
}
