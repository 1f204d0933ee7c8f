#include "platform/classlib/form.h"
#include "platform/classlib/memo.h"
#include "platform/classlib/test_kit.h"

#include <FL/Fl.H>
#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

TEST(Memo, KeepsAnyBytesExactlyAndShowsEachLineEndAsABreak) {
  struct Case {
    std::string bytes;
    std::string shown;
  };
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
  ASSERT_EQ(memo.Lines().Count(), 4);
  EXPECT_EQ(memo.Lines()[1], "b");
  EXPECT_EQ(memo.Lines()[3], "d");
  memo.Lines().Delete(1);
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

// A memo on a shown form with the focus, as the user types into it.
struct TypedMemo : testing::Test {
  TypedMemo() {
    form.SetBounds(0, 0, 240, 200);
    memo->SetParent(&form);
    memo->SetBounds(0, 0, 238, 150);
    form.Show();
    WaitUntilShown(form);
    memo->SetFocus();
  }
  TForm form{nullptr};
  TMemo* memo = new TMemo(&form);
};

TEST_F(TypedMemo, EnterTypesCrLfAndOtherBytesStay) {
  memo->SetText("1\0002\n"s);
  memo->SetSelStart(memo->Text().size());
  int changes = 0;
  memo->OnChange = [&](TObject*) { ++changes; };
  TypeChar(form, 'a');
  PressKey(form, FL_Enter, "\r");
  TypeChar(form, 'b');
  EXPECT_EQ(memo->Text(), "1\0002\na\r\nb"s);
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(memo->Lines().Count(), 3);
  memo->SetSelStart(1);
  PressKey(form, FL_Delete, "");
  EXPECT_EQ(memo->Text(), "12\na\r\nb");
  PressKey(form, FL_End, "");
  PressKey(form, FL_BackSpace, "\b");
  EXPECT_EQ(memo->Text(), "1\na\r\nb");
}

TEST_F(TypedMemo, DeletingBetweenCrAndLfJoinsThemIntoOneLineEnd) {
  memo->SetText("a\rx\nb");
  memo->SetSelStart(3);
  PressKey(form, FL_BackSpace, "\b");
  EXPECT_EQ(memo->Text(), "a\r\nb");
  EXPECT_EQ(memo->ShownText(), "a\nb");
  EXPECT_EQ(memo->Lines().Count(), 2);
  TypeChar(form, 'q');
  EXPECT_EQ(memo->Text(), "a\r\nqb");
}

TEST_F(TypedMemo, SelectAllThenTypingReplacesEveryByte) {
  memo->SetText("a\0\r\n\xff\rb"s);
  PressKey(form, 'a', "\x01", FL_CTRL);
  TypeChar(form, 'z');
  EXPECT_EQ(memo->Text(), "z");
  EXPECT_EQ(memo->ShownText(), "z");
  EXPECT_EQ(memo->Lines().Count(), 1);
}

TEST_F(TypedMemo, ReadOnlyTakesNoTextAndEnterGoesToTheFormWithoutWantReturns) {
  memo->SetText("x");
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
  EXPECT_EQ(formKeys, "\r");
}

} // namespace
