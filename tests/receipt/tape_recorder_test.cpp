#include "receipt/tape_recorder.h"

#include "calculator/engine/calculator_engine.h"
#include "calculator/engine/number_format.h"
#include "platform/classlib/objects/strings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The recorder attached to a calculator engine, with the tape as a list of lines.
class Tape {
public:
  // A fresh program start empties PendingKeys; reopening the calculator does not.
  explicit Tape(bool programStart = true) {
    if (programStart)
      PendingKeys.clear();
    AttachTapeRecorder(engine, tape);
  }

  // Keys; "[MR]" recalls memory through its button.
  void Type(const std::string& keys) {
    for (size_t i = 0; i < keys.size(); ++i) {
      if (keys.compare(i, 4, "[MR]") == 0) {
        engine.ClickButton(bkMemoryRecall);
        i += 3;
        continue;
      }
      engine.ProcessKey(keys[i]);
    }
  }

  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (int i = 0; i < tape.Count(); ++i)
      lines.push_back(tape.Strings(i));
    return lines;
  }

  TCalculatorEngine engine;
  TStringList tape;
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
    EXPECT_EQ(tape.Lines(), c.lines);
    EXPECT_EQ(PendingKeys, c.pendingAfter);
  }
}

TEST(TapeRecorder, ADisplayChangeWithoutPendingKeysWritesALoneEquals) {
  Tape tape;
  tape.engine.SetDisplayValue(5); // the calculator opening with a value
  EXPECT_EQ(tape.Lines(), (std::vector<std::string>{"=", "5"}));
}

TEST(TapeRecorder, ALoneOperatorMovesToTheValueLine) {
  Tape tape;
  tape.engine.Memory = 4;
  tape.Type("12+3=+[MR]");
  EXPECT_EQ(tape.Lines(), (std::vector<std::string>{"12+3=", "15", "=", "4+"}));
}

TEST(TapeRecorder, KeysPendingWhenTheCalculatorClosesLeadTheNextEntry) {
  {
    Tape first;
    first.Type("7*");
  }
  Tape reopened(false);
  reopened.Type("6+1=");
  EXPECT_EQ(reopened.Lines(), (std::vector<std::string>{"7*6+1=", "7"}));
}

TEST(TapeRecorder, NumbersFollowTheDecimalSeparatorAtFullPrecision) {
  const char saved = DecimalSeparator();
  SetDecimalSeparator(',');
  Tape tape;
  tape.Type("1,5/3=");
  EXPECT_EQ(tape.Lines(), (std::vector<std::string>{"1,5/3=", "0,5"}));
  Tape third;
  third.Type("1/3=");
  EXPECT_EQ(third.Lines(), (std::vector<std::string>{"1/3=", "0,33333333333333"}));
  // The tape prints the number the display reads, so a shorter display gives a shorter number.
  Tape short4;
  short4.engine.Precision = 4;
  short4.Type("2/3=");
  EXPECT_EQ(short4.Lines(), (std::vector<std::string>{"2/3=", "0,666"}));
  SetDecimalSeparator(saved);
}

} // namespace
