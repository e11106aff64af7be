#pragma once

// What a screen reader calls each window and control, and which panels it reads as a group of
// answers, the same on every toolkit: each toolkit hands these to screen readers in its own
// terms.

#include "Forms.h"

#include <string>
#include <string_view>

namespace Platform {

// What a screen reader calls a window with this caption: the caption without the spaces that
// place it.
std::string AccessibleName(std::string_view Caption);

// The label that names Panel as a group of answers: the window's question, its first label,
// where Panel holds an answer that is not hidden. Null where Panel is no group of answers: a
// panel without answers in view, one in a window that asks no question, or no panel at all.
const TLabel* AnswerGroupQuestion(const TControl& Panel);

// What a screen reader calls a control: a picture what it shows; a text, an answer or a button
// its caption without the spaces that place it; a group of answers the name of its question;
// any other panel nothing.
std::string AccessibleName(const TControl& Control);

} // namespace Platform
