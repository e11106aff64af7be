/*
 * Turns sizes the toolkit has measured into sizes and places for labels, pictures and windows, by
 * integer arithmetic with no state kept between calls. Picture rectangles are relative to their
 * box, while a centred window keeps the origin of its area. The font lookup walks the same
 * built-in table that callers can list.
 */
#include "Layout.h"

#include <algorithm>
#include <cstdint>

namespace Platform {

TSize FitLabel(const TResolvedControl& Definition, TSize Box, const TMeasure& Measure) {
    if (!KindTraits(Definition.Kind).IsText || !Definition.AutoSize)
        return Box;
    if (Definition.WordWrap)
        return {Box.Width, Measure(Box.Width).Height};
    return Measure(-1);
}

TSize FitPicture(const TResolvedControl& Definition, TSize Box, TSize Picture) {
    const bool HasPicture = Picture.Width > 0 && Picture.Height > 0;
    return Definition.AutoSize && HasPicture ? Picture : Box;
}

TRect PictureRect(TPictureLayout Layout, TSize Box, TSize Picture) {
    switch (Layout) {
    case TPictureLayout::TopLeft:
        break;
    case TPictureLayout::Center:
        // The corner turns negative where the picture is larger: 140 pixels in a box of 100 start
        // at -20.
        return {(Box.Width - Picture.Width) / 2, (Box.Height - Picture.Height) / 2, Picture.Width,
                Picture.Height};
    case TPictureLayout::Proportional:
        // A picture of 400 x 200 in a box of 100 x 100: 100 * 200 <= 100 * 400, so the width
        // becomes 100 and the height 200 * 100 / 400 = 50. The products are 64-bit because they
        // can overflow an int.
        if (Picture.Width > Box.Width || Picture.Height > Box.Height) {
            // The side that fits exactly keeps the box's length; the other is cut down to the
            // whole pixel.
            if (std::int64_t(Box.Width) * Picture.Height <=
                std::int64_t(Box.Height) * Picture.Width)
                return {0, 0, Box.Width,
                        std::max(1, int(std::int64_t(Picture.Height) * Box.Width / Picture.Width))};
            return {0, 0,
                    std::max(1, int(std::int64_t(Picture.Width) * Box.Height / Picture.Height)),
                    Box.Height};
        }
        break;
    }
    return {0, 0, Picture.Width, Picture.Height};
}

TRect Centred(TSize Frame, TRect Area) {
    return {Area.Left + (Area.Width - Frame.Width) / 2, Area.Top + (Area.Height - Frame.Height) / 2,
            Frame.Width, Frame.Height};
}

std::span<const TStandInFont> StandInFonts() {
    static constexpr TStandInFont Table[] = {
#include "StandInFonts.inc"
    };
    return Table;
}

std::string_view StandInFont(std::string_view Name) {
    for (const TStandInFont& Font : StandInFonts())
        if (Font.Font == Name)
            return Font.StandIn;
    return {};
}

} // namespace Platform
