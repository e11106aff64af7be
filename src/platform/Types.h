#pragma once

#include <cstdint>
#include <stdexcept>

namespace Platform {

struct TColor {
    std::uint8_t Red{};
    std::uint8_t Green{};
    std::uint8_t Blue{};
    friend bool operator==(TColor, TColor) = default;
};

inline constexpr TColor clSkyBlue{166, 202, 240};
inline constexpr TColor clNavy{0, 0, 128};
inline constexpr TColor clBlue{0, 0, 255};
inline constexpr TColor clRed{255, 0, 0};
// The system colours keep the classic desktop defaults, so the windows look the
// same whatever theme the user's desktop has.
inline constexpr TColor clActiveCaption{153, 180, 209};
inline constexpr TColor clGradientActiveCaption{185, 209, 234};
inline constexpr TColor clWindowText{0, 0, 0};

// Left and top are relative to the parent control, in pixels at 96 dpi.
struct TRect {
    int Left{};
    int Top{};
    int Width{};
    int Height{};
    friend bool operator==(const TRect&, const TRect&) = default;
};

enum class TAlignment { LeftJustify, Center };

enum class TPosition { DesktopCenter, ScreenCenter };

// How a picture sits in its box: at its own size from the top-left corner,
// centred at its own size, or scaled to fit with its proportions kept.
enum class TPictureLayout { TopLeft, Center, Proportional };

// A window definition that cannot be built: a missing control, base or handler.
class EDefinitionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The program cannot run here at all, such as with no graphical desktop to show windows on.
class EPlatformError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace Platform
