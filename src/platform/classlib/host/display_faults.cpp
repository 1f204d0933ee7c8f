#include "platform/classlib/host/display_faults.h"

#include "platform/classlib/fltk_tuning/destroyed_window.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

struct TNotedError {
  unsigned long serial;
  int code;
};

std::function<void(Fl_Window&)> windowGone;
std::function<void()> fatalError;
XErrorHandler othersHandler = nullptr;
// Xlib hands an error over as soon as it reads it, while the events read
// before it may still wait to be handled: errors are judged once those are.
std::vector<TNotedError> noted;
// The request after which another client first destroyed one of our windows.
std::optional<unsigned long> firstDestroyedAt;

int ExtensionErrorCode(const char* extension, int offset) {
  int opcode, firstEvent, firstError;
  return XQueryExtension(fl_display, extension, &opcode, &firstEvent, &firstError)
             ? firstError + offset
             : 0;
}

// The errors that name a resource that is not there: a window, a drawable, and
// the RENDER picture and DOUBLE-BUFFER buffer drawn on one. Looked up at the
// first error, so that a start pays no round trip for them.
bool AboutMissingResource(int code) {
  static const int missingResourceCodes[] = {BadWindow, BadDrawable,
                                             ExtensionErrorCode("RENDER", 1),         // BadPicture
                                             ExtensionErrorCode("DOUBLE-BUFFER", 0)}; // BadBuffer
  return std::ranges::find(missingResourceCodes, code) != std::end(missingResourceCodes);
}

int NoteError(Display* display, XErrorEvent* error) {
  // GTK's dialog has a connection and an error handler of its own.
  if (display != fl_display)
    return othersHandler ? othersHandler(display, error) : 0;
  noted.push_back({error->serial, error->error_code});
  return 0;
}

int EndOnLostConnection(Display*) {
  fatalError();
  return 0; // Xlib ends the process once this returns
}

// GTK sets its handler for the whole process when its dialog first opens.
void KeepOurErrorHandler() {
  const XErrorHandler previous = XSetErrorHandler(NoteError);
  if (previous != NoteError)
    othersHandler = previous;
}

bool Excused(const TNotedError& error) {
  return firstDestroyedAt && error.serial > *firstDestroyedAt && AboutMissingResource(error.code);
}

void JudgeNotedErrors(void*) {
  KeepOurErrorHandler();
  // A DestroyNotify still queued may excuse the errors that followed it.
  if (noted.empty() || XQLength(fl_display) > 0)
    return;
  const bool fatal = !std::ranges::all_of(noted, Excused);
  noted.clear();
  if (fatal)
    fatalError();
}

int ForgetDestroyedWindows(void* event, void*) {
  const XEvent& xevent = *static_cast<XEvent*>(event);
  if (xevent.type != DestroyNotify)
    return 0;
  // FLTK forgets the windows it destroys itself before it destroys them.
  Fl_Window* window = fl_find(xevent.xdestroywindow.window);
  if (!window)
    return 0;
  if (!firstDestroyedAt)
    firstDestroyedAt = xevent.xany.serial;
  ForgetDestroyedWindow(*window);
  windowGone(*window);
  return 1;
}

} // namespace

void WatchDisplayFaults(std::function<void(Fl_Window&)> onWindowGone,
                        std::function<void()> onFatalError) {
  const bool first = !fatalError;
  windowGone = std::move(onWindowGone);
  fatalError = std::move(onFatalError);
  if (!first)
    return;
  KeepOurErrorHandler();
  XSetIOErrorHandler(EndOnLostConnection);
  Fl::add_system_handler(ForgetDestroyedWindows, nullptr);
  Fl::add_check(JudgeNotedErrors);
}
