/*
 * Checks that a memo keeps its text as exact bytes while showing something else: line ends as
 * breaks, control bytes as pictures, invalid bytes as replacement characters and overlong lines in
 * segments. The first tests use a memo without a form and compare Text() with ShownText(). The
 * others use TypedMemo, whose shown form passes simulated keys to the focused memo. For undo and
 * change events, tables of Step values are carried out by Do, and the text is compared afterwards.
 * Two last tests compare pixels, to catch stale drawing and characters without a glyph.
 */
#include "platform/classlib/controls/edit.h"
#include "platform/classlib/controls/memo.h"
#include "platform/classlib/testing/test_kit.h"
#include "platform/classlib/windows/form.h"

#include <FL/Fl.H>
#include <FL/Fl_Widget.H>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// Text() and Lines().Text() must both give back what was set, bytes that are not valid UTF-8
// included; the conversion affects ShownText() alone.
TEST(Memo, KeepsAnyBytesExactlyAndShowsEachLineEndAsABreak) {
  struct Case {
    std::string bytes;
    std::string shown;
  };
  // CR LF counts as one break, while a lone CR or LF is one each, so CR, CR LF, LF, CR gives two
  // breaks after "a" and two after "b". A byte that is not part of valid UTF-8 gets a U+FFFD of
  // its own, so the cut-off three-byte sequence E2 82 shows two. An octal escape takes at most
  // three digits, so "1\0002" is "1", NUL, "2", and the s suffix keeps what follows the NUL.
  const Case cases[] = {
      {"12+3=\r\n15\r\n", "12+3=\n15\n"},
      {"a\nb\n", "a\nb\n"},
      {"a\rb\r", "a\nb\n"},
      {"a\r\r\nb\n\r", "a\n\nb\n\n"},
      {"1\0002"s, "1\u24002"},
      {"\x01\x7f", "\u2401\u2421"},
      {"\xff\xfe", "\uFFFD\uFFFD"},
      {"x\xe2\x82", "x\uFFFD\uFFFD"},
      {"\xc0\xaf\xed\xa0\x80", "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"\xf0\x9f\x98\x80 \xc3\xa8\t\xe2\x82\xac", "\xf0\x9f\x98\x80 \xc3\xa8\t\xe2\x82\xac"},
      {"", ""},
  };
  for (const Case& c : cases) {
    TMemo memo(nullptr);
    memo.SetText(c.bytes);
    EXPECT_EQ(memo.Text(), c.bytes);
    EXPECT_EQ(memo.Lines().Text(), c.bytes);
    EXPECT_EQ(memo.ShownText(), c.shown) << c.bytes;
  }
}

TEST(Memo, LinesAddStartsANewLineAndEndsItWithCrLf) {
  // A line end is put in first only when the text is not empty and does not end with one; a lone
  // CR or LF is enough. So "abc" gains CR LF before the "15", while "x\r" is followed by it
  // directly.
  const std::pair<std::string, std::string> cases[] = {
      {"", "15\r\n"},       {"abc", "abc\r\n15\r\n"},         {"x\n", "x\n15\r\n"},
      {"x\r", "x\r15\r\n"}, {"12+3=\r\n", "12+3=\r\n15\r\n"},
  };
  for (const auto& [before, after] : cases) {
    TMemo memo(nullptr);
    memo.SetText(before);
    memo.Lines().Add("15");
    EXPECT_EQ(memo.Text(), after) << before;
  }
}

TEST(Memo, LinesReadAndChangeTheBytes) {
  TMemo memo(nullptr);
  memo.SetText("a\r\nb\nc\rd");
  // Three different line ends give four lines; the last one counts although nothing ends it.
  ASSERT_EQ(memo.Lines().Count(), 4);
  EXPECT_EQ(memo.Lines()[1], "b");
  EXPECT_EQ(memo.Lines()[3], "d");
  memo.Lines().Delete(1);
  // The deleted line takes its own line end along, here the LF after "b"; the ends of the other
  // lines stay as they were.
  EXPECT_EQ(memo.Text(), "a\r\nc\rd");
  memo.Lines().Insert(0, "z");
  EXPECT_EQ(memo.Text(), "z\r\na\r\nc\rd");
  memo.Lines().Clear();
  EXPECT_EQ(memo.Text(), "");
  EXPECT_EQ(memo.Lines().Count(), 0);
}

TEST(Memo, BytesAppendedJoinWhatTheyFollow) {
  struct Case {
    std::string first, second, shown;
  };
  // What was shown for the end of the first part can change once more bytes follow. A final CR and
  // a leading LF become one break instead of two, and E2 82 turns from two replacement characters
  // into a euro sign when AC arrives. In the last case the first line end is already complete, so
  // two breaks remain.
  const Case cases[] = {
      {"a\r", "\nb", "a\nb"},
      {"x\xe2\x82", "\xac", "x\xe2\x82\xac"},
      {"1\r\n", "\r\n", "1\n\n"},
  };
  for (const Case& c : cases) {
    TMemo memo(nullptr);
    memo.SetText(c.first);
    memo.Append(c.second);
    EXPECT_EQ(memo.Text(), c.first + c.second);
    EXPECT_EQ(memo.ShownText(), c.shown);
  }
}

TEST(Memo, AnUndoableReplacementKeepsTextsUpToTheLimitOnEitherSide) {
  struct Case {
    size_t before, after;
    bool undone;
  };
  // A text of exactly the limit can still be undone. One character more, in the old text or in the
  // new one, and Undo leaves the replacement in place.
  const Case cases[] = {
      {kUndoableTextLimit, 0, true},
      {kUndoableTextLimit + 1, 0, false},
      {1, kUndoableTextLimit + 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.before << " then " << c.after);
    TMemo memo(nullptr);
    memo.SetWordWrap(false); // wrapping would measure every character, for nothing here
    // Parentheses, not braces: a count and a character, where braces would make a string of two
    // characters.
    const std::string before(c.before, 'b'), after(c.after, 'a');
    memo.SetText(before);
    memo.ReplaceTextUndoably(after);
    memo.Undo();
    EXPECT_EQ(memo.Text().size(), (c.undone ? before : after).size());
    // Compared as a truth value, so a failure does not print strings as long as the limit; the
    // sizes above tell which text was found.
    EXPECT_TRUE(memo.Text() == (c.undone ? before : after));
  }
}

// A memo on a shown form with the focus, as the user types into it.
struct TypedMemo : testing::Test {
  TypedMemo() {
    form.SetBounds(0, 0, 240, 200);
    memo->SetParent(&form);
    memo->SetBounds(0, 0, 238, 150);
    form.Show();
    WaitUntilShown(form);
    // Comes after the window is shown, because the keys sent to the form go to the control that
    // has the focus.
    memo->SetFocus();
  }
  TForm form{nullptr};
  TMemo* memo = new TMemo(&form);
};

TEST_F(TypedMemo, EnterTypesCrLfAndOtherBytesStay) {
  memo->SetText("1\0002\n"s);
  // Selection positions are byte offsets into Text(), so its size is the very end.
  memo->SetSelStart(memo->Text().size());
  int changes = 0;
  memo->OnChange = [&](TObject*) { ++changes; };
  TypeChar(form, 'a');
  PressKey(form, FL_Enter, "\r");
  TypeChar(form, 'b');
  EXPECT_EQ(memo->Text(), "1\0002\na\r\nb"s);
  // Enter adds two bytes but counts as one change, like each of the letters.
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(memo->Lines().Count(), 3);
  // Puts the cursor before the NUL, which Delete then removes as one character. End goes to the
  // end of that first line, after the "2", so Backspace takes the "2" and not the line end.
  memo->SetSelStart(1);
  PressKey(form, FL_Delete, "");
  EXPECT_EQ(memo->Text(), "12\na\r\nb");
  PressKey(form, FL_End, "");
  PressKey(form, FL_BackSpace, "\b");
  EXPECT_EQ(memo->Text(), "1\na\r\nb");
}

TEST_F(TypedMemo, DeletingBetweenCrAndLfJoinsThemIntoOneLineEnd) {
  memo->SetText("a\rx\nb");
  // Offset 3 lies between "x" and the LF. Removing the "x" brings CR and LF together, so three
  // lines become two.
  memo->SetSelStart(3);
  PressKey(form, FL_BackSpace, "\b");
  EXPECT_EQ(memo->Text(), "a\r\nb");
  EXPECT_EQ(memo->ShownText(), "a\nb");
  EXPECT_EQ(memo->Lines().Count(), 2);
  TypeChar(form, 'q');
  // The cursor may not stay between the joined CR and LF: the letter has to land after both, at
  // the start of the second line.
  EXPECT_EQ(memo->Text(), "a\r\nqb");
}

TEST_F(TypedMemo, SelectAllThenTypingReplacesEveryByte) {
  memo->SetText("a\0\r\n\xff\rb"s);
  // Keys are sent with the text they produce, and Ctrl with a letter produces a control code: 1
  // for "a", 26 for "z".
  PressKey(form, 'a', "\x01", FL_CTRL);
  TypeChar(form, 'z');
  EXPECT_EQ(memo->Text(), "z");
  EXPECT_EQ(memo->ShownText(), "z");
  EXPECT_EQ(memo->Lines().Count(), 1);
}

TEST_F(TypedMemo, ReadOnlyTakesNoTextAndEnterGoesToTheFormWithoutWantReturns) {
  memo->SetText("x");
  // Behind the "x", so that Backspace would have something to delete if the memo were not
  // read-only.
  memo->SetSelStart(1);
  memo->SetReadOnly(true);
  TypeChar(form, 'a');
  PressKey(form, FL_BackSpace, "\b");
  EXPECT_EQ(memo->Text(), "x");
  memo->SetReadOnly(false);
  memo->SetWantReturns(false);
  std::string formKeys;
  form.OnKeyPress = [&](TObject*, char& key) { formKeys += key; };
  PressKey(form, FL_Enter, "\r");
  EXPECT_EQ(memo->Text(), "x");
  // The form receives Enter as a carriage return, and the memo's text is left without a line end.
  EXPECT_EQ(formKeys, "\r");
}

// What a user and the program do to a receipt memo, one step at a time.
enum class Act { Type, Undo, RedoY, RedoShiftZ, Entry, Clear, Replace, SelectAll, SelectMiddle };
// The empty default lets steps that need no text, such as an undo, be written with the act alone.
struct Step {
  Act act;
  std::string text = {};
};

// Typing, undo, redo and select all go through the form as keys, so the memo must have the focus.
// An entry, a clear and a replacement are direct calls, as the program would make them.
void Do(TForm& form, TMemo& memo, const Step& step) {
  switch (step.act) {
  case Act::Type:
    for (char c : step.text)
      TypeChar(form, c);
    break;
  case Act::Undo:
    PressKey(form, 'z', "\x1a", FL_CTRL);
    break;
  case Act::RedoY:
    PressKey(form, 'y', "\x19", FL_CTRL);
    break;
  case Act::RedoShiftZ:
    // Differs from undo by the Shift state alone; the key and its text are the same.
    PressKey(form, 'z', "\x1a", FL_CTRL | FL_SHIFT);
    break;
  case Act::Entry:
    memo.Lines().Add(step.text);
    break;
  case Act::Clear:
    memo.Lines().Clear();
    break;
  case Act::Replace:
    memo.ReplaceTextUndoably(step.text);
    break;
  case Act::SelectAll:
    PressKey(form, 'a', "\x01", FL_CTRL);
    break;
  case Act::SelectMiddle: // the second line, by Shift+Down from its start
    // In "12+3=\r\n15\r\n" the first LF is at offset 6, so the selection starts at 7, before "15",
    // and Shift+Down takes that line with its end.
    memo.SetSelStart(memo.Text().find('\n') + 1);
    PressKey(form, FL_Down, "", FL_SHIFT);
    break;
  }
}

TEST_F(TypedMemo, UndoTakesBackTheUsersEditsOnlyAndNothingBringsBackReplacedText) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::string after;
  };
  // A typed run is undone in one step. A change by the program, such as an entry or a clear,
  // empties the history both ways: after it, Ctrl+Z finds no earlier typing and Ctrl+Y nothing to
  // redo. An entry is added at the end and drops the selection, so "Total" typed after it lands
  // behind "25" and replaces nothing.
  const Case cases[] = {
      {"typing then Ctrl+Z", {{Act::Type, "abc"}, {Act::Undo}}, "12+3=\r\n15\r\n"},
      {"Ctrl+Z then Ctrl+Y", {{Act::Type, "abc"}, {Act::Undo}, {Act::RedoY}}, "12+3=\r\n15\r\nabc"},
      {"Ctrl+Z then Ctrl+Shift+Z",
       {{Act::Type, "ab"}, {Act::Undo}, {Act::RedoShiftZ}},
       "12+3=\r\n15\r\nab"},
      {"Ctrl+Z with nothing typed", {{Act::Undo}, {Act::Undo}}, "12+3=\r\n15\r\n"},
      {"typing, Ctrl+Z, an entry, Ctrl+Z, Ctrl+Z",
       {{Act::Type, "xy"}, {Act::Undo}, {Act::Entry, "*2="}, {Act::Undo}, {Act::Undo}},
       "12+3=\r\n15\r\n*2=\r\n"},
      {"typing, an entry, Ctrl+Z",
       {{Act::Type, "xy"}, {Act::Entry, "30"}, {Act::Undo}},
       "12+3=\r\n15\r\nxy\r\n30\r\n"},
      {"an entry after Ctrl+Z, then Ctrl+Y",
       {{Act::Type, "xy"}, {Act::Undo}, {Act::Entry, "30"}, {Act::RedoY}},
       "12+3=\r\n15\r\n30\r\n"},
      {"a clear, then Ctrl+Z", {{Act::Type, "xy"}, {Act::Clear}, {Act::Undo}, {Act::Undo}}, ""},
      {"a clear, typing, Ctrl+Z twice",
       {{Act::Clear}, {Act::Type, "q"}, {Act::Undo}, {Act::Undo}},
       ""},
      {"select all, an entry, typing",
       {{Act::SelectAll}, {Act::Entry, "25"}, {Act::Type, "Total"}},
       "12+3=\r\n15\r\n25\r\nTotal"},
      {"a selection in the middle, an entry, typing",
       {{Act::SelectMiddle}, {Act::Entry, "25"}, {Act::Type, "T"}},
       "12+3=\r\n15\r\n25\r\nT"},
      {"typing over a selection, Ctrl+Z",
       {{Act::SelectAll}, {Act::Type, "T"}, {Act::Undo}},
       "12+3=\r\n15\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Setting the text also has to empty the history, or an undo here could reach into the case
    // before.
    memo->SetText("12+3=\r\n15\r\n");
    memo->SetSelStart(memo->Text().size());
    for (const Step& step : c.steps)
      Do(form, *memo, step);
    EXPECT_EQ(memo->Text(), c.after);
  }
}

// A whole replacement the program makes undoable is the history's one step
// until the text changes again, by the user or the program.
TEST_F(TypedMemo, AnUndoableReplacementIsTheOnlyStepUntilTheTextChangesAgain) {
  const std::string start = "12+3=\r\n15\r\n";
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::string after;
  };
  // A replacement throws away the steps before it: after "ab" and a reset, the first Ctrl+Z brings
  // "ab" back and the second finds nothing more. Later typing throws away the replacement in turn,
  // so after a reset and "q" two undos end at the empty text, not at the start. A replacement by
  // the same text changes nothing, so the typing before it can still be undone.
  const Case cases[] = {
      {"a reset, Ctrl+Z", {{Act::Replace, ""}, {Act::Undo}}, start},
      {"a reset, Ctrl+Z, Ctrl+Y", {{Act::Replace, ""}, {Act::Undo}, {Act::RedoY}}, ""},
      {"a load, Ctrl+Z, Ctrl+Shift+Z",
       {{Act::Replace, "7\r\n"}, {Act::Undo}, {Act::RedoShiftZ}},
       "7\r\n"},
      {"typing, a reset, Ctrl+Z twice",
       {{Act::Type, "ab"}, {Act::Replace, ""}, {Act::Undo}, {Act::Undo}},
       start + "ab"},
      {"two loads, Ctrl+Z twice",
       {{Act::Replace, "a"}, {Act::Replace, "b"}, {Act::Undo}, {Act::Undo}},
       "a"},
      {"a reset, typing, Ctrl+Z twice",
       {{Act::Replace, ""}, {Act::Type, "q"}, {Act::Undo}, {Act::Undo}},
       ""},
      {"a load, typing at its end, Ctrl+Z twice",
       {{Act::Replace, "7"}, {Act::Type, "q"}, {Act::Undo}, {Act::Undo}},
       "7"},
      {"a reset, an entry, Ctrl+Z",
       {{Act::Replace, ""}, {Act::Entry, "30"}, {Act::Undo}},
       "30\r\n"},
      {"a load, a clear, Ctrl+Z", {{Act::Replace, "x"}, {Act::Clear}, {Act::Undo}}, ""},
      {"a reset, Ctrl+Z, typing, Ctrl+Y",
       {{Act::Replace, ""}, {Act::Undo}, {Act::Type, "q"}, {Act::RedoY}},
       start + "q"},
      {"typing, a load of the same text, Ctrl+Z",
       {{Act::Type, "ab"}, {Act::Replace, start + "ab"}, {Act::Undo}},
       start},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    memo->SetText(start);
    memo->SetSelStart(start.size());
    for (const Step& step : c.steps)
      Do(form, *memo, step);
    EXPECT_EQ(memo->Text(), c.after);
  }
}

TEST_F(TypedMemo, UndoingAReplacementBringsBackEveryByteAsShownBefore) {
  // Five characters past a segment, so the shown text has breaks that the bytes do not; these have
  // to come back in the same places.
  const std::string longLine(TMemoText::kSegmentChars + 5, 'x');
  // The empty text is a case of its own: undoing has to restore nothing at all, and redoing must
  // still work from there.
  const std::string texts[] = {"", "a\0b\rc\nd\r\n\xff\xc3\xa8\x7f"s, longLine + "\r\n" + longLine};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.size());
    memo->SetText(text);
    const std::string shown = memo->ShownText();
    memo->ReplaceTextUndoably("new\r\n");
    Do(form, *memo, {Act::Undo});
    EXPECT_EQ(memo->Text(), text);
    EXPECT_EQ(memo->ShownText(), shown);
    Do(form, *memo, {Act::RedoY});
    EXPECT_EQ(memo->Text(), "new\r\n");
  }
}

// Listeners hear each change, the user's and the program's, after OnChange
// and with the change made; the program setting OnChange leaves them in place.
TEST_F(TypedMemo, ChangeListenersHearEachChangeBesideOnChange) {
  memo->SetText("12+3=\r\n15\r\n");
  memo->SetSelStart(memo->Text().size());
  std::vector<std::string> heard;
  const auto listener = [&](const std::string& name) {
    // The name is copied, because the returned function outlives the call that made it; the log is
    // shared by reference. Reading the memo's text inside the handler shows whether the change had
    // already been made.
    return [&heard, name, this](TObject* sender) {
      heard.push_back(name + (sender == memo ? ": " : " from elsewhere: ") + memo->Text());
    };
  };
  memo->AddChangeListener(listener("first"));
  memo->AddChangeListener(listener("second"));
  // Set after the two listeners, yet it has to be heard first and must not displace them.
  memo->OnChange = listener("OnChange");
  struct Case {
    const char* name;
    Step step;
    bool changes;
  };
  // Unlike in the tables above, the cases build on one another: the memo is not reset between
  // them. The second clear therefore finds an empty text, and the last replacement finds its own
  // text already there, so neither is heard.
  const Case cases[] = {
      {"typing", {Act::Type, "x"}, true},
      {"Ctrl+Z", {Act::Undo}, true},
      {"an entry", {Act::Entry, "30"}, true},
      {"select all", {Act::SelectAll}, false},
      {"a clear", {Act::Clear}, true},
      {"a clear of nothing", {Act::Clear}, false},
      {"an undoable replacement", {Act::Replace, "7\r\n"}, true},
      {"Ctrl+Z of it", {Act::Undo}, true},
      {"Ctrl+Y of it", {Act::RedoY}, true},
      {"the same text again", {Act::Replace, "7\r\n"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops what earlier steps logged, so the comparison covers this step alone.
    heard.clear();
    Do(form, *memo, c.step);
    const std::string text = memo->Text();
    const std::vector<std::string> expected{"OnChange: " + text, "first: " + text,
                                            "second: " + text};
    EXPECT_EQ(heard, c.changes ? expected : std::vector<std::string>{});
  }
}

TEST_F(TypedMemo, TabMovesTheFocusAndTypesNothing) {
  // Made after the memo, so it comes next in the tab order, and Shift+Tab leads back to the memo.
  auto* edit = new TEdit(&form);
  edit->SetParent(&form);
  edit->SetBounds(0, 160, 100, 24);
  memo->SetText("a");
  memo->SetSelStart(1);
  memo->SetFocus();
  PressKey(form, FL_Tab, "\t");
  EXPECT_EQ(memo->Text(), "a");
  EXPECT_TRUE(edit->Focused());
  PressKey(form, FL_Tab, "\t", FL_SHIFT);
  EXPECT_TRUE(memo->Focused());
  EXPECT_EQ(memo->Text(), "a");
}

// A line longer than a segment is shown with breaks that stand for no byte;
// the editing keys and the clipboard go by the bytes all the same.
TEST_F(TypedMemo, EditingKeysAndCopiesInALineLongerThanASegmentGoByItsBytes) {
  constexpr size_t segment = TMemoText::kSegmentChars;
  // One character short of a segment, so that the two-byte "è" fills it up. If a segment held 4
  // characters, the line would be shown as "xxxè", "yyyy" and the rest.
  const std::string before(segment - 1, 'x'), after(segment, 'y');
  // The first segment ends with the "è"; the second holds the "y"s.
  const std::string line = before + "\xc3\xa8" + after + "\0z"s;
  // Counted in bytes: the "è" is one character but two bytes, so the first segment ends at segment
  // - 1 + 2.
  const size_t breakAt = before.size() + 2;
  struct Case {
    const char* name;
    std::function<void()> keys;
    std::string text;
  };
  const Case cases[] = {
      {"Backspace at the start of a segment",
       [&] {
         // Right steps over the break, which stands for no byte. Backspace must then remove the
         // "è" before it, both bytes at once, and not just the break.
         PressKey(form, FL_Right, "");
         PressKey(form, FL_BackSpace, "\b");
       },
       before + after + "\0z"s},
      {"Delete at the end of a segment", [&] { PressKey(form, FL_Delete, ""); },
       before + "\xc3\xa8" + after.substr(1) + "\0z"s},
      {"typing at the start of a segment",
       [&] {
         // The step over the break leaves the byte position unchanged, so the letter goes in
         // between the "è" and the first "y".
         PressKey(form, FL_Right, "");
         TypeChar(form, 'Q');
       },
       before + "\xc3\xa8Q" + after + "\0z"s},
      {"the whole line copied and pasted at its end",
       [&] {
         PressKey(form, 'a', "\x01", FL_CTRL);
         // The copy must leave out the breaks between segments; with them, the pasted text would
         // hold line ends and the line count would no longer be 1.
         PressKey(form, 'c', "\x03", FL_CTRL);
         PressKey(form, FL_End, "", FL_CTRL);
         PressKey(form, 'v', "\x16", FL_CTRL);
       },
       // The clipboard takes text: the NUL goes as its picture, as it is shown.
       line + before + "\xc3\xa8" + after + "\u2400z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    memo->SetText(line);
    // The cursor starts at the end of the first segment, in front of the break, which is why
    // Delete in the second case takes the first "y".
    memo->SetSelStart(breakAt);
    c.keys();
    EXPECT_EQ(memo->Text(), c.text);
    EXPECT_EQ(memo->Lines().Count(), 1);
  }
}

TEST_F(TypedMemo, TypingAtTheEndOfAMegabyteLineChangesOnlyItsEnd) {
  std::string line;
  // Adds 11 bytes at a time, with a NUL and an invalid byte among them, and stops at 1048586, the
  // first multiple of 11 past the megabyte. There is no line end in it, so it is all one line.
  while (line.size() < (1u << 20))
    line += "12+3=\xe2\x82\xac \0\xff"s;
  memo->SetText(line);
  PressKey(form, FL_End, "", FL_CTRL);
  EXPECT_EQ(memo->SelStart(), line.size());
  TypeChar(form, 'a');
  PressKey(form, FL_Enter, "\r");
  TypeChar(form, 'b');
  EXPECT_EQ(memo->Text(), line + "a\r\nb");
  // Three presses undo four bytes, since the CR LF between "a" and "b" goes as one.
  for (int i = 0; i < 3; ++i)
    PressKey(form, FL_BackSpace, "\b");
  EXPECT_EQ(memo->Text(), line);
  EXPECT_EQ(memo->SelStart(), line.size());
}

// FLTK marks for drawing the lines a change touched, and the memo's view is
// redrawn whole only when its layout changes: after every step the memo looks
// as it does drawn afresh.
TEST_F(TypedMemo, AfterEachChangeTheViewLooksAsDrawnAfresh) {
  std::string tape;
  // Makes 80 lines of 440 bytes in all, far more than the memo's height can show.
  for (int i = 0; i < 40; ++i)
    tape += "12+3=\r\n15\r\n";
  const std::string words = "one two three four five six seven eight nine ten eleven twelve";
  const auto end = [&] { memo->SetSelStart(memo->Text().size()); };
  // Each step starts from the text and view the one before left. The three Backspaces take the
  // tape back to 440 bytes; cutting 40 off then ends it in the middle of a line, after "12+3", so
  // the added "99" has to start a new one.
  const std::pair<const char*, std::function<void()>> steps[] = {
      {"a tape, end in view", [&] { memo->Lines().SetText(tape); }},
      {"typed at the end", [&] { TypeChar(form, '7'); }},
      {"Enter at the end", [&] { PressKey(form, FL_Enter, "\r"); }},
      {"typed on the new line", [&] { TypeChar(form, '8'); }},
      {"Backspace joins the lines",
       [&] {
         for (int i = 0; i < 3; ++i)
           PressKey(form, FL_BackSpace, "\b");
       }},
      {"the last lines deleted",
       [&] { memo->ReplaceBytes(memo->Text().size() - 40, memo->Text().size(), ""); }},
      {"a line added", [&] { memo->Lines().Add("99"); }},
      {"typed in the middle",
       [&] {
         // Offset 220 is 20 whole entries of 11 bytes, so the digit goes in at the start of a
         // line.
         memo->SetSelStart(tape.size() / 2);
         TypeChar(form, '5');
       }},
      {"a control picture", [&] { memo->ReplaceBytes(tape.size() / 2, tape.size() / 2, "\x01"s); }},
      {"a wrapped line",
       [&] {
         memo->SetText(words + "\r\n" + words);
         memo->SetSelStart(0);
       }},
      {"typed before its words",
       [&] {
         for (char c : "longer words "s)
           TypeChar(form, c);
       }},
      {"words deleted",
       [&] {
         // Deletes forward from behind the 13 typed characters, so what goes is "one two three",
         // also 13 characters, and the typed words stay.
         for (int i = 0; i < 13; ++i)
           PressKey(form, FL_Delete, "");
       }},
      {"wrap off", [&] { memo->SetWordWrap(false); }},
      {"typed without wrap", [&] { TypeChar(form, 'q'); }},
      {"wrap on", [&] { memo->SetWordWrap(true); }},
      {"a vertical scroll bar", [&] { memo->SetScrollBars(ssVertical); }},
      {"text past the view",
       [&] {
         memo->Lines().SetText(tape);
         end();
       }},
      {"typed at the end of it", [&] { TypeChar(form, '7'); }},
      {"text that fits",
       [&] {
         memo->SetText("1\r\n2");
         end();
       }},
      {"all deleted", [&] { memo->SetText(""); }},
  };
  for (const auto& [name, step] : steps) {
    SCOPED_TRACE(name);
    step();
    memo->ShownText();
    Fl::flush();
    // Taken after drawing just what the step itself marked; redraw() below then marks the whole
    // widget, and any difference is something the step failed to mark.
    const TPixels drawn = Snapshot(*memo);
    memo->Widget().redraw();
    Fl::flush();
    // Compared as a truth value, which keeps a failure from printing the pixel data.
    EXPECT_TRUE(drawn.Rgba == Snapshot(*memo).Rgba);
  }
}

// A font draws one and the same box for every character it has no glyph for,
// so control bytes whose pictures differ from each other, and from a character
// that no font has, are drawn with real glyphs.
TEST_F(TypedMemo, ControlBytesShowAsPicturesNotAsTheMissingGlyphBox) {
  const auto drawn = [&](const std::string& bytes) {
    memo->SetText(bytes);
    // The same cursor position for each text, so that the cursor does not make the pictures
    // differ.
    memo->SetSelStart(0);
    memo->ShownText();
    Fl::flush();
    return Snapshot(*memo).Rgba;
  };
  const auto empty = drawn("");
  const auto noGlyph = drawn("\xee\x80\x80"); // U+E000, private use
  // The font must draw something for the missing character; if it drew nothing, telling the
  // control pictures from it would prove no more than telling them from an empty memo.
  ASSERT_NE(noGlyph, empty);
  // The s suffix makes the first code a string of one NUL byte; as a plain literal it would become
  // an empty string.
  const std::string codes[] = {"\0"s, "\x03", "\x16", "\x7f", "\x01"};
  std::vector<std::vector<uint8_t>> pictures;
  for (const std::string& code : codes) {
    SCOPED_TRACE(static_cast<int>(code[0]));
    pictures.push_back(drawn(code));
    EXPECT_EQ(memo->Text(), code);
    EXPECT_NE(pictures.back(), empty);
    EXPECT_NE(pictures.back(), noGlyph);
    // Stops before the last element, which is the picture just added, so each code is compared
    // with those before it and not with itself.
    for (size_t i = 0; i + 1 < pictures.size(); ++i)
      EXPECT_NE(pictures.back(), pictures[i]) << "same as code " << static_cast<int>(codes[i][0]);
  }
}

} // namespace
