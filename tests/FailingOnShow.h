#pragma once

// A main window whose handler of its appearing fails: the program ends on the error.

#include "Unit1.h"

#include <stdexcept>

class TFailingOnShow : public TForm1 {
public:
    static const Platform::TFormDef& Definition() {
        static const Platform::TFormDef Form{
            .ClassName = "TFailingOnShow", .Base = &TForm1::Definition(), .OnShow = "FormShow"};
        return Form;
    }

protected:
    Platform::TNotifyEvent MethodAddress(std::string_view Name) override {
        if (Platform::TNotifyEvent Found =
                Published<TFailingOnShow>(*this, Name, {{"FormShow", &TFailingOnShow::FormShow}}))
            return Found;
        return TForm1::MethodAddress(Name);
    }

private:
    void FormShow(Platform::TComponent&) {
        throw std::runtime_error("the window could not be shown");
    }
};
