// Scripts run inside modal showings, so tests (and the gallery's self-check)
// can drive a modal form through the same loop a user's clicks go through.
#pragma once

#include <functional>

class TCustomForm;

using TModalScript = std::function<void(TCustomForm& form)>;

// Queues a script for the next modal showing; it runs once the form is on the
// screen, inside its modal loop. A showing the script leaves open is then
// closed as by its title bar, so a test never waits on a user.
void PushModalScript(TModalScript script);
bool ModalScriptPending();

// Runs the oldest queued script on a form that has just been shown modally.
// Returns false when none is queued.
bool RunModalScript(TCustomForm& form);
