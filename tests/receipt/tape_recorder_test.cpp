#include "receipt/tape_recorder.h"

#include "calculator/calculator_panel.h"
#include "calculator/number_format.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The calculator's two events wired to the recorder as the receipt window
// wires them, with the tape as a list of lines.
class Tape {
public:
  // A fresh program start empties PendingKeys; reopening the calculator does not.
  explicit Tape(bool programStart = true) {
    if (programStart)
      PendingKeys.clear();
    engine.OnCalcKey = [](TObject*, char& key) { RecordCalcKey(key); };
    engine.OnDisplayChange = [this](TObject*) {
      const TapeEntry entry = TakeTapeEntry(engine.GetDisplayValue());
      lines.push_back(entry.keysLine);
      lines.push_back(entry.valueLine);
    };
  }

  // Typed keys; "[MR]" recalls memory through its button.
  void Type(const std::string& keys) {
    for (size_t i = 0; i < keys.size(); ++i) {
      if (keys.compare(i, 4, "[MR]") == 0) {
        TCalcButton button(nullptr, bkMemoryRecall);
        engine.ButtonClicked(&button);
        i += 3;
        continue;
      }
      char key = keys[i];
      engine.HandleKeyPress(&engine, key);
    }
  }

  TCalculatorPanel engine{nullptr};
  std::vector<std::string> lines;
};

struct Case {
  const char* keys;
  std::vector<std::string> lines;
  const char* pendingAfter = "";
};

TEST(TapeRecorder, WritesOneTwoLineEntryPerComputedDisplay) {
  const Case cases[] = {
      {"12+3=", {"12+3=", "15"}},
      {"0.1+0.2=", {"0.1+0.2=", "0.3"}},
      {"12\b3+4=", {"123+4=", "17"}},
      {"1*1=", {}, "1*1"},
      {"1*1=+2=", {"1*1+2=", "3"}},
      {"5_", {"5_=", "-5"}},
      {"12+3+4=", {"12+3=", "15+", "4=", "19"}},
      {"12+3=+3+", {"12+3=", "15", "+3=", "18+"}},
      {"12+C", {"12+C=", "0"}},
      {"5/0=C", {"5/0C=", "0"}},
      {"5/0=7C", {std::string("5/0\0C=", 6), "0"}}, // code 0 is recorded as delivered
      {"12+3", {}, "12+3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Tape tape;
    tape.Type(c.keys);
    EXPECT_EQ(tape.lines, c.lines);
    EXPECT_EQ(PendingKeys, c.pendingAfter);
  }
}

TEST(TapeRecorder, ADisplayChangeWithoutPendingKeysWritesALoneEquals) {
  Tape tape;
  tape.engine.SetDisplayValue(5); // the calculator opening with a value
  EXPECT_EQ(tape.lines, (std::vector<std::string>{"=", "5"}));
}

TEST(TapeRecorder, ALoneOperatorMovesToTheValueLine) {
  Tape tape;
  tape.engine.Memory = 4;
  tape.Type("12+3=+[MR]");
  EXPECT_EQ(tape.lines, (std::vector<std::string>{"12+3=", "15", "=", "4+"}));
}

TEST(TapeRecorder, KeysPendingWhenTheCalculatorClosesLeadTheNextEntry) {
  {
    Tape first;
    first.Type("7*");
  }
  Tape reopened(false);
  reopened.Type("6+1=");
  EXPECT_EQ(reopened.lines, (std::vector<std::string>{"7*6+1=", "7"}));
}

TEST(TapeRecorder, NumbersFollowTheDecimalSeparatorAtFullPrecision) {
  const char saved = DecimalSeparator();
  SetDecimalSeparator(',');
  Tape tape;
  tape.Type("1,5/3=");
  EXPECT_EQ(tape.lines, (std::vector<std::string>{"1,5/3=", "0,5"}));
  Tape third;
  third.Type("1/3=");
  EXPECT_EQ(third.lines, (std::vector<std::string>{"1/3=", "0,33333333333333"}));
  // The tape prints the number the display reads, so a shorter display gives a shorter number.
  Tape short4;
  short4.engine.Precision = 4;
  short4.Type("2/3=");
  EXPECT_EQ(short4.lines, (std::vector<std::string>{"2/3=", "0,666"}));
  SetDecimalSeparator(saved);
}

} // namespace
