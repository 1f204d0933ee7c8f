/*
 * Pins the display format and its reader to literal texts written out by hand. One table of values
 * is rendered at three precisions, once with a point and once with a comma, and smaller tests
 * cover the precision cap, rounding, and accepted and refused input. The separator is shared by
 * the whole process, so a test that changes it does so through a scope object that restores it.
 * The other tests expect points and therefore need a process whose separator is a point.
 */
#include "calculator/engine/number_format.h"

#include "platform/classlib/objects/exceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// Switches the process's decimal separator for one test and puts it back.
class SeparatorScope {
public:
  // The old separator is read in the initializer, before the body replaces it.
  explicit SeparatorScope(char separator) : saved_(DecimalSeparator()) {
    SetDecimalSeparator(separator);
  }
  ~SeparatorScope() { SetDecimalSeparator(saved_); }

private:
  char saved_;
};

// Lets one table serve both separators; texts without a point, such as "+Inf", pass through
// unchanged.
std::string WithSeparator(std::string text, char separator) {
  for (char& c : text)
    if (c == '.')
      c = separator;
  return text;
}

struct FormatRow {
  double value;
  // Expected texts at precisions 15, 4 and 2, written with a point.
  const char* p15;
  const char* p4;
  const char* p2;
};

// The precision limits the integer digits of the fixed form: 1234.5678 keeps its decimals at
// precision 4 but turns into 1.2E3 at 2. A minus sign uses up one place, so 12.5 stays fixed at
// precision 2 while -12.5 becomes -1.3E1.
const FormatRow kFormatTable[] = {
    {15, "15", "15", "15"},
    {0.1 + 0.2, "0.3", "0.3", "0.3"},
    {1.0 / 3, "0.33333333333333", "0.333", "0.3"},
    {2.0 / 3, "0.66666666666666", "0.666", "0.6"},
    {100.0 / 3, "33.3333333333333", "33.33", "33.33"},
    {1234.5678, "1234.5678", "1234.5678", "1.2E3"},
    {12345.678, "12345.678", "1.235E4", "1.2E4"},
    {999999999999999, "999999999999999", "1E15", "1E15"},
    {-999999999999999, "-9.99999999999999E14", "-1E15", "-1E15"},
    {1E15, "1E15", "1E15", "1E15"},
    {123456789012345678.0, "1.23456789012346E17", "1.235E17", "1.2E17"},
    {434.99999999999994, "435", "435", "4.3E2"},
    {12.999999999999998, "13", "13", "13"},
    {0.00001, "0.00001", "0", "0"},
    {0.000012345678901234, "0.0000123456789", "0", "0"},
    {0.000001, "1E-6", "1E-6", "1E-6"},
    {0.00000015, "1.5E-7", "1.5E-7", "1.5E-7"},
    {-0.5, "-0.5", "-0.5", "-0.5"},
    {-12.5, "-12.5", "-12.5", "-1.3E1"},
    {0.0, "0", "0", "0"},
    {-0.0, "-0", "-0", "-0"},
    {std::numeric_limits<double>::infinity(), "+Inf", "+Inf", "+Inf"},
    {-std::numeric_limits<double>::infinity(), "-Inf", "-Inf", "-Inf"},
    {std::numeric_limits<double>::quiet_NaN(), "Nan", "Nan", "Nan"},
};

class FormatTable : public testing::TestWithParam<char> {};

TEST_P(FormatTable, RendersEveryRowAtPrecisions15And4And2) {
  const char separator = GetParam();
  SeparatorScope scope(separator);
  for (const FormatRow& row : kFormatTable) {
    // Names the failing row by its text at precision 15.
    SCOPED_TRACE(row.p15);
    EXPECT_EQ(FormatDisplayNumber(row.value, 15), WithSeparator(row.p15, separator));
    EXPECT_EQ(FormatDisplayNumber(row.value, 4), WithSeparator(row.p4, separator));
    EXPECT_EQ(FormatDisplayNumber(row.value, 2), WithSeparator(row.p2, separator));
  }
}

INSTANTIATE_TEST_SUITE_P(Separators, FormatTable, testing::Values('.', ','));

TEST(FormatDisplayNumber, PrecisionAbove15ActsAs15) {
  EXPECT_EQ(FormatDisplayNumber(1.0 / 3, 40), FormatDisplayNumber(1.0 / 3, 15));
  EXPECT_EQ(FormatDisplayNumber(123456789012345678.0, 255), "1.23456789012346E17");
}

TEST(FormatDisplayNumber, HalvesRoundAwayFromZeroOnTheExactValue) {
  // 2.675 is stored just below the tie; 0.125, 2.5 and 125 lie exactly on it.
  EXPECT_EQ(FormatDisplayNumber(2.675, 3), "2.67");
  EXPECT_EQ(FormatDisplayNumber(0.125, 2), "0.1"); // the cut truncates the rounded 0.13
  EXPECT_EQ(FormatDisplayNumber(2.5, 2), "2.5");
  EXPECT_EQ(FormatDisplayNumber(125, 2), "1.3E2");
  EXPECT_EQ(FormatDisplayNumber(-125, 2), "-1.3E2");
  // 2^-20 is exactly 9.5367431640625E-7, fourteen digits, so keeping thirteen drops a lone 5 and
  // rounds up.
  EXPECT_EQ(FormatDisplayNumber(std::ldexp(1, -20), 13), "9.536743164063E-7"); // ...0625
  EXPECT_EQ(FormatDisplayNumber(5e-324, 15), "4.94065645841247E-324");
  EXPECT_EQ(FormatDisplayNumber(1.7976931348623157e308, 15), "1.79769313486232E308");
}

struct ParseRow {
  const char* text;
  double value;
};

TEST(ParseDisplayNumber, ReadsRenderingsAndTypedEntries) {
  // Numbers out of range are not errors: they read as infinity or zero. In the last row, moving
  // the point of 0.001 would push the exponent below the least 64-bit integer.
  const ParseRow rows[] = {
      {"0", 0},
      {"12.", 12},
      {".5", 0.5},
      {"-05", -5},
      {"+7", 7},
      {"1E15", 1e15},
      {"1.5E-7", 1.5e-7},
      {"2e+3", 2000},
      {" \t12\r\n", 12},
      {"1E400", HUGE_VAL},
      {"-1E400", -HUGE_VAL},
      {"1E-400", 0},
      // Exponents at the ends of a 64-bit integer.
      {"-1e09223372036854775807", -HUGE_VAL},
      {"0.001E-9223372036854775808", 0},
  };
  for (const ParseRow& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(ParseDisplayNumber(row.text), row.value);
  }
  // Checked by sign bit because -0 == 0 holds.
  EXPECT_TRUE(std::signbit(ParseDisplayNumber("-0")));
}

TEST(ParseDisplayNumber, RejectsWhatIsNotANumberWithTheTrimmedText) {
  // Each text is wrapped in blanks below, while the message must quote it without them.
  for (const char* text : {"+Inf", "-Inf", "Nan", "1E", "1E-", "1E2.", "", "-", ".", "1..2", "0,5",
                           "1 2", "0x10", "inf", "--1"}) {
    SCOPED_TRACE(text);
    try {
      ParseDisplayNumber(std::string("  ") + text + "\n");
      ADD_FAILURE() << "accepted";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), std::string("\"") + text + "\" is an invalid float");
    }
  }
}

TEST(ParseDisplayNumber, CommaSeparatorAcceptsBothCommaAndPoint) {
  SeparatorScope scope(',');
  EXPECT_EQ(ParseDisplayNumber("0,5"), 0.5);
  EXPECT_EQ(ParseDisplayNumber("0.5"), 0.5);
  EXPECT_EQ(ParseDisplayNumber("1,"), 1);
  EXPECT_THROW(ParseDisplayNumber("1,5,"), EConvertError);
  // The comma is read as the decimal point, so 1.5 doubled is 3.
  EXPECT_EQ(FormatDisplayNumber(ParseDisplayNumber("1,5") * 2, 15), "3");
}

} // namespace
