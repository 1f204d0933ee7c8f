// Windows of the running program that another program destroys: the
// calculator counts as closed, and the receipt goes on. (The receipt window's
// own end is among the journal's ends.)
#include "receipt_session.h"

namespace {

using DestroyedWindows = ReceiptSession;

TEST_F(DestroyedWindows, ADestroyedCalculatorCountsAsClosedAndOpensAgain) {
  StartReceipt();
  const Window calculator = OpenCalculator();
  ASSERT_TRUE(Eventually([&] { return ActiveWindow() == calculator; }));
  Type("12+3=");
  Xdotool("windowclose " + std::to_string(calculator));
  ASSERT_TRUE(Eventually([&] { return WindowsTitled("Calculator").empty(); }));
  ASSERT_TRUE(Running(program_)) << Output(program_);

  // The receipt takes keys again: the calculator's modal showing is over.
  ClickAt(main_, kReceiptX, kReceiptY);
  Keys("ctrl+End");
  Type("x");
  std::string seen;
  EXPECT_TRUE(ReceiptReads("12+3=\n15\nx", seen)) << seen;
  Keys("ctrl+End Return");
  Calculate("2+3=");
  EXPECT_TRUE(ReceiptReads("12+3=\n15\nx\n2+3=\n5\n", seen)) << seen;
  EXPECT_TRUE(Running(program_));
  EXPECT_EQ(Output(program_), "");
}

} // namespace
