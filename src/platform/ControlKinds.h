#pragma once

// For each toolkit's side of the layer, where a control's native side is a complete type.

#include "Forms.h"

#include <memory>
#include <string>

namespace Platform {

// The control of the class its kind calls for, around its native side.
inline std::unique_ptr<TControl> MakeControl(const std::string& Name, TControlKind Kind,
                                             std::unique_ptr<TControl::TNative> Native) {
    switch (Kind) {
    case TControlKind::Panel:
        return std::make_unique<TPanel>(Name, Kind, std::move(Native));
    case TControlKind::Label:
        return std::make_unique<TLabel>(Name, Kind, std::move(Native));
    case TControlKind::StaticText:
        return std::make_unique<TStaticText>(Name, Kind, std::move(Native));
    case TControlKind::Image:
        return std::make_unique<TImage>(Name, Kind, std::move(Native));
    case TControlKind::RadioButton:
        return std::make_unique<TRadioButton>(Name, Kind, std::move(Native));
    case TControlKind::BitBtn:
        return std::make_unique<TBitBtn>(Name, Kind, std::move(Native));
    case TControlKind::Button:
        return std::make_unique<TButton>(Name, Kind, std::move(Native));
    }
    return nullptr;
}

} // namespace Platform
