#pragma once

// What the tests drive the program's real windows with, on every toolkit.

#include "Forms.h"

#include <functional>

namespace Platform::Testing {

// Handles the events that are waiting.
void ProcessMessages(TApplication& Application);
// Runs Action from the event loop once the current handler and event are done.
void Queue(TApplication& Application, std::function<void()> Action);
// Presses OK on the message box in front.
void AnswerMessageBox(TApplication& Application);

} // namespace Platform::Testing
