/*
 * Checks the calculator window and the dialog that runs it, through the class library's own
 * controls and simulated input. Tables of expected buttons cover both layouts, ShownWindow
 * compares typed keys with clicks on a visible form, and Dialog queues a script that plays inside
 * the modal window while Execute is waiting. What a run did is read afterwards from the dialog's
 * Value and Memory and from the events the fixture has noted. Pictures are registered once before
 * the tests, since some buttons are expected to show one.
 */
#include "calculator/calc_pictures.h"
#include "calculator/calculator_dialog.h"
#include "calculator/calculator_form.h"
#include "calculator/engine/number_format.h"
#include "platform/classlib/testing/test_kit.h"

#include <FL/Enumerations.H>
#include <FL/Fl.H>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

class Pictures : public testing::Environment {
  void SetUp() override { RegisterCalculatorPictures(); }
};
// The initialiser runs before main, early enough for the environment to take part in the run.
// GoogleTest takes ownership of the object, so nothing here deletes it.
const auto* const kPictures = testing::AddGlobalTestEnvironment(new Pictures);

// Finds the first button of a kind among the keypad's direct children, or returns null when the
// layout has none. Several callers dereference the result at once, so they must ask for a kind
// that their layout contains.
TCalcButton* ButtonOf(TCalculatorPanel& keypad, TCalcButtonKind kind) {
  for (int i = 0; i < keypad.ControlCount(); ++i)
    if (auto* button = dynamic_cast<TCalcButton*>(keypad.Controls(i));
        button && button->Kind == kind)
      return button;
  return nullptr;
}

int ButtonCount(TCalculatorPanel& keypad) {
  int count = 0;
  // The cast gives null for children that are not buttons, such as the memory frame, and these add
  // 0.
  for (int i = 0; i < keypad.ControlCount(); ++i)
    count += dynamic_cast<TCalcButton*>(keypad.Controls(i)) != nullptr;
  return count;
}

// One expected button. Left and top are counted from the keypad's corner, as the keypad is its
// parent, and the rows with a picture have an empty caption.
struct ButtonRow {
  TCalcButtonKind kind;
  int left, top, width, height;
  const char* caption;
  bool picture;
};

// Every button of the normal keypad: place, size, caption and whether it shows a picture.
const ButtonRow kNormal[] = {
    {bkDigit0, 47, 104, 36, 22, "0", false},
    {bkDigit1, 47, 80, 36, 22, "1", false},
    {bkDigit2, 85, 80, 36, 22, "2", false},
    {bkDigit3, 123, 80, 36, 22, "3", false},
    {bkDigit4, 47, 56, 36, 22, "4", false},
    {bkDigit5, 85, 56, 36, 22, "5", false},
    {bkDigit6, 123, 56, 36, 22, "6", false},
    {bkDigit7, 47, 32, 36, 22, "7", false},
    {bkDigit8, 85, 32, 36, 22, "8", false},
    {bkDigit9, 123, 32, 36, 22, "9", false},
    {bkSign, 85, 104, 36, 22, "", true},
    {bkDecimal, 123, 104, 36, 22, ".", false},
    {bkDivide, 161, 32, 36, 22, "/", false},
    {bkMultiply, 161, 56, 36, 22, "", true},
    {bkSubtract, 161, 80, 36, 22, "", true},
    {bkAdd, 161, 104, 36, 22, "", true},
    {bkSquareRoot, 199, 32, 36, 22, "sqrt", false},
    {bkPercent, 199, 56, 36, 22, "%", false},
    {bkReciprocal, 199, 80, 36, 22, "1/x", false},
    {bkEquals, 199, 104, 36, 22, "=", false},
    {bkBackspace, 145, 6, 44, 22, "<-", false},
    {bkClear, 191, 6, 44, 22, "C", false},
    {bkMemoryAdd, 5, 104, 36, 22, "MP", false},
    {bkMemoryStore, 5, 80, 36, 22, "MS", false},
    {bkMemoryRecall, 5, 56, 36, 22, "MR", false},
    {bkMemoryClear, 5, 32, 36, 22, "MC", false},
    {bkOk, 47, 6, 36, 22, "", true},
    {bkCancel, 85, 6, 36, 22, "", true},
};

// The simple layout has text captions throughout and no memory, OK, Cancel, square-root, percent
// or reciprocal keys. Columns lie 23 pixels apart, a key of 21 and a gap of 2, so "=" covers two
// columns with 21 + 2 + 21 = 44. The sign key's caption is the plus-minus sign in UTF-8.
const ButtonRow kSimple[] = {
    {bkDigit0, 6, 75, 21, 21, "0", false},       {bkDigit1, 6, 52, 21, 21, "1", false},
    {bkDigit2, 29, 52, 21, 21, "2", false},      {bkDigit3, 52, 52, 21, 21, "3", false},
    {bkDigit4, 6, 29, 21, 21, "4", false},       {bkDigit5, 29, 29, 21, 21, "5", false},
    {bkDigit6, 52, 29, 21, 21, "6", false},      {bkDigit7, 6, 6, 21, 21, "7", false},
    {bkDigit8, 29, 6, 21, 21, "8", false},       {bkDigit9, 52, 6, 21, 21, "9", false},
    {bkSign, 52, 75, 21, 21, "\xC2\xB1", false}, {bkDecimal, 29, 75, 21, 21, ".", false},
    {bkDivide, 75, 6, 21, 21, "/", false},       {bkMultiply, 75, 29, 21, 21, "*", false},
    {bkSubtract, 75, 52, 21, 21, "-", false},    {bkAdd, 75, 75, 21, 21, "+", false},
    {bkEquals, 52, 98, 44, 21, "=", false},      {bkBackspace, 29, 98, 21, 21, "<-", false},
    {bkClear, 6, 98, 21, 21, "C", false},
};

// Compares a keypad with a table in both directions: each row must find its button, and the equal
// count rules out extra buttons as long as no kind is listed twice.
void ExpectButtons(TCalculatorPanel& keypad, const ButtonRow* rows, size_t count) {
  EXPECT_EQ(ButtonCount(keypad), static_cast<int>(count));
  for (size_t i = 0; i < count; ++i) {
    const ButtonRow& row = rows[i];
    SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(row.kind));
    TCalcButton* button = ButtonOf(keypad, row.kind);
    // A failed ASSERT leaves this function but not the test that called it; it is here because the
    // lines below dereference the button.
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Left(), row.left);
    EXPECT_EQ(button->Top(), row.top);
    EXPECT_EQ(button->Width(), row.width);
    EXPECT_EQ(button->Height(), row.height);
    EXPECT_EQ(button->Caption(), row.caption);
    EXPECT_EQ(!button->Glyph().Empty(), row.picture);
    // Kinds up to bkClear stand for a key and carry its position as tag; the memory buttons, OK
    // and Cancel come after it and carry -1.
    EXPECT_EQ(button->Tag(), row.kind <= bkClear ? row.kind - 1 : -1);
    EXPECT_EQ(button->Parent(), &keypad);
  }
}

TEST(CalculatorWindow, NormalKeypadHasEveryButtonInPlaceAndTheMemoryIndicator) {
  TCalculatorForm form(nullptr);
  ExpectButtons(*form.Keypad, kNormal, std::size(kNormal));
  // Checked first with ASSERT, because the lines below reach through the indicator and its frame.
  ASSERT_NE(form.Keypad->MemoryIndicator, nullptr);
  EXPECT_EQ(form.Keypad->MemoryFrame->Left(), 6);
  EXPECT_EQ(form.Keypad->MemoryFrame->Top(), 7);
  EXPECT_EQ(form.Keypad->MemoryIndicator->Parent(), form.Keypad->MemoryFrame);
  EXPECT_EQ(form.Keypad->MemoryIndicator->Width(), 26);
  EXPECT_EQ(ButtonOf(*form.Keypad, bkOk)->Glyph().Width(), 13);
  EXPECT_EQ(ButtonOf(*form.Keypad, bkCancel)->Glyph().Width(), 11);
}

// The calculator's keys are typed: no button takes the keyboard focus, by a
// click, by Tab or by the program, in either layout.
TEST(CalculatorWindow, NoButtonTakesTheFocus) {
  for (TCalculatorLayout layout : {clNormal, clSimple}) {
    SCOPED_TRACE(layout == clNormal ? "normal" : "simple");
    TCalculatorForm form(nullptr, layout);
    form.Show();
    WaitUntilShown(form);
    std::vector<TCalcButton*> buttons;
    // Walks the kinds by number, so bkDigit0 and bkCancel must stay the ends of the range of
    // buttons. Kinds that the simple layout lacks come back as null and are skipped.
    for (int kind = bkDigit0; kind <= bkCancel; ++kind)
      if (TCalcButton* button = ButtonOf(*form.Keypad, static_cast<TCalcButtonKind>(kind)))
        buttons.push_back(button);
    // Asks the buttons afresh at each call, so it can be repeated after each way of moving the
    // focus.
    const auto noneFocused = [&] {
      return std::none_of(buttons.begin(), buttons.end(),
                          [](TCalcButton* button) { return button->Focused(); });
    };
    ClickControl(*ButtonOf(*form.Keypad, bkDigit7));
    EXPECT_TRUE(noneFocused());
    PressKey(form, FL_Tab, "\t");
    EXPECT_TRUE(noneFocused());
    PressKey(form, FL_Tab, "\t", FL_SHIFT);
    EXPECT_TRUE(noneFocused());
    for (TCalcButton* button : buttons)
      button->SetFocus();
    EXPECT_TRUE(noneFocused());
    // The click pressed its key all the same.
    EXPECT_EQ(form.Keypad->DisplayText(), "7");
  }
}

TEST(CalculatorWindow, SimpleKeypadHasNineteenTextButtonsAndNoIndicator) {
  TCalculatorForm form(nullptr, clSimple);
  ExpectButtons(*form.Keypad, kSimple, std::size(kSimple));
  // Both pointers are null in this layout, so code that uses them has to allow for that.
  EXPECT_EQ(form.Keypad->MemoryIndicator, nullptr);
  EXPECT_EQ(form.Keypad->MemoryFrame, nullptr);
}

TEST(CalculatorWindow, ClientAreaIs242By159WithTheKeypadDockedAtTheBottom) {
  for (TCalculatorLayout layout : {clNormal, clSimple}) {
    TCalculatorForm form(nullptr, layout);
    EXPECT_EQ(form.ClientWidth(), 242);
    EXPECT_EQ(form.ClientHeight(), 159);
    const int keypadHeight = layout == clNormal ? 129 : 124;
    EXPECT_EQ(form.Keypad->Left(), 1);
    EXPECT_EQ(form.Keypad->Width(), 240);
    // The keypad ends one pixel above the bottom edge of the 159: a height of 129 puts its top at
    // 29, and 124 puts it at 34.
    EXPECT_EQ(form.Keypad->Top(), 158 - keypadHeight);
    EXPECT_EQ(form.Keypad->Height(), keypadHeight);
    EXPECT_EQ(form.ReadoutLabel->Caption(), "0");
    EXPECT_EQ(form.ReadoutLabel->Alignment(), taRightJustify);
    EXPECT_EQ(form.Caption(), "Calculator");
  }
}

TEST(CalculatorWindow, DecimalButtonShowsTheSeparatorOfTheMomentItIsMade) {
  const char saved = DecimalSeparator();
  SetDecimalSeparator(',');
  TCalculatorForm comma(nullptr);
  // The separator goes back before the caption is read, so the comma must have been fixed when the
  // form was made. Restoring it also keeps the change away from other tests.
  SetDecimalSeparator(saved);
  EXPECT_EQ(ButtonOf(*comma.Keypad, bkDecimal)->Caption(), ",");
}

// Only the calculator dialog hears the keypad's events; a window owned by
// anything else, or by nothing, still calculates.
TEST(CalculatorWindow, OwnedByAnythingButTheDialogItStillCalculates) {
  TForm owner(nullptr);
  auto* owned = new TCalculatorForm(&owner);
  TCalculatorForm orphan(nullptr);
  // Neither window is shown; the keys are handed straight to RouteKeyPress, which needs no input
  // focus.
  for (TCalculatorForm* form : {owned, &orphan}) {
    for (char key : std::string("12+3="))
      form->RouteKeyPress(form, key);
    EXPECT_EQ(form->ReadoutLabel->Caption(), "15");
  }
}

// A shown calculator window with its keypad's keys recorded as ProcessKey sees them.
class ShownWindow : public testing::Test {
protected:
  void SetUp() override {
    // Notes the key in the form the event carries, after any translation: a typed q is stored as Q
    // and Enter as "=".
    form.Keypad->OnCalcKey = [this](TObject*, char& key) { keys += key; };
    form.Show();
    WaitUntilShown(form);
  }
  // Enter, Escape and Backspace are sent with their FLTK key codes as well as their text; the
  // other characters go through TypeChar.
  void Type(const std::string& text) {
    for (char c : text) {
      if (c == '\r')
        PressKey(form, FL_Enter, "\r");
      else if (c == '\x1b')
        PressKey(form, FL_Escape, "\x1b");
      else if (c == '\b')
        PressKey(form, FL_BackSpace, "\b");
      else
        TypeChar(form, c);
    }
  }
  void Click(std::initializer_list<TCalcButtonKind> kinds) {
    for (TCalcButtonKind kind : kinds)
      ClickControl(*ButtonOf(*form.Keypad, kind));
  }
  TCalculatorForm form{nullptr};
  std::string keys;
};

TEST_F(ShownWindow, TypedKeysReachTheKeypadInTheSameFormAsButtonClicks) {
  // The literal is split because a hex escape takes in all hex digits that follow it, and the 5
  // would otherwise become part of the Escape character.
  Type("9q+4,r\r\b\x1b"
       "5%");
  const std::string typed = keys;
  keys.clear();
  Click({bkDigit9, bkSquareRoot, bkAdd, bkDigit4, bkDecimal, bkReciprocal, bkEquals, bkBackspace,
         bkClear, bkDigit5, bkPercent});
  EXPECT_EQ(typed, keys);
  EXPECT_EQ(typed, "9Q+4.R=\bC5%");
  // Enter and Escape were typed above, yet they acted as "=" and "C" and did not close the window.
  EXPECT_EQ(form.ModalResult(), mrNone);
  EXPECT_TRUE(form.Visible());
}

TEST_F(ShownWindow, TheReadoutShowsTheDisplayText) {
  Type("12+3\r");
  EXPECT_EQ(form.ReadoutLabel->Caption(), "15");
  // Memory takes the 15 on display, and a memory other than zero shows as "M".
  Click({bkMemoryStore});
  EXPECT_EQ(form.Keypad->MemoryIndicator->Caption(), "M");
}

// A dialog on an owner form, its events recorded.
class Dialog : public testing::Test {
protected:
  Dialog() {
    dialog->OnChange = [this](TObject* sender) {
      // Listeners are to see the dialog as sender, not the keypad or form inside it.
      EXPECT_EQ(sender, dialog);
      ++changes;
    };
    dialog->OnDisplayChange = [this](TObject* sender) {
      EXPECT_EQ(sender, dialog);
      // Read while the event is being raised, when DisplayedValue gives the number just shown and
      // not yet the accepted Value.
      shown.push_back(dialog->DisplayedValue());
    };
  }
  // Runs Execute with the window driven by the script.
  bool Execute(std::function<void(TCalculatorForm&)> script) {
    // The script has to be queued before Execute is called, because Execute returns only after the
    // window has closed. The reference cast throws if some other form turns up. A script may end
    // without pressing OK or Cancel; Execute then returns all the same, with nothing accepted.
    PushModalScript([script](TCustomForm& form) {
      auto& calculator = dynamic_cast<TCalculatorForm&>(form);
      WaitUntilShown(calculator);
      script(calculator);
    });
    return dialog->Execute();
  }
  static void Type(TCalculatorForm& form, const std::string& text) {
    for (char c : text)
      TypeChar(form, c);
  }
  static void Click(TCalculatorForm& form, TCalcButtonKind kind) {
    ClickControl(*ButtonOf(*form.Keypad, kind));
  }

  TForm owner{nullptr};
  // Created with the owner form as its owner, which is why the fixture has no delete for it and
  // why the owner counts one component when no window is running.
  TCalculatorDialog* dialog = new TCalculatorDialog(&owner);
  int changes = 0;
  std::vector<double> shown;
};

TEST_F(Dialog, CancelAndClosingKeepValueAndMemory) {
  dialog->Value = 5;
  dialog->Memory = 2;
  // The window's own memory becomes 77 here, but Cancel leaves the dialog's at 2.
  EXPECT_FALSE(Execute([](TCalculatorForm& f) {
    Type(f, "77");
    Click(f, bkMemoryStore);
    Click(f, bkCancel);
  }));
  EXPECT_FALSE(Execute([](TCalculatorForm& f) {
    Type(f, "8");
    // Sends FLTK's close event, as when the user closes the window by its frame, and it counts as
    // a cancel.
    Fl::handle(FL_CLOSE, &f.Window());
  }));
  EXPECT_EQ(dialog->Value, 5);
  EXPECT_EQ(dialog->Memory, 2);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(dialog->RunningForm, nullptr);
  EXPECT_EQ(owner.ComponentCount(), 1); // the window went with its showing
}

TEST_F(Dialog, OkTakesMemoryAndRaisesOnChangeOnlyForANewValue) {
  dialog->Value = 5;
  // The window opens showing 5, so the memory button stores 5 and OK hands back the value the
  // dialog already had: memory changes, but OnChange stays silent.
  EXPECT_TRUE(Execute([](TCalculatorForm& f) {
    Click(f, bkMemoryStore);
    Click(f, bkOk);
  }));
  EXPECT_EQ(dialog->Memory, 5);
  EXPECT_EQ(changes, 0);

  EXPECT_TRUE(Execute([](TCalculatorForm& f) {
    // The memory accepted in the first run is handed to the new window, so its indicator is lit
    // from the start.
    EXPECT_EQ(f.Keypad->MemoryIndicator->Caption(), "M");
    Type(f, "*3");
    Click(f, bkOk);
  }));
  EXPECT_EQ(dialog->Value, 3); // OK shows the typed number; "*" applied nothing yet
  EXPECT_EQ(changes, 1);
}

TEST_F(Dialog, APresetValueRaisesExactlyOneDisplayChangeBeforeTheWindowShows) {
  // Starts at a number that neither run expects, so a script that never ran would be noticed.
  size_t before = 99;
  dialog->Value = 12.5;
  Execute([&](TCalculatorForm& f) {
    before = shown.size();
    EXPECT_EQ(f.ReadoutLabel->Caption(), "12.5");
  });
  EXPECT_EQ(before, 1u);
  EXPECT_EQ(shown.front(), 12.5);

  shown.clear();
  dialog->Value = 0;
  Execute([&](TCalculatorForm&) { before = shown.size(); });
  // A value of 0 is what a new display shows anyway, so seeding it raises no event.
  EXPECT_EQ(before, 0u);
}

TEST_F(Dialog, DisplayedValueIsTheNumberJustShownInsideAndValueOutside) {
  dialog->Value = 4;
  EXPECT_EQ(dialog->DisplayedValue(), 4);
  Execute([](TCalculatorForm& f) { Type(f, "+6="); });
  // The 4 comes from the seeding and the 10 from "="; typing the 6 raises no display change in
  // between.
  EXPECT_EQ(shown, (std::vector<double>{4, 10}));
  EXPECT_EQ(dialog->DisplayedValue(), 4); // closed without OK
}

TEST_F(Dialog, PrecisionBelowTwoStillGivesTwoDigits) {
  for (uint8_t precision : {0, 1, 2}) {
    dialog->Precision = precision;
    std::string display;
    Execute([&](TCalculatorForm& f) {
      Type(f, "123");
      display = f.ReadoutLabel->Caption();
    });
    // The cast to int prints the precision as a number, as a uint8_t would be streamed as a
    // character.
    EXPECT_EQ(display, "12") << int(precision);
  }
}

TEST_F(Dialog, ACalcKeyHandlerThatClearsTheKeySuppressesIt) {
  std::string keys;
  dialog->OnCalcKey = [&](TObject* sender, char& key) {
    EXPECT_EQ(sender, dialog);
    // The key is noted before it is cleared, so the record holds 152 while the display gets just
    // 12.
    keys += key;
    if (key == '5')
      key = 0;
  };
  std::string display;
  Execute([&](TCalculatorForm& f) {
    Type(f, "152");
    Click(f, bkMemoryStore); // memory buttons never raise the key event
    display = f.ReadoutLabel->Caption();
  });
  EXPECT_EQ(display, "12");
  EXPECT_EQ(keys, "152");
}

TEST_F(Dialog, OkInTheErrorStateKeepsTheWindowOpen) {
  bool stillOpen = false;
  EXPECT_TRUE(Execute([&](TCalculatorForm& f) {
    // OK does nothing while "Error" is shown. Escape then clears the error, 7 is entered, and the
    // second OK closes the window, so Execute still returns true.
    Type(f, "1/0=");
    Click(f, bkOk);
    // Has to be read inside the script, since the window is gone once Execute returns.
    stillOpen = f.ModalResult() == mrNone && f.Visible();
    PressKey(f, FL_Escape, "\x1b");
    Type(f, "7");
    Click(f, bkOk);
  }));
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(dialog->Value, 7);
}

TEST_F(Dialog, TheWindowAlwaysHasTheNormalKeypadAndTheDialogsTitle) {
  // The simple layout is asked for and must have no effect: 28 is the number of rows in kNormal,
  // while kSimple has 19.
  dialog->CalculatorLayout = clSimple;
  dialog->SetTitle("");
  int buttons = 0;
  // A starting text that differs from the expected empty title, so the check cannot pass unless
  // the script ran.
  std::string caption = "unset";
  Execute([&](TCalculatorForm& f) {
    buttons = ButtonCount(*f.Keypad);
    caption = f.Caption();
  });
  EXPECT_EQ(buttons, 28);
  EXPECT_EQ(caption, "");
}

} // namespace
