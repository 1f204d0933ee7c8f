#include "platform/classlib/controls/memo_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <string_view>

namespace {

using namespace std::string_literals;

constexpr size_t kSegment = TMemoText::kSegmentChars;

// The shown text as FLTK's buffer holds it: every change applied in turn.
void Apply(std::string& shown, const TViewChange& change) {
  shown.replace(change.From, change.To - change.From, change.Text);
}

bool StartsCharacter(std::string_view shown, size_t at) {
  return at == shown.size() || (static_cast<unsigned char>(shown[at]) & 0xC0) != 0x80;
}

size_t Characters(std::string_view shown) {
  size_t count = 0;
  for (size_t i = 0; i < shown.size(); ++i)
    count += StartsCharacter(shown, i) ? 1 : 0;
  return count;
}

// After any change the view shows what the bytes show afresh, no shown line
// is longer than a segment, and each shown position maps to a byte and back.
void ExpectConsistent(const TMemoText& text, const std::string& shown) {
  TMemoText fresh;
  std::string freshShown;
  Apply(freshShown, fresh.SetBytes(text.Bytes()));
  ASSERT_EQ(text.WithoutSegmentBreaks(0, shown), fresh.WithoutSegmentBreaks(0, freshShown));
  ASSERT_EQ(text.DisplayLength(), shown.size());
  ASSERT_EQ(text.LineCount(), fresh.LineCount());
  for (size_t start = 0, end; start <= shown.size(); start = end + 1) {
    end = std::min(shown.find('\n', start), shown.size());
    ASSERT_LE(Characters(std::string_view(shown).substr(start, end - start)), kSegment) << start;
  }
  // Around every shown line end, and at a sample of places between them.
  for (size_t at = 0; at <= shown.size(); ++at) {
    const size_t lineEnd = shown.find('\n', at > 8 ? at - 8 : 0);
    const bool nearLineEnd = lineEnd != std::string::npos && lineEnd <= at + 8;
    if ((nearLineEnd || at % 97 == 0) && StartsCharacter(shown, at) &&
        !(at > 0 && text.IsSegmentBreak(at - 1))) {
      ASSERT_EQ(text.DisplayOffset(text.ByteOffset(at)), at) << at;
    }
  }
}

TEST(MemoText, ALongLineIsShownInSegmentsThatStandForNoBytes) {
  TMemoText text;
  std::string shown;
  const std::string line(2 * kSegment + 5, 'x');
  Apply(shown, text.SetBytes(line + "\r\nend"));
  EXPECT_EQ(text.LineCount(), 2u);
  EXPECT_EQ(text.WithoutSegmentBreaks(0, shown), line + "\nend");
  EXPECT_TRUE(text.IsSegmentBreak(kSegment));
  EXPECT_EQ(text.ByteOffset(kSegment), kSegment);
  EXPECT_EQ(text.ByteOffset(kSegment + 1), kSegment);
  EXPECT_EQ(shown.substr(text.DisplayOffset(line.size() + 2)), "end");
  ExpectConsistent(text, shown);
}

// Changes by the program and by the user, at random places in long lines of
// any bytes, near segment breaks above all.
TEST(MemoText, EditsAnywhereInLongLinesKeepTheViewTrue) {
  const std::string bytes[] = {"a",
                               "\r",
                               "\n",
                               "\r\n",
                               "\0"s,
                               "\xe2",
                               "\x82\xac",
                               "\xc3\xa8",
                               "\xf0\x9f\x98\x80",
                               std::string(900, 'y')};
  // What a user can type: FLTK's buffer takes well-formed UTF-8 and LF only.
  const std::string typed[] = {"a", "\n", "\xc3\xa8", "\xf0\x9f\x98\x80", std::string(900, 'y')};
  std::mt19937 random(12);
  const auto below = [&](size_t n) {
    return std::uniform_int_distribution<size_t>(0, n - 1)(random);
  };
  TMemoText text;
  std::string shown;
  std::string line;
  for (size_t i = 0; line.size() < 3 * kSegment; ++i)
    line += i % 7 == 0 ? "\xc3\xa8" : i % 11 == 0 ? "\0"s : "x";
  Apply(shown, text.SetBytes(line + "\r\n" + line));
  ExpectConsistent(text, shown);
  for (int step = 0; step < 300 && !testing::Test::HasFatalFailure(); ++step) {
    SCOPED_TRACE(step);
    if (step % 2 == 0) {
      // Near a break most of the time: a fresh line has them at multiples of a segment.
      const size_t size = text.Bytes().size();
      const size_t nearBreak = kSegment * (1 + below(4)) - 4 + below(8);
      const size_t from = std::min(size, below(4) == 0 ? below(size + 1) : nearBreak);
      const size_t to = std::min(size, from + below(6));
      Apply(shown, text.Replace(from, to, bytes[below(std::size(bytes))]));
    } else {
      size_t at = below(shown.size() + 1);
      while (!StartsCharacter(shown, at))
        --at;
      size_t end = std::min(shown.size(), at + below(5));
      while (!StartsCharacter(shown, end))
        ++end;
      const std::string& inserted = typed[below(std::size(typed))];
      shown.replace(at, end - at, inserted);
      text.TakeViewEdit(at, end - at, inserted);
      Apply(shown, text.Normalize());
    }
    ExpectConsistent(text, shown);
  }
}

} // namespace
