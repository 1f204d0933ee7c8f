// The running program driven as a user drives it: the picture button, the
// calculator's keys, the receipt's keys and the menu by keyboard, with the
// receipt read back through the clipboard.
#pragma once

#include "desktop_session.h"

// Device pixels: the calculator picture is the first of the button row under
// the 26-pixel menu bar; OK is the calculator's tick button.
constexpr int kCalculatorPictureX = 25, kCalculatorPictureY = 26 + 186 + 25;
constexpr int kOkX = 65, kOkY = 45;
constexpr int kReceiptX = 100, kReceiptY = 80;

class ReceiptSession : public DesktopSession {
protected:
  // Starts the program and waits for its window; with a window manager, until it manages it.
  Window StartReceipt(bool withWindowManager = true) {
    if (withWindowManager)
      StartWindowManager();
    program_ = Start(kProgram);
    main_ = ShownWindow();
    EXPECT_NE(main_, 0u) << Output(program_);
    if (withWindowManager) {
      EXPECT_TRUE(Eventually([&] { return ActiveWindow() == main_; }));
    }
    return main_;
  }

  Window OpenCalculator() {
    ClickAt(main_, kCalculatorPictureX, kCalculatorPictureY);
    const Window calculator = ShownWindow("Calculator");
    EXPECT_NE(calculator, 0u) << Output(program_);
    return calculator;
  }

  void CloseCalculator(Window calculator) {
    ClickAt(calculator, kOkX, kOkY);
    EXPECT_TRUE(Eventually([&] { return WindowsTitled("Calculator").empty(); }));
  }

  // Keys typed into the calculator, which is closed with OK.
  void Calculate(const std::string& keys) {
    const Window calculator = OpenCalculator();
    Type(keys);
    CloseCalculator(calculator);
  }

  static void Type(const std::string& text) { Xdotool("type --delay 40 '" + text + "'"); }
  static void Keys(const std::string& keys) { Xdotool("key --delay 40 " + keys); }

  // "&reset receipt", the menu's first entry, by keyboard.
  static void ResetReceipt() { Keys("F10 Down Return"); }

  // Whether the whole receipt, copied with Ctrl+A Ctrl+C, comes to read `expected`
  // (line ends as LF); `seen` keeps what it read last.
  bool ReceiptReads(const std::string& expected, std::string& seen) {
    return Eventually(
        [&] {
          Keys("ctrl+a ctrl+c");
          const std::optional<std::string> text = ClipboardText();
          seen = text ? WithoutCarriageReturns(*text) : "(no clipboard)";
          return seen == expected;
        },
        5);
  }

  Started program_{};
  Window main_ = 0;
};
