#pragma once

// Every caption is laid out in its control's own font, as this desktop draws it, inside the
// space its box leaves for text; and every control lies inside its panel. The windows are at
// Dpi.

#include "Boxes.h"

#include <gtest/gtest.h>

inline void ExpectEveryTextFitsItsBox(Platform::TApplication& App, int Dpi) {
    using namespace Platform;
    HDC Screen = GetDC(nullptr);
    for (TForm* Form : App.Forms()) {
        Form->Show();
        for (const auto& Control : Form->Controls()) {
            const RECT InParent = BoxInParent(*Control);
            RECT Box{0, 0, InParent.right - InParent.left, InParent.bottom - InParent.top};
            if (HWND Parent = ParentOf(*Control); Parent != NativeWindow(*Form)) {
                RECT Panel;
                GetClientRect(Parent, &Panel);
                EXPECT_LE(InParent.right, Panel.right) << Control->Name();
                EXPECT_LE(InParent.bottom, Panel.bottom) << Control->Name();
            }
            const std::wstring Text = Wide(Control->Caption());
            if (Text.empty())
                continue;
            UINT Format = DT_CALCRECT | DT_NOPREFIX | DT_WORDBREAK;
            switch (Control->Kind()) {
            case TControlKind::RadioButton:
                Box.right -= GetSystemMetrics(SM_CXMENUCHECK) + Scaled(4, Dpi); // the round button
                break;
            case TControlKind::BitBtn:
            case TControlKind::Button:
                InflateRect(&Box, -Scaled(3, Dpi), -Scaled(3, Dpi)); // the raised edge
                Format = DT_CALCRECT | DT_NOPREFIX | DT_SINGLELINE;
                break;
            default:
                break;
            }
            RECT Needed{0, 0, Box.right - Box.left, 0};
            SelectObject(Screen, FontOf(*Control));
            DrawTextW(Screen, Text.c_str(), int(Text.size()), &Needed, Format);
            EXPECT_LE(Needed.right, Box.right - Box.left) << Form->Name() << "." << Control->Name();
            EXPECT_LE(Needed.bottom, Box.bottom - Box.top)
                << Form->Name() << "." << Control->Name();
        }
        Form->Hide();
    }
    ReleaseDC(nullptr, Screen);
}
