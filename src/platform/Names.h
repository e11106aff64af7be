#pragma once

// What a screen reader calls each window and control, and which panels it reads as a group of
// answers, the same on every toolkit: each toolkit hands these to screen readers in its own
// terms.

#include "Forms.h"

#include <string>
#include <string_view>
#include <vector>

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

// What a screen reader reads of these texts, one after another.
std::string AccessibleText(const std::vector<const TControl*>& Texts);

// What a screen reader is to be told as the window appears, where it reads no window's
// description by itself: the window's description but for a question that names a group of
// answers, which it reads as the focus enters the group. Empty where that leaves nothing.
std::string Announcement(const TForm& Form);

} // namespace Platform
