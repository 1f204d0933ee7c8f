/*
 * Turns the X event FLTK is dispatching into a TXKeyEvent, or into nothing when it is no key
 * event.
 */
#include "platform/classlib/host/x_key_event.h"

#include <FL/Fl.H>
#include <FL/x.H>

std::optional<TXKeyEvent> CurrentXKeyEvent() {
  if (!fl_xevent || (fl_xevent->type != KeyPress && fl_xevent->type != KeyRelease))
    return std::nullopt;
  // XLookupString takes a mutable event, so it gets a copy.
  XKeyEvent key = fl_xevent->xkey;
  KeySym keysym = NoSymbol;
  char text[8];
  XLookupString(&key, text, sizeof text, &keysym, nullptr);
  // NoSymbol has no name to ask for.
  const char* name = keysym == NoSymbol ? nullptr : XKeysymToString(keysym);
  return TXKeyEvent{key.type == KeyPress,
                    static_cast<uint32_t>(keysym),
                    key.keycode,
                    key.state,
                    static_cast<uint32_t>(key.time),
                    name ? name : ""};
}
