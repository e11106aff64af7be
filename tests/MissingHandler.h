#pragma once

// A window whose definition names a handler its class does not have: a definition error when
// it is created.

#include "Unit1.h"

class TMissingHandler : public TForm1 {
public:
    static const Platform::TFormDef& Definition() {
        static const Platform::TFormDef Form{
            .ClassName = "TMissingHandler",
            .Base = &TForm1::Definition(),
            .Controls = {{.Name = "BitBtn3", .OnClick = "BitBtn9Click"}}};
        return Form;
    }
};
