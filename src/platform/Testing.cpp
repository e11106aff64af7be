/*
 * Passes each call straight on to the toolkit's Backend, keeping no state, so that tests can drive
 * windows without including Backend.h.
 */
#include "Testing.h"

#include "Backend.h"

#include <utility>

namespace Platform {

void Testing::ProcessMessages(TApplication& Application) {
    Backend::ProcessMessages(Application);
}

void Testing::Queue(TApplication& Application, std::function<void()> Action) {
    Backend::Queue(Application, std::move(Action));
}

void Testing::AnswerMessageBox(TApplication& Application) {
    Backend::AnswerMessageBox(Application);
}

} // namespace Platform
