/*
 * Checks the text and the names that controls give to assistive technology. The text tests rest on
 * one rendering of raw bytes, in which a well-formed sequence or a single stray byte becomes one
 * character; offsets, ranges and changes are then counted in those characters. The naming tests
 * run tables of captions, picture names and component names through lookups that return the words
 * to speak. No test leaves anything behind for another, so their order does not matter.
 */
#include "platform/classlib/accessibility/accessible_text.h"
#include "platform/classlib/accessibility/bus_text.h"
#include "platform/classlib/accessibility/spoken_names.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

using namespace std::string_literals;

// A control byte shows as U+2400 plus its value, so 0x1b gives U+241B, but 0x7f gives U+2421; CR,
// LF and tab stay as they are. An ill-formed sequence gives one replacement character for each of
// its bytes: the cut-off e2 82 gives two, the encoded surrogate ed a0 80 three.
TEST(BusText, ControlBytesShowTheirPicturesAndIllFormedBytesTheReplacementCharacter) {
  // The s suffix keeps what follows an embedded NUL; a plain literal would end there when made
  // into a std::string.
  const std::pair<std::string, std::string> cases[] = {
      {"plain 7+5=", "plain 7+5="},
      {"line\r\nnext\rlone\nlf\ttab", "line\r\nnext\rlone\nlf\ttab"},
      {"A\0B"s, "A\u2400B"},
      {"\x01\x1b\x7f", "\u2401\u241b\u2421"},
      {"a\x80z", "a\ufffdz"},
      {"\xe2\x82", "\ufffd\ufffd"},
      {"\xc0\xaf", "\ufffd\ufffd"},
      {"\xed\xa0\x80", "\ufffd\ufffd\ufffd"},
      {"\xc2\xb1 \xe2\x82\xac \xf0\x9f\x98\x80", "\u00b1 \u20ac \U0001f600"},
  };
  for (const auto& [bytes, shown] : cases)
    EXPECT_EQ(BusText(bytes), shown) << bytes;
}

// Each character of the rendering maps to the bytes it stands for and back,
// so a caret set on the bus lands on the byte a user would see it at.
TEST(BusText, OffsetsMapEachCharacterToItsFirstByteAndBack) {
  const std::string bytes = "A\0\xe2\x82\xac\x80\r\n\xf0\x9f\x98\x80Z"s;
  // The euro sign fills bytes 2 to 4, so the stray 0x80 after it is character 3 at byte 5. The
  // last entry, 13, is the end of the text, where a caret can stand too.
  const size_t firstBytes[] = {0, 1, 2, 5, 6, 7, 8, 12, 13};
  for (size_t character = 0; character < std::size(firstBytes); ++character) {
    EXPECT_EQ(ByteOffset(bytes, character), firstBytes[character]) << character;
    EXPECT_EQ(BusOffset(bytes, firstBytes[character]), character) << character;
  }
  // An offset past the last character is held to the end.
  EXPECT_EQ(ByteOffset(bytes, 100), bytes.size());
  // A byte inside a sequence belongs to the character the sequence shows.
  EXPECT_EQ(BusOffset(bytes, 3), 3u);
  // One less than the table's nine entries, since the end is a position but not a character.
  EXPECT_EQ(TAccessibleText(bytes).Length(), 8u);
}

// A line's range includes its CR LF and a word's the space after it. Lines start at 0, 6 and 10,
// so offset 7 lies in the second and the shift picks the line before or after. With no line before
// the first, the range is empty.
TEST(AccessibleText, LinesWordsAndCharactersAroundAnOffset) {
  const TAccessibleText text("7+5=\r\n12\r\nmemory plus 3\n"s);
  const auto range = [&](size_t offset, TTextBoundary boundary, int shift) {
    const TTextRange r = text.BoundaryRange(offset, boundary, shift);
    return text.Range(r.From, r.To);
  };
  EXPECT_EQ(range(1, tbLineStart, 0), "7+5=\r\n");
  EXPECT_EQ(range(7, tbLineStart, 0), "12\r\n");
  EXPECT_EQ(range(7, tbLineStart, -1), "7+5=\r\n");
  EXPECT_EQ(range(7, tbLineStart, 1), "memory plus 3\n");
  EXPECT_EQ(range(0, tbLineStart, -1), "");
  EXPECT_EQ(range(12, tbWordStart, 0), "memory ");
  EXPECT_EQ(range(12, tbWordStart, 1), "plus ");
  EXPECT_EQ(range(2, tbChar, 0), "5");
  EXPECT_EQ(text.CharacterAt(3), U'=');
}

TEST(AccessibleText, DifferenceIsTheChangedRunBetweenTheCommonEnds) {
  const std::u32string tape = U"7+5=\r\n12\r\n";
  const TTextChange appended = Difference(tape, tape + U"1+1=\r\n2\r\n");
  EXPECT_EQ(appended.At, tape.size());
  EXPECT_EQ(appended.Removed, U"");
  EXPECT_EQ(appended.Inserted, U"1+1=\r\n2\r\n");
  const TTextChange replaced = Difference(U"12", U"13");
  EXPECT_EQ(replaced.At, 1u);
  EXPECT_EQ(replaced.Removed, U"2");
  EXPECT_EQ(replaced.Inserted, U"3");
  const TTextChange cleared = Difference(U"0.5", U"");
  EXPECT_EQ(cleared.Removed, U"0.5");
  EXPECT_EQ(EncodeUtf8(U"\u2400\ufffd\U0001f600"), "\u2400\ufffd\U0001f600");
}

// Rendering only the lines that differ gives a change that turns the one
// rendering into the other, no longer than the lines it touches.
TEST(AccessibleText, TextDifferenceTurnsTheOneRenderingIntoTheOther) {
  const std::pair<std::string, std::string> cases[] = {
      {"7+5=\r\n12\r\n", "7+5=\r\n12\r\n1+1=\r\n2\r\n"},
      {"A\0B\r\nC\xe2\x82\r\nD\r\n"s, "A\0B\r\nC\xe2\x82\xac\r\nD\r\n"s},
      {"one\ntwo\nthree\n", "one\nTWO\nthree\n"},
      {"one\ntwo\nthree", "one\nthree"},
      {"\x80\x80\n", "\x80\n"},
      {"", "12"},
      {"12", ""},
      {"same\n", "same\n"},
  };
  for (const auto& [before, after] : cases) {
    const TTextChange change = TextDifference(before, after);
    std::u32string changed = TAccessibleText(before).Chars();
    // A failure here ends the whole test, before the replace could use a wrong position.
    ASSERT_EQ(changed.substr(change.At, change.Removed.size()), change.Removed) << before;
    changed.replace(change.At, change.Removed.size(), change.Inserted);
    EXPECT_EQ(changed, TAccessibleText(after).Chars()) << before << " -> " << after;
    // The longest append is 9 characters, while replacing that whole text would count 10 removed
    // and 19 inserted, so the bound catches a change that is not narrowed down.
    EXPECT_LE(change.Removed.size() + change.Inserted.size(), 12u) << before << " -> " << after;
  }
  const TTextChange appended = TextDifference("7+5=\r\n12\r\n", "7+5=\r\n12\r\n3\r\n");
  EXPECT_EQ(appended.At, 10u);
  EXPECT_EQ(appended.Inserted, U"3\r\n");
  EXPECT_EQ(TextDifference("A\0B\r\n"s, "A\0B\r\n"s).Inserted, U"");
}

// The whole caption must match: "C" is spoken as "clear" while "Cancel" stays.
TEST(SpokenName, KeySymbolsAreSpokenAsWordsAndOtherCaptionsStay) {
  const std::pair<const char*, const char*> cases[] = {
      {"7", "7"},
      {".", "decimal point"},
      {",", "decimal comma"},
      {"+", "plus"},
      {"-", "minus"},
      {"*", "times"},
      {"/", "divided by"},
      {"=", "equals"},
      {"sqrt", "square root"},
      {"%", "percent"},
      {"1/x", "reciprocal"},
      {"\xC2\xB1", "change sign"},
      {"<-", "backspace"},
      {"C", "clear"},
      {"MC", "memory clear"},
      {"MR", "memory recall"},
      {"MS", "memory store"},
      {"MP", "memory add"},
      {"OK", "OK"},
      {"Cancel", "Cancel"},
  };
  for (const auto& [caption, name] : cases)
    EXPECT_EQ(SpokenName(caption), name) << caption;
}

TEST(SpokenName, TheMemoryIndicatorSaysBothStatesAndOtherLabelsStay) {
  EXPECT_EQ(SpokenLabelName("M"), "memory");
  EXPECT_EQ(SpokenLabelName(""), "memory empty");
  EXPECT_EQ(SpokenLabelName("12"), "12");
}

// Unlike a caption, an unknown picture gives an empty name instead of its own text.
TEST(SpokenName, KeysThatShowOnlyAPictureAreNamedByIt) {
  const std::pair<const char*, const char*> cases[] = {
      {"XPM/btncalcplus", "plus"},
      {"XPM/btncalcmin", "minus"},
      {"XPM/btncalcmul", "times"},
      {"XPM/btncalcpmin", "change sign"},
      {"XPM/btncalcok", "OK"},
      {"XPM/btncalccancel", "Cancel"},
      {"BMP/close", "exit"},
      {"BMP/unknown", ""},
      {"", ""},
  };
  for (const auto& [picture, name] : cases)
    EXPECT_EQ(SpokenPictureName(picture), name) << picture;
}

// Names split where a capital starts a word, and a run of capitals stays together up to the last
// one, so "ShowURLText" gives "show url text". A closing List, Box or Edit is dropped, but not a
// leading one, as "ListTitle" shows. A name ending in a digit gives nothing, even "FileList2".
TEST(SpokenName, ControlsWithoutCaptionsAreNamedByTheirComponentNamesWords) {
  const std::pair<const char*, const char*> cases[] = {
      {"FolderList", "folder"},
      {"FileList", "file"},
      {"FilterBox", "filter"},
      {"PathBox", "path"},
      {"TargetFolderEdit", "target folder"},
      {"URLBox", "url"},
      {"ShowURLText", "show url text"},
      {"ListTitle", "list title"},
      {"summary", "summary"},
      {"Box", ""},
      {"Memo1", ""},
      {"Image1", ""},
      {"Label3", ""},
      {"FileList2", ""},
      {"", ""},
  };
  for (const auto& [componentName, name] : cases)
    EXPECT_EQ(SpokenComponentName(componentName), name) << componentName;
}

} // namespace
