/*
 * Holds the queued scripts in one process-wide queue, first in, first out.
 */
#include "platform/classlib/windows/modal_script.h"

#include <deque>
#include <utility>

namespace {

std::deque<TModalScript>& Scripts() {
  static std::deque<TModalScript> scripts;
  return scripts;
}

} // namespace

void PushModalScript(TModalScript script) {
  Scripts().push_back(std::move(script));
}

bool ModalScriptPending() {
  return !Scripts().empty();
}

bool RunModalScript(TCustomForm& form) {
  if (Scripts().empty())
    return false;
  // Taken off the queue before it runs, so a modal form opened by the script gets the next one.
  TModalScript script = std::move(Scripts().front());
  Scripts().pop_front();
  script(form);
  return true;
}
