#pragma once

// For each toolkit's side of the layer, where a control's native side is a complete type.

#include "Forms.h"

#include <memory>
#include <string>

namespace Platform {

// The control of the class its kind calls for, around its native side.
inline std::unique_ptr<TControl> MakeControl(const TControlDef& Definition, TForm& Form,
                                             TControl* Parent,
                                             std::unique_ptr<TControl::TNative> Native) {
    switch (*Definition.Kind) {
    case TControlKind::Panel:
        return std::make_unique<TPanel>(Definition, Form, Parent, std::move(Native));
    case TControlKind::Label:
        return std::make_unique<TLabel>(Definition, Form, Parent, std::move(Native));
    case TControlKind::StaticText:
        return std::make_unique<TStaticText>(Definition, Form, Parent, std::move(Native));
    case TControlKind::Image:
        return std::make_unique<TImage>(Definition, Form, Parent, std::move(Native));
    case TControlKind::RadioButton:
        return std::make_unique<TRadioButton>(Definition, Form, Parent, std::move(Native));
    case TControlKind::BitBtn:
        return std::make_unique<TBitBtn>(Definition, Form, Parent, std::move(Native));
    case TControlKind::Button:
        return std::make_unique<TButton>(Definition, Form, Parent, std::move(Native));
    }
    return nullptr;
}

} // namespace Platform
