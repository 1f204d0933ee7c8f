#include "platform/classlib/windows/event_dispatch.h"

#include "platform/classlib/windows/form_loop.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include <array>

namespace {

struct KeyChar {
  int key;
  char ch;
};

// Keys whose character X does not always put into the event text. Delete
// types nothing, as on the device: X would give it the character 127.
constexpr std::array<KeyChar, 6> keyChars{{
    {FL_Enter, 13},
    {FL_KP_Enter, 13},
    {FL_Escape, 27},
    {FL_BackSpace, 8},
    {FL_Tab, 9},
    {FL_Delete, 0},
}};

TKeyHandler keyHandler = nullptr;
TEventHold eventHold = nullptr;

int Deliver(int event, Fl_Window* window) {
  try {
    if (event == FL_KEYBOARD && keyHandler)
      return keyHandler(window);
    return Fl::handle_(event, window);
  } catch (const std::exception& error) {
    FormLoop->HandleException(error);
    return 1;
  } catch (...) {
    FormLoop->ShowException("Unknown exception");
    return 1;
  }
}

int Dispatch(int event, Fl_Window* window) {
  if (eventHold && eventHold(event, window))
    return 1;
  return Deliver(event, window);
}

// FLTK moves the focus within a group and stops at its last (first) control;
// a Tab that nothing used goes round to the window's first (last) control.
int WrapFocus(int event) {
  if (event != FL_SHORTCUT || Fl::event_key() != FL_Tab ||
      (Fl::event_state() & (FL_CTRL | FL_ALT | FL_META)))
    return 0;
  Fl_Window* window = Fl::focus() ? Fl::focus()->top_window() : nullptr;
  // The window hands the focus on to its first (with Shift last) control that takes it.
  return window && window->take_focus() ? 1 : 0;
}

} // namespace

void InstallEventDispatch(TKeyHandler handleKey) {
  keyHandler = handleKey;
  Fl::event_dispatch(Dispatch);
  Fl::remove_handler(WrapFocus);
  Fl::add_handler(WrapFocus);
}

void SetEventHold(TEventHold hold) {
  eventHold = hold;
}

int DispatchHeldEvent(int event, Fl_Window* window) {
  return Deliver(event, window);
}

char EventKeyChar() {
  for (const KeyChar& k : keyChars)
    if (Fl::event_key() == k.key)
      return k.ch;
  // The clipboard keys type their control codes, as on the device; other
  // shortcuts type nothing.
  const int modifiers = Fl::event_state() & (FL_CTRL | FL_ALT | FL_META);
  if (modifiers == FL_CTRL && (Fl::event_key() == 'c' || Fl::event_key() == 'v'))
    return static_cast<char>(Fl::event_key() - 'a' + 1);
  if (modifiers)
    return 0;
  const char* text = Fl::event_text();
  if (Fl::event_length() == 1 && text && static_cast<unsigned char>(text[0]) < 0x80)
    return text[0];
  return 0;
}
