// The receipt and the calculator used by keyboard, as a user meets them: undo
// that takes back typing and a reset but never the calculator's lines,
// entries that never replace a selection, keys
// that type nothing, the menu from F10, and the focus where the keys go.
#include "receipt_session.h"

namespace {

using ReceiptKeyboard = ReceiptSession;

TEST_F(ReceiptKeyboard, CtrlZTakesBackTypingButNeverTheCalculatorLines) {
  StartReceipt();
  Calculate("12+3=*2=");
  Type("abc");
  Keys("ctrl+z");
  std::string seen;
  EXPECT_TRUE(ReceiptReads("12+3=\n15\n*2=\n30\n", seen)) << seen;
}

TEST_F(ReceiptKeyboard, AnEntryAfterASelectionLeavesTheSelectedLinesInPlace) {
  StartReceipt();
  Calculate("10+20=30+40=");
  ClickAt(main_, kReceiptX, kReceiptY);
  Keys("ctrl+a ctrl+c");
  Calculate("5*5=");
  Type("Total");
  std::string seen;
  // Opened again on 70, the calculator first prints "=" and 70.
  EXPECT_TRUE(ReceiptReads("10+20=\n30\n30+40=\n70\n=\n70\n5*5=\n25\nTotal", seen)) << seen;
}

// Each case starts from a receipt cleared from the menu by keyboard and ends
// by typing "|", so an empty receipt reads too. The calculator keeps its value
// from one case to the next, and opened on a value other than 0 it first
// prints "=" and that value.
TEST_F(ReceiptKeyboard, SequencesOfTypingUndoEntriesAndClearing) {
  struct Step {
    enum { Type, Keys, Calculate, Reset } kind;
    std::string text = {};
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::string receipt;
  };
  const Case cases[] = {
      {"typing, Ctrl+Z, an entry, Ctrl+Z, Ctrl+Z",
       {{Step::Type, "xy"},
        {Step::Keys, "ctrl+z"},
        {Step::Calculate, "2*3="},
        {Step::Keys, "ctrl+z"},
        {Step::Keys, "ctrl+z"}},
       "2*3=\n6\n|"},
      {"a reset, then Ctrl+Z",
       {{Step::Calculate, "1+1="}, {Step::Type, "q"}, {Step::Reset}, {Step::Keys, "ctrl+z"}},
       "=\n6\n1+1=\n2\nq|"},
      {"Ctrl+Z, then Ctrl+Y and Ctrl+Shift+Z redo",
       {{Step::Type, "ab"}, {Step::Keys, "ctrl+z ctrl+y ctrl+z ctrl+shift+z"}},
       "ab|"},
      {"a selection in the middle, an entry, typing",
       {{Step::Calculate, "1+1="},
        {Step::Calculate, "2+2="},
        {Step::Keys, "ctrl+Home Down Down shift+Down"},
        {Step::Calculate, "3+3="},
        {Step::Type, "T"}},
       "=\n2\n1+1=\n2\n=\n2\n2+2=\n4\n=\n4\n3+3=\n6\nT|"},
      {"Tab and Shift+Tab type nothing",
       {{Step::Type, "a"}, {Step::Keys, "Tab shift+Tab"}, {Step::Type, "b"}},
       "ab|"},
      {"Delete deletes forward",
       {{Step::Type, "abc"}, {Step::Keys, "Left Left Delete End"}},
       "ac|"},
      {"a reset, Ctrl+Z, Ctrl+Y",
       {{Step::Type, "ab"}, {Step::Reset}, {Step::Keys, "ctrl+z ctrl+y"}},
       "|"},
      {"a reset, typing, Ctrl+Z twice",
       {{Step::Type, "ab"}, {Step::Reset}, {Step::Type, "q"}, {Step::Keys, "ctrl+z ctrl+z"}},
       "|"},
      {"a reset, an entry, Ctrl+Z",
       {{Step::Type, "ab"}, {Step::Reset}, {Step::Calculate, "2*3="}, {Step::Keys, "ctrl+z"}},
       "=\n6\n2*3=\n6\n|"},
  };
  StartReceipt();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetReceipt();
    for (const Step& step : c.steps) {
      if (step.kind == Step::Type)
        Type(step.text);
      else if (step.kind == Step::Keys)
        Keys(step.text);
      else if (step.kind == Step::Calculate)
        Calculate(step.text);
      else
        ResetReceipt();
    }
    Type("|");
    std::string seen;
    EXPECT_TRUE(ReceiptReads(c.receipt, seen)) << seen;
  }
}

TEST_F(ReceiptKeyboard, F10DownEnterResetsTheReceipt) {
  StartReceipt();
  Calculate("7+8=");
  ResetReceipt();
  Type("after");
  std::string seen;
  EXPECT_TRUE(ReceiptReads("after", seen)) << seen;
}

TEST_F(ReceiptKeyboard, F10ThenAltAndAnUnderlinedLetterRunsThatEntry) {
  StartReceipt();
  Keys("F10 alt+s"); // "&Show calculator"
  const Window calculator = ShownWindow("Calculator");
  ASSERT_NE(calculator, 0u) << Output(program_);
  Type("4*4=");
  CloseCalculator(calculator);
  std::string seen;
  EXPECT_TRUE(ReceiptReads("4*4=\n16\n", seen)) << seen;
}

TEST_F(ReceiptKeyboard, DeleteInTheCalculatorRecordsNothing) {
  StartReceipt();
  const Window calculator = OpenCalculator();
  Type("123");
  Keys("Delete");
  Type("+1=");
  CloseCalculator(calculator);
  std::string seen;
  EXPECT_TRUE(ReceiptReads("123+1=\n124\n", seen)) << seen;
}

TEST_F(ReceiptKeyboard, WithoutAWindowManagerTheKeysReachTheReceiptAndTheCalculator) {
  StartReceipt(false);
  ASSERT_TRUE(Eventually([&] { return Viewable(main_); }));
  Type("xy");
  const Window calculator = OpenCalculator();
  ASSERT_TRUE(Eventually([&] { return Viewable(calculator); }));
  Type("1+1=");
  CloseCalculator(calculator);
  Type("z");
  std::string seen;
  EXPECT_TRUE(ReceiptReads("xy\n1+1=\n2\nz", seen)) << seen;
}

TEST_F(ReceiptKeyboard, CtrlCInTheCalculatorCopiesTheDisplayAndRecordsNothing) {
  StartReceipt();
  const Window calculator = OpenCalculator();
  Type("12*3=");
  Keys("ctrl+c");
  std::optional<std::string> copied;
  EXPECT_TRUE(Eventually([&] {
    copied = ClipboardText();
    return copied == "36";
  })) << copied.value_or("(no clipboard)");
  CloseCalculator(calculator);
  std::string seen;
  EXPECT_TRUE(ReceiptReads("12*3=\n36\n", seen)) << seen;
}

// The text to paste is copied from the receipt, then the receipt is cleared.
TEST_F(ReceiptKeyboard, CtrlVInTheCalculatorTypesTheClipboardUpToSixtyFourCharacters) {
  struct Case {
    std::string pasted;
    std::string receipt;
  };
  const Case cases[] = {
      {"12.5", "12.5+1=\n13.5\n"},
      {std::string(65, '9'), "=\n13.5\n+1=\n14.5\n"},
  };
  StartReceipt();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pasted);
    ResetReceipt();
    Type(c.pasted);
    Keys("shift+Home ctrl+c");
    ResetReceipt();
    const Window calculator = OpenCalculator();
    Keys("ctrl+v");
    Type("+1=");
    CloseCalculator(calculator);
    std::string seen;
    EXPECT_TRUE(ReceiptReads(c.receipt, seen)) << seen;
  }
}

} // namespace
