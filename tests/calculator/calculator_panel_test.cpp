/*
 * Plays key scripts into a TCalculatorPanel and compares the events and state that come out. A
 * script given to Type reaches the panel through two overrides in Rig, PressKey for characters and
 * ClickButton for bracketed names such as [MR], and the handlers append to one events list in the
 * order they fire. Later tests give the panel child buttons, after which a typed key that has a
 * button arrives as a click on it.
 */
#include "calculator/calculator_panel.h"

#include "calculator/engine/number_format.h"
#include "engine/key_script_rig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The keypad over the engine: keys through HandleKeyPress, buttons through
// ButtonClicked, with the keypad as every event's sender.
class Rig : public TKeyScriptRig {
public:
  Rig() {
    engine.OnCalcKey = [this](TObject*, char& key) { RecordCalcKey(key); };
    engine.OnDisplayTextChange = [this](TObject*) {
      // The whole text is recorded at each change, so a display that is emptied on the way to a
      // new number leaves a bare "Text:" in the list.
      events.push_back("Text:" + engine.DisplayText());
    };
    engine.OnDisplayChange = FromKeypad(Recorder("DisplayChange"));
    engine.OnResult = FromKeypad(Recorder("Result"));
    engine.OnError = FromKeypad(Recorder("Error"));
    engine.OnAccept = FromKeypad(Recorder("Accept"));
    engine.OnCancel = FromKeypad(Recorder("Cancel"));
  }

  TCalculatorPanel engine{nullptr};

private:
  // Wraps a recorder that takes no arguments in the sender-taking form the panel's events need;
  // the sender is dropped here.
  static TNotifyEvent FromKeypad(std::function<void()> record) {
    return [record](TObject*) { record(); };
  }
  void PressKey(char key) override { engine.HandleKeyPress(&engine, key); }
  void ClickButton(TCalcButtonKind kind) override {
    // The button lives for this one click and has no owner or parent, so ButtonClicked has just
    // the sender to tell which key was meant.
    auto button = std::make_unique<TCalcButton>(nullptr, kind);
    engine.ButtonClicked(button.get());
  }
};

// The keypad raises its engine's events as its own, in the engine's order,
// with itself as sender.
TEST(Keypad, RaisesTheEnginesEventsAsItsOwnInTheSameOrder) {
  Rig rig;
  int foreignSenders = 0;
  auto record = [&](const char* name) {
    return [&, name](TObject* sender) {
      foreignSenders += sender != &rig.engine;
      rig.events.push_back(name);
    };
  };
  // These replace the handlers set by Rig's constructor. OnDisplayTextChange keeps its old one,
  // which is why "Text:" entries still appear among the expected events.
  rig.engine.OnDisplayChange = record("DisplayChange");
  rig.engine.OnResult = record("Result");
  rig.engine.OnError = record("Error");
  rig.engine.OnAccept = record("Accept");
  rig.engine.OnCancel = record("Cancel");
  rig.engine.OnCalcKey = [&](TObject* sender, char& key) {
    foreignSenders += sender != &rig.engine;
    rig.events.push_back(std::string("CalcKey(") + key + ")");
  };
  // The first digit of a number empties the display before it is added, [OK] and [CANCEL] raise no
  // CalcKey, and the division of 15 by 0 raises Error and Result but no DisplayChange.
  rig.Type("12+3=[OK]/0=[CANCEL]");
  const std::vector<std::string> expected = {
      "CalcKey(1)", "Text:",      "Text:1",        "CalcKey(2)", "Text:12",
      "CalcKey(+)", "CalcKey(3)", "Text:0",        "Text:",      "Text:3",
      "CalcKey(=)", "Text:15",    "DisplayChange", "Result",     "Accept",
      "CalcKey(/)", "CalcKey(0)", "Text:0",        "Text:",      "Text:0",
      "CalcKey(=)", "Text:Error", "Error",         "Result",     "Cancel"};
  EXPECT_EQ(rig.events, expected);
  EXPECT_EQ(foreignSenders, 0);
}

// The keypad's fields are the engine's state, not a copy of it.
TEST(Keypad, FieldsReadAndWriteTheEnginesOneCopy) {
  Rig rig;
  rig.engine.Memory = 4;
  rig.engine.Precision = 3;
  // Recall shows 4, then precision 3 lets in 123 and drops the last 4, so the sum is 4 + 123 =
  // 127.
  rig.Type("[MR]+1234=");
  TCalculatorEngine& engine = rig.engine.Engine();
  EXPECT_EQ(engine.DisplayText(), "127");
  EXPECT_EQ(engine.Memory, 4);
  EXPECT_EQ(engine.Precision, 3);
  engine.EntryState = esError;
  EXPECT_EQ(rig.engine.EntryState, esError);
  // The error state makes the display value 0, although the last result was 127.
  EXPECT_EQ(rig.engine.GetDisplayValue(), 0);
  engine.PendingOperator = '*';
  engine.Operand = 2;
  engine.BeepOnError = false;
  EXPECT_EQ(rig.engine.PendingOperator, '*');
  EXPECT_EQ(rig.engine.Operand, 2);
  EXPECT_FALSE(rig.engine.BeepOnError);
}

TEST(Keypad, MemoryIndicatorShowsMWhileMemoryIsNotZero) {
  Rig rig;
  auto* indicator = new TLabel(&rig.engine);
  rig.engine.MemoryIndicator = indicator;
  rig.Type("5[MS]");
  EXPECT_EQ(indicator->Caption(), "M");
  rig.Type("[MC]");
  EXPECT_EQ(indicator->Caption(), "");
}

TEST(Keypad, DisplayControlMirrorsTheDisplayText) {
  Rig rig;
  TLabel label(nullptr);
  rig.engine.DisplayControl = &label;
  rig.Type("12+3=");
  EXPECT_EQ(label.Caption(), "15");
  rig.Type("/0=");
  EXPECT_EQ(label.Caption(), "Error");
}

TEST(CalcButton, TagIsTheKeyPositionForKeyKindsAndMinusOneOtherwise) {
  for (int kind = 0; kind < kCalcButtonKindCount; ++kind) {
    TCalcButton button(nullptr, static_cast<TCalcButtonKind>(kind));
    // Kinds 1 to 22 stand for keys and their tag is one less, so kind 1 has tag 0 and kind 22 has
    // tag 21; kind 0 and those above 22 get -1.
    const int expected = kind >= 1 && kind <= 22 ? kind - 1 : -1;
    EXPECT_EQ(button.Tag(), expected) << kind;
    EXPECT_EQ(button.Kind, kind);
  }
  // The tag doubles as the index into KeyButtonChars, so the order of the kinds and of that table
  // must stay in step.
  EXPECT_EQ(KeyButtonChars[bkClear - 1], 'C');
  EXPECT_EQ(KeyButtonChars[bkBackspace - 1], '\b');
}

// A keypad with some of its buttons, wired as the calculator window wires them.
class KeypadWithButtons : public testing::Test {
protected:
  TCalcButton* Add(TCalcButtonKind kind) {
    auto* button = new TCalcButton(&rig.engine, kind);
    button->OnClick = Bind(&rig.engine, &TCalculatorPanel::ButtonClicked);
    button->SetParent(&rig.engine);
    return button;
  }
  Rig rig;
};

TEST_F(KeypadWithButtons, TypedKeysGoThroughTheirButtonsInTheButtonsForm) {
  for (TCalcButtonKind kind :
       {bkDigit1, bkDigit2, bkDecimal, bkEquals, bkClear, bkSquareRoot, bkReciprocal, bkAdd})
    Add(kind);
  int clicks = 0;
  // The counting handler still forwards to ButtonClicked, so the calculation goes on. The cast
  // relies on the panel's children all being buttons from Add.
  for (int i = 0; i < rig.engine.ControlCount(); ++i)
    static_cast<TCalcButton*>(rig.engine.Controls(i))->OnClick = [&](TObject* sender) {
      ++clicks;
      rig.engine.ButtonClicked(sender);
    };
  // Six keys give six clicks and 1.2 + 1 = 2.2. Enter is turned into a click on the "=" button, so
  // the key event carries "=" and not the carriage return.
  rig.Type("1,2+1\r");
  EXPECT_EQ(rig.engine.DisplayText(), "2.2");
  EXPECT_EQ(clicks, 6); // "+" and its button both exist; "," arrives as "."
  EXPECT_TRUE(rig.Saw("CalcKey(=)"));
  EXPECT_FALSE(rig.Saw("CalcKey(\r)"));
  rig.Type("\x1b");
  EXPECT_TRUE(rig.Saw("CalcKey(C)"));
  // With a square-root button present, the lower-case q finds it and arrives as Q, giving 2 from
  // 4.
  rig.Type("4q");
  EXPECT_EQ(rig.engine.DisplayText(), "2");
  EXPECT_TRUE(rig.Saw("CalcKey(Q)"));
}

TEST_F(KeypadWithButtons, FindKeyButtonTakesTheFirstSpeedButtonWithTheTag) {
  // A decoy that shares tag 5 and comes before the real buttons; a search by tag alone would
  // return it.
  auto* notAButton = new TPanel(&rig.engine);
  notAButton->SetTag(5);
  notAButton->SetParent(&rig.engine);
  auto* first = Add(bkDigit5);
  Add(bkDigit5);
  EXPECT_EQ(rig.engine.FindKeyButton('5'), first);
  EXPECT_EQ(rig.engine.FindKeyButton('6'), nullptr);
  EXPECT_EQ(rig.engine.FindKeyButton('%'), nullptr);
  EXPECT_EQ(rig.engine.FindKeyButton(0), nullptr);
}

} // namespace
