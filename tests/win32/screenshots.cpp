// Renders every window the program shows, the reminder box included, to bitmap files in the
// folder given on the command line, as the windows paint themselves.

#include "../Views.h"
#include "Capture.h"
#include "platform/win32/Native.h"

#include <cstdio>
#include <memory>
#include <string>

using namespace Platform;

int main(int ArgumentCount, char** Arguments) {
    if (ArgumentCount != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", Arguments[0]);
        return 2;
    }
    const std::string Folder = Arguments[1];
    CreateDirectoryA(Folder.c_str(), nullptr);

    bool Saved = true;
    for (const TView& View : Views()) {
        // Each window as a freshly started program shows it.
        auto Program = std::make_unique<TProgram>();
        bool Seen = false;
        View.Show([&](const TForm* Form) {
            HWND Window = Form ? NativeWindow(*Form) : FindWindowW(L"#32770", L"Information");
            UpdateWindow(Window);
            const std::string Path = Folder + "/" + View.Name + ".bmp";
            Seen = Capture(Window).Save(Path);
            if (!Seen)
                std::fprintf(stderr, "screenshots: cannot write %s\n", Path.c_str());
        });
        Saved = Seen && Saved;
    }
    return Saved ? 0 : 1;
}
