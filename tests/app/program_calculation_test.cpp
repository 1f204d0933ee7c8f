// One calculation typed into the running program reaches its receipt; the
// receipt is read back the way a user takes it elsewhere, through the clipboard.
#include "desktop_session.h"

namespace {

// Device pixels: the calculator picture is the first of the button row under
// the 26-pixel menu bar; OK is the calculator's tick button.
constexpr int kCalculatorPictureX = 25, kCalculatorPictureY = 26 + 186 + 25;
constexpr int kOkX = 65, kOkY = 45;
constexpr int kReceiptX = 100, kReceiptY = 80;

class ProgramCalculation : public DesktopSession {
protected:
  // The clipboard's text as UTF-8, or nothing when no one answers.
  std::optional<std::string> ClipboardText() {
    const Window requestor =
        XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
    const Atom clipboard = XInternAtom(display_, "CLIPBOARD", False);
    const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
    const Atom property = XInternAtom(display_, "TALLYSTRIP_TEST_CLIPBOARD", False);
    XConvertSelection(display_, clipboard, utf8, property, requestor, CurrentTime);
    XFlush(display_);
    XEvent event;
    std::optional<std::string> text;
    const bool answered = Eventually(
        [&] { return XCheckTypedWindowEvent(display_, requestor, SelectionNotify, &event); }, 5);
    if (answered && event.xselection.property == property) {
      Atom type;
      int format;
      unsigned long count, remaining;
      unsigned char* data = nullptr;
      if (XGetWindowProperty(display_, requestor, property, 0, 1 << 16, True, AnyPropertyType,
                             &type, &format, &count, &remaining, &data) == Success)
        text = std::string(reinterpret_cast<char*>(data), data ? count : 0);
      if (data)
        XFree(data);
    }
    XDestroyWindow(display_, requestor);
    return text;
  }

  static std::string WithoutCarriageReturns(std::string text) {
    std::erase(text, '\r');
    return text;
  }
};

TEST_F(ProgramCalculation, TypedSumIsPrintedOnTheReceipt) {
  StartWindowManager();
  const Started program = Start(kProgram);
  const Window window = ShownWindow();
  ASSERT_NE(window, 0u) << Output(program);
  ASSERT_TRUE(Eventually([&] { return WmState(window) == NormalState; }));

  ClickAt(window, kCalculatorPictureX, kCalculatorPictureY);
  const Window calculator = ShownWindow("Calculator");
  ASSERT_NE(calculator, 0u) << Output(program);
  ASSERT_TRUE(Eventually([&] { return ActiveWindow() == calculator; }));
  Xdotool("type --delay 30 '12+3='");
  ClickAt(calculator, kOkX, kOkY);
  ASSERT_TRUE(Eventually([&] { return WindowsTitled("Calculator").empty(); }));

  ClickAt(window, kReceiptX, kReceiptY);
  Xdotool("key ctrl+a ctrl+c");
  std::optional<std::string> receipt;
  EXPECT_TRUE(Eventually([&] {
    receipt = ClipboardText();
    return receipt && WithoutCarriageReturns(*receipt) == "12+3=\n15\n";
  })) << (receipt ? *receipt : "(no clipboard)");
  EXPECT_TRUE(Running(program));
}

} // namespace
