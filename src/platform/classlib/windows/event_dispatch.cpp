#include "platform/classlib/windows/event_dispatch.h"

#include "platform/classlib/controls/main_menu.h"
#include "platform/classlib/windows/application.h"
#include "platform/classlib/windows/form.h"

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

TCustomForm* FormOfKeyEvent(Fl_Window* window) {
  Fl_Widget* target = Fl::grab() ? Fl::grab() : Fl::focus();
  Fl_Window* top = target ? target->top_window() : window;
  if (!top)
    top = window;
  return dynamic_cast<TCustomForm*>(TControl::FromWidget(top));
}

int HandleKey(Fl_Window* window) {
  TCustomForm* form = FormOfKeyEvent(window);
  // F10 opens the menu bar, as desktop toolkits do.
  if (form && form->Menu() && Fl::event_key() == FL_F + 10 && !(Fl::event_state() & FL_SHIFT)) {
    form->Menu()->Open();
    return 1;
  }
  char key = EventKeyChar();
  if (!form || key == 0)
    return Fl::handle_(FL_KEYBOARD, window);
  if (form->PreviewKey(key))
    return 1;
  if (Fl::handle_(FL_KEYBOARD, window))
    return 1;
  form->UnhandledKey(key);
  return 1;
}

int Dispatch(int event, Fl_Window* window) {
  try {
    if (event == FL_KEYBOARD)
      return HandleKey(window);
    return Fl::handle_(event, window);
  } catch (const std::exception& error) {
    Application->HandleException(error);
    return 1;
  } catch (...) {
    Application->ShowException("Unknown exception");
    return 1;
  }
}

} // namespace

void InstallEventDispatch() {
  Fl::event_dispatch(Dispatch);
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
