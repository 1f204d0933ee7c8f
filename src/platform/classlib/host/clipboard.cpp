#include "platform/classlib/host/clipboard.h"

#include "platform/classlib/host/fltk_bridge.h"

#include <FL/Fl.H>
#include <FL/Fl_Widget.H>

#include <chrono>

namespace {

// Takes what FLTK pastes into it.
class TPasteReceiver : public Fl_Widget {
public:
  TPasteReceiver() : Fl_Widget(0, 0, 0, 0) {}
  void draw() override {}
  int handle(int event) override {
    if (event != FL_PASTE)
      return 0;
    text.assign(Fl::event_text(), static_cast<size_t>(Fl::event_length()));
    received = true;
    return 1;
  }

  std::string text;
  bool received = false;
};

// One receiver for the program's life: an answer may come after AsText has
// given up waiting, and FLTK still delivers it there.
TPasteReceiver& Receiver() {
  static TPasteReceiver* receiver = NewWidget<TPasteReceiver>();
  return *receiver;
}

} // namespace

// FLTK hands the clipboard over as an event, at once when this program owns
// it and once its owner answers otherwise; an owner that never answers (or no
// owner at all) gives nothing after a second.
std::string TClipboard::AsText() {
  TPasteReceiver& receiver = Receiver();
  receiver.received = false;
  Fl::paste(receiver, 1);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (!receiver.received && std::chrono::steady_clock::now() < end)
    Fl::wait(0.02);
  return receiver.received ? receiver.text : "";
}

void TClipboard::SetAsText(const std::string& text) {
  Fl::copy(text.data(), static_cast<int>(text.size()), 1);
}

TClipboard* Clipboard() {
  static TClipboard clipboard;
  return &clipboard;
}
