#include "platform/mail/handover/message_window.h"

#include <FL/Fl.H>
#include <FL/fl_ask.H>
#include <FL/x.H>

#include <iostream>

namespace {

// FLTK ends the process when it cannot open a display; asking X first keeps
// a run from a plain terminal alive.
bool OpenDisplay() {
  Display* display = XOpenDisplay(nullptr);
  if (!display)
    return false;
  fl_open_display(display);
  return true;
}

} // namespace

void TellUser(const std::string& text, const std::string& caption) {
  std::cerr << "tmail.exe: " << text << std::endl;
  if (!OpenDisplay())
    return;
  fl_message_title(caption.c_str());
  fl_message("%s", text.c_str());
}
