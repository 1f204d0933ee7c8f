/*
 * Exercises TCalculatorEngine without any window: a script sends characters to ProcessKey and
 * bracketed names to ClickButton, and the callbacks write to one events list. A table of scripts
 * and final displays runs under both decimal separators, while the single tests clear the list in
 * mid-script to compare what one key raises, and in which order. The decimal separator is shared
 * state outside the engine, so tests that set it save the old one and put it back.
 */
#include "calculator/engine/calculator_engine.h"

#include "calculator/engine/number_format.h"
#include "key_script_rig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// The engine itself: keys through ProcessKey, buttons through ClickButton.
class Rig : public TKeyScriptRig {
public:
  Rig() {
    engine.OnCalcKey = [this](char& key) { RecordCalcKey(key); };
    engine.OnDisplayTextChange = [this] { events.push_back("Text:" + engine.DisplayText()); };
    engine.OnDisplayChange = Recorder("DisplayChange");
    engine.OnResult = Recorder("Result");
    engine.OnError = Recorder("Error");
    engine.OnAccept = Recorder("Accept");
    engine.OnCancel = Recorder("Cancel");
  }

  TCalculatorEngine engine;

private:
  void PressKey(char key) override { engine.ProcessKey(key); }
  void ClickButton(TCalcButtonKind kind) override { engine.ClickButton(kind); }
};

// A script with the display it should end in, after the memory has been set to the given number.
// Points in both strings stand for whichever separator is being tried.
struct Case {
  const char* keys;
  const char* display;
  double memory = 0;
};

// Keys as typed, with the display they leave behind.
const Case kCases[] = {
    {"12+3=", "15"},
    {"10/0=", "Error"},
    {"10/0=7", "Error"},
    {"10/0=C", "0"},
    {"2*5%", "0.1"},
    {"200+10%", "220"},
    {"50*10%", "5"},
    {"9Q", "3"},
    {"16+9Q=", "3"},
    {"0R", "Error"},
    {"4_Q", "Error"},
    {"1*1=", "1"},
    {"5+=", "5"},
    {"5+*3=", "15"},
    {"1/3=", "0.33333333333333"},
    {"12..", "12."},
    {"12.+", "12."},
    {"12.[OK]", "12"},
    {"0_5", "-05"},
    {"1234561234561234", "123456123456123"},
    {"123_123456789012", "-123123456789012"},
    {"1234567.12345678", "1234567.1234567"},
    {"123451234512345_", "-1.23451234512345E14"},
    {"123451234512345_67", "-1.23451234512345E14"},
    {"123=\b", "0"},
    {"4_\b", "0"},
    {"12.5[MS][MR]3", "12.53"},
    {"16+[MR]=", "20", 4},
    {"\x1b", "0"},
    {"7\r", "7"},
    {"2+3\r", "5"},
    {"9q", "9"}, // no square-root button here, and lower-case keys do nothing
    {"5[M+][M+][MR]", "10"},
    {"1E20", "120"},
};

class EngineTable : public testing::TestWithParam<char> {};

// Entry stops at 15 characters, counting the point but not the minus: 1234567.1234567 is full,
// while -123123456789012 still fits. Percent depends on the pending operator: 200+10% adds 10% of
// 200 and gives 220, while 50*10% gives 5.
TEST_P(EngineTable, KeysLeaveTheDisplayExpected) {
  const char separator = GetParam();
  const char saved = DecimalSeparator();
  SetDecimalSeparator(separator);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.keys);
    // A new rig for each row, so no operand, memory or error is carried into the next.
    Rig rig;
    rig.engine.Memory = c.memory;
    std::string keys = c.keys, display = c.display;
    // The script and the expected display are both rewritten, so one table serves for either
    // separator.
    for (char& ch : keys)
      if (ch == '.')
        ch = separator;
    for (char& ch : display)
      if (ch == '.')
        ch = separator;
    rig.Type(keys);
    EXPECT_EQ(rig.engine.DisplayText(), display);
  }
  SetDecimalSeparator(saved);
}

INSTANTIATE_TEST_SUITE_P(Separators, EngineTable, testing::Values('.', ','));

TEST(Engine, CommaAndPointBothEnterTheSeparator) {
  const char saved = DecimalSeparator();
  SetDecimalSeparator(',');
  for (const char* keys : {"1,5", "1.5"}) {
    Rig rig;
    rig.Type(keys);
    EXPECT_EQ(rig.engine.DisplayText(), "1,5");
  }
  Rig rig;
  // The comma also has to be read back as a decimal separator when calculating: 1.5 * 2 = 3.
  rig.Type("1,5*2=");
  EXPECT_EQ(rig.engine.DisplayText(), "3");
  SetDecimalSeparator(saved);
}

TEST(Engine, ResultRaisesDisplayChangeThenResultAndKeepsTheOperand) {
  Rig rig;
  rig.Type("12+3");
  // Drops what typing raised, so that the list below holds the effect of "=" alone.
  rig.events.clear();
  rig.Type("=");
  EXPECT_EQ(rig.events,
            (std::vector<std::string>{"CalcKey(=)", "Text:15", "DisplayChange", "Result"}));
  // The result stays as operand with "=" pending, and the new-entry state makes the next digit
  // start a new number.
  EXPECT_EQ(rig.engine.Operand, 15);
  EXPECT_EQ(rig.engine.PendingOperator, '=');
  EXPECT_EQ(rig.engine.EntryState, esNewEntry);
}

TEST(Engine, DivisionByZeroEntersTheErrorStateWithoutDisplayChange) {
  Rig rig;
  rig.Type("10/0");
  rig.events.clear();
  rig.Type("=");
  EXPECT_EQ(rig.events, (std::vector<std::string>{"CalcKey(=)", "Text:Error", "Error", "Result"}));
  // The 10 is given up on an error, so no later operator can go on from it.
  EXPECT_EQ(rig.engine.Operand, 0);
  EXPECT_EQ(rig.engine.GetDisplayValue(), 0);
  EXPECT_EQ(rig.engine.EntryState, esError);
}

TEST(Engine, InTheErrorStateOnlyClearActsAndOtherKeysArriveAsCodeZero) {
  Rig rig;
  rig.engine.Memory = 3;
  rig.Type("0R");
  rig.events.clear();
  // The two keys still raise the key event, with code zero, while the four buttons raise nothing
  // and leave the memory at 3. Clearing the memory and Cancel do work in this state, as the next
  // script shows.
  rig.Type("7+[M+][MS][MR][OK]");
  EXPECT_EQ(rig.events, (std::vector<std::string>{"CalcKey(^@)", "CalcKey(^@)"}));
  EXPECT_EQ(rig.engine.DisplayText(), "Error");
  EXPECT_EQ(rig.engine.Memory, 3);
  rig.Type("[MC][CANCEL]");
  EXPECT_EQ(rig.engine.Memory, 0);
  EXPECT_TRUE(rig.Saw("Cancel"));
  rig.events.clear();
  rig.Type("C");
  EXPECT_EQ(rig.events, (std::vector<std::string>{"CalcKey(C)", "Text:0", "DisplayChange"}));
  EXPECT_EQ(rig.engine.EntryState, esNewEntry);
  EXPECT_EQ(rig.engine.PendingOperator, '=');
}

TEST(Engine, PercentAndUnaryResultsFollowTheirEventRules) {
  Rig rig;
  rig.Type("2*5");
  rig.events.clear();
  rig.Type("%");
  // Percent completes a calculation, 2 * 5 / 100 = 0.1, and so raises Result. The square root
  // below changes the display but raises no Result.
  EXPECT_EQ(rig.events,
            (std::vector<std::string>{"CalcKey(%)", "Text:0.1", "DisplayChange", "Result"}));
  EXPECT_EQ(rig.engine.PendingOperator, '%');

  Rig unary;
  unary.Type("9");
  unary.events.clear();
  unary.Type("Q");
  EXPECT_EQ(unary.events, (std::vector<std::string>{"CalcKey(Q)", "Text:3", "DisplayChange"}));
  EXPECT_EQ(unary.engine.PendingOperator, 0);
}

TEST(Engine, UnchangedResultTextRaisesNoDisplayChange) {
  Rig rig;
  rig.Type("1*1");
  rig.events.clear();
  rig.Type("=");
  // The display read 1 before "=" and reads 1 after it, so neither text event fires, but the
  // result is still announced.
  EXPECT_EQ(rig.events, (std::vector<std::string>{"CalcKey(=)", "Result"}));
}

TEST(Engine, TypingChangesTheTextButNeverRaisesDisplayChange) {
  Rig rig;
  rig.Type("12+3=");
  rig.events.clear();
  // The first digit after a result resets the display to 0 and empties it before the 4 goes in;
  // the point and Backspace then change the text in one step each.
  rig.Type("4.\b");
  EXPECT_EQ(rig.events,
            (std::vector<std::string>{"CalcKey(4)", "Text:0", "Text:", "Text:4", "CalcKey(.)",
                                      "Text:4.", "CalcKey(\b)", "Text:4"}));
}

TEST(Engine, CalcKeyComesFirstAndItsHandlerMayReplaceOrSuppressTheKey) {
  Rig rig;
  std::string seenDisplay;
  rig.engine.OnCalcKey = [&](char& key) {
    // Read inside the handler to show the order: when the 4 is announced, the display is still 0.
    seenDisplay = rig.engine.DisplayText();
    if (key == '5')
      key = 0;
    if (key == '6')
      key = '9';
  };
  rig.Type("4");
  EXPECT_EQ(seenDisplay, "0");
  rig.Type("56");
  // The 5 was cleared to zero and dropped, and the 6 went in as 9.
  EXPECT_EQ(rig.engine.DisplayText(), "49");
}

TEST(Engine, MemoryRecallAndOkRaiseTheirEventsInOrder) {
  Rig rig;
  rig.engine.Memory = 4;
  rig.Type("7+");
  rig.events.clear();
  rig.Type("[MR]");
  // Recall raises no key event. It leaves the engine in the entering state, so the digits typed
  // next are added to the 4 and make 43.
  EXPECT_EQ(rig.events, (std::vector<std::string>{"Text:0", "Text:4", "DisplayChange"}));
  EXPECT_EQ(rig.engine.EntryState, esEntering);

  rig.Type("3.");
  rig.events.clear();
  rig.Type("[OK]");
  // OK first tidies "43." to 43, which counts as a display change, and raises Accept last.
  EXPECT_EQ(rig.events, (std::vector<std::string>{"Text:43", "DisplayChange", "Accept"}));
}

TEST(Engine, PrecisionBelowTwoStillEntersTwoDigits) {
  Rig rig;
  rig.engine.Precision = 0;
  rig.Type("123");
  EXPECT_EQ(rig.engine.DisplayText(), "12");
  rig.Type("/7=");
  // Results are cut to the same two digits: 12 / 7 is 1.714 and shows as 1.7.
  EXPECT_EQ(rig.engine.DisplayText(), "1.7");
}

// A display that holds no finite number cannot be computed with: the engine
// shows "Error" instead of raising a conversion error.
TEST(Engine, UnreadableDisplayEntersTheErrorState) {
  // The memory is set directly because such numbers cannot be typed: E is not a key, and 1E20
  // enters 120.
  struct Row {
    double memory;
    const char* keys;
    const char* display;
  };
  const Row rows[] = {
      {1e308, "[MR]*10=", "Error"}, // overflow to +Inf
      {HUGE_VAL, "[MR]5", "+Inf"},  // an infinity takes no digits
      {HUGE_VAL, "[MR]=", "Error"},      {-HUGE_VAL, "[MR]Q", "Error"},
      {1e20, "[MR]\b\b+", "Error"},      // exponent cut back to "1E"
      {1e20, "[MR]\b=", "1E2"},          // "1E2" still reads as 100
      {1e20, "[MR].[OK]", "Error"},      // "1E20." never accepted
      {1e308, "[MR][M+][MR]=", "Error"}, // the memory sum overflowed to +Inf
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.keys);
    Rig rig;
    rig.engine.Memory = row.memory;
    rig.Type(row.keys);
    EXPECT_EQ(rig.engine.DisplayText(), row.display);
    EXPECT_FALSE(rig.Saw("Accept"));
  }
}

TEST(Engine, OverflowShowsInfinityToDisplayChangeThenError) {
  Rig rig;
  rig.engine.Memory = 1e308;
  rig.Type("[MR]*10");
  rig.events.clear();
  rig.Type("=");
  double seen = 0;
  EXPECT_EQ(rig.events, (std::vector<std::string>{"CalcKey(=)", "Text:+Inf", "DisplayChange",
                                                  "Text:Error", "Error", "Result"}));
  rig.Type("C");
  rig.engine.Memory = 1e308;
  // Set after C, which raises a display change of its own. The last change seen is the infinity,
  // as the switch to "Error" raises none.
  rig.engine.OnDisplayChange = [&] { seen = rig.engine.GetDisplayValue(); };
  rig.Type("[MR]*10=");
  EXPECT_EQ(seen, HUGE_VAL);
  EXPECT_EQ(rig.engine.Operand, 0);
}

TEST(Engine, PresetIsTheDialogsSeedingBeforeItsWindowShows) {
  struct Row {
    double memory;
    uint8_t precision;
    double value;
    std::vector<std::string> events;
    const char* display;
    uint8_t precisionAfter;
  };
  // The memory event comes first in each row, and the display events follow only for a value other
  // than 0. Precision 0 and 1 are raised to 2.
  const Row rows[] = {
      {0, 15, 0, {"Memory"}, "0", 15},
      {4, 0, 0, {"Memory"}, "0", 2},
      {0, 1, 7, {"Memory", "Text:7", "DisplayChange"}, "7", 2},
      {0, 15, 12.5, {"Memory", "Text:12.5", "DisplayChange"}, "12.5", 15},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.display);
    Rig rig;
    rig.engine.OnMemoryChange = [&] { rig.events.push_back("Memory"); };
    rig.engine.Preset(row.memory, row.precision, false, row.value);
    EXPECT_EQ(rig.events, row.events);
    EXPECT_EQ(rig.engine.DisplayText(), row.display);
    EXPECT_EQ(rig.engine.Memory, row.memory);
    EXPECT_EQ(rig.engine.Precision, row.precisionAfter);
    EXPECT_FALSE(rig.engine.BeepOnError);
    // A value that was shown counts as a finished result, with "=" pending; with value 0 no
    // operator is set.
    EXPECT_EQ(rig.engine.PendingOperator, row.value != 0 ? '=' : 0);
  }
  // A preset value is a result: the next digit starts a new number.
  Rig rig;
  rig.engine.Preset(0, 15, true, 7);
  // Had the 3 been added to the preset 7, the sum would be 73 + 4 = 77.
  rig.Type("3+4=");
  EXPECT_EQ(rig.engine.DisplayText(), "7");
}

TEST(Engine, MemoryButtonsReportEveryChangeOfMemory) {
  Rig rig;
  int changes = 0;
  rig.engine.OnMemoryChange = [&] { ++changes; };
  rig.Type("5[MS][M+][MR][MC]");
  // Memory goes 5, 10 and back to 0, one report for each step.
  EXPECT_EQ(changes, 3); // recall reads the memory, it does not change it
  EXPECT_EQ(rig.engine.Memory, 0);
}

TEST(Engine, KeyButtonTagFindsTheButtonThatStandsForATypedKey) {
  const char saved = DecimalSeparator();
  SetDecimalSeparator(',');
  // Characters that do the same job share a tag, such as Enter with "=" and Escape with c. Zero, a
  // line feed and a character above the ASCII range, which may be negative as a char, must give
  // -1.
  const std::pair<char, int> cases[] = {
      {'0', 0},  {'9', 9},     {'_', 10}, {',', 11}, {'.', 11},  {'/', 12},    {'+', 15},
      {'q', 16}, {'Q', 16},    {'%', 17}, {'r', 18}, {'=', 19},  {'\r', 19},   {'\b', 20},
      {'c', 21}, {'\x1b', 21}, {'x', -1}, {0, -1},   {'\n', -1}, {'\xB1', -1},
  };
  for (const auto& [key, tag] : cases)
    EXPECT_EQ(KeyButtonTag(key), tag) << int(key);
  SetDecimalSeparator(saved);
}

} // namespace
