/*
 * Checks the conversions between UTF-8 and UTF-16. Bytes that do not decode are carried through
 * UTF-16 as lone low surrogates, so byte strings without NUL come back unchanged. The other
 * direction is not lossless: a lone surrogate that is no such escape turns into U+FFFD.
 */
#include "platform/core/unicode.h"

#include <gtest/gtest.h>
#include <random>

namespace {

TEST(Unicode, RandomByteStringsWithoutNulSurviveTheRoundTrip) {
  // A fixed seed, so that a failing round number can be reached again.
  std::mt19937 random(20261216);
  // Mostly high bytes, so that well-formed and ill-formed sequences both occur.
  std::uniform_int_distribution<int> length(0, 40), low(1, 0x7F), high(0x80, 0xFF), pick(0, 3);
  for (int round = 0; round < 20000; ++round) {
    std::string bytes;
    // About one byte in four is ASCII. The low range starts at 1 because a NUL makes the
    // conversion fail, and a length of 0 covers the empty string.
    for (int n = length(random); n > 0; --n)
      bytes += static_cast<char>(pick(random) == 0 ? low(random) : high(random));
    const std::optional<std::u16string> wide = Utf8ToUtf16(bytes);
    ASSERT_TRUE(wide.has_value());
    ASSERT_EQ(Utf16ToUtf8(*wide), bytes) << "round " << round;
  }
}

struct IllFormedCase {
  const char* name;
  std::string utf8;
  std::u16string utf16;
};

class IllFormedUtf8 : public testing::TestWithParam<IllFormedCase> {};

TEST_P(IllFormedUtf8, EachUndecodableByteBecomesItsOwnEscapeAndComesBack) {
  const IllFormedCase& c = GetParam();
  const std::optional<std::u16string> wide = Utf8ToUtf16(c.utf8);
  ASSERT_TRUE(wide.has_value());
  EXPECT_EQ(*wide, c.utf16);
  EXPECT_EQ(Utf16ToUtf8(*wide), c.utf8);
}

// An escape is 0xDC00 plus the byte, so C0 AF becomes DCC0 DCAF. In the last case C3 A9 decodes to
// U+00E9, FF is escaped as DCFF, and F0 9F 98 80 becomes the pair D83D DE00.
INSTANTIATE_TEST_SUITE_P(
    Table, IllFormedUtf8,
    testing::Values(IllFormedCase{"OverlongSlash", "\xC0\xAF", u"\xDCC0\xDCAF"},
                    IllFormedCase{"OverlongThreeBytes", "\xE0\x80\xAF", u"\xDCE0\xDC80\xDCAF"},
                    IllFormedCase{"EncodedHighSurrogate", "\xED\xA0\x80", u"\xDCED\xDCA0\xDC80"},
                    IllFormedCase{"EncodedLowSurrogate", "\xED\xBF\xBF", u"\xDCED\xDCBF\xDCBF"},
                    IllFormedCase{"TruncatedAtEnd", "a\xE2\x82", u"a\xDCE2\xDC82"},
                    IllFormedCase{"LoneContinuation", "\x80x", u"\xDC80x"},
                    IllFormedCase{"AboveUnicode", "\xF4\x90\x80\x80", u"\xDCF4\xDC90\xDC80\xDC80"},
                    IllFormedCase{"NeverALeadByte", "\xF5\xFF", u"\xDCF5\xDCFF"},
                    IllFormedCase{"LatinOneName", "r\xE9sum\xE9.txt", u"r\xDCE9sum\xDCE9.txt"},
                    IllFormedCase{"WellFormedAround", "\xC3\xA9\xFF\xF0\x9F\x98\x80",
                                  u"\xE9\xDCFF\xD83D\xDE00"}),
    [](const testing::TestParamInfo<IllFormedCase>& info) { return info.param.name; });

TEST(Unicode, NulInsideTheTextIsReportedNotCut) {
  // The explicit length keeps the NUL in the string; built from the literal alone it would end at
  // "ab".
  EXPECT_FALSE(Utf8ToUtf16(std::string("ab\0cd", 5)).has_value());
  EXPECT_FALSE(Utf8ToUtf16(std::string("\0", 1)).has_value());
  EXPECT_EQ(Utf8ToUtf16(""), std::u16string());
}

TEST(Unicode, LoneSurrogatesThatAreNoEscapeBecomeReplacementCharacters) {
  // The literal is split because "b" is a hex digit and would be read as part of the escape before
  // it.
  EXPECT_EQ(Utf16ToUtf8(u"a\xD800"
                        u"b"),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(Utf16ToUtf8(u"\xDC41"), "\xEF\xBF\xBD"); // U+DC00 + an ASCII byte is never an escape
  // A pair in the wrong order is two lone surrogates, hence two replacement characters.
  EXPECT_EQ(Utf16ToUtf8(u"\xDE00\xD83D"), "\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(Utf16ToUtf8(static_cast<const char16_t*>(nullptr)), "");
}

} // namespace
