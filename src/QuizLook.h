#pragma once

#include "platform/Definition.h"

// The bold font of the quiz windows' answers, questions and buttons.
inline Platform::TFontDef QuizFont(Platform::TColor Color) {
    return {.Name = "MS Sans Serif", .Height = 13, .Bold = true, .Color = Color};
}
