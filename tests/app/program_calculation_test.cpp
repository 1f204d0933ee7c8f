// One calculation typed into the running program reaches its receipt; the
// receipt is read back the way a user takes it elsewhere, through the clipboard.
#include "desktop_session.h"

namespace {

// Device pixels: the calculator picture is the first of the button row under
// the 26-pixel menu bar; OK is the calculator's tick button.
constexpr int kCalculatorPictureX = 25, kCalculatorPictureY = 26 + 186 + 25;
constexpr int kOkX = 65, kOkY = 45;
constexpr int kReceiptX = 100, kReceiptY = 80;

using ProgramCalculation = DesktopSession;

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
