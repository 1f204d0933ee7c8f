// Checks the display format against an exact oracle written here: every
// finite double is a binary fraction M * 2^E, so its whole decimal expansion
// is computed with a small bignum and the rendering rules are applied to
// those digits. The oracle shares nothing with the code under test and uses
// no library float formatting.
//
// TALLYSTRIP_DIFF_COUNT=<n> replaces the bounded sample by n drawn values.
#include "calculator/engine/number_format.h"
#include "platform/classlib/objects/exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace {

// ---- Exact decimal expansion -------------------------------------------

// Little-endian limbs in base 10^9.
using BigNumber = std::vector<uint32_t>;
// Each limb holds nine decimal digits, so the number can be printed limb by limb without any base
// conversion.
constexpr uint64_t kLimbBase = 1000000000;

// Multiplies in place, lowest limb first. A limb is below 10^9 and the carry stays below the
// factor, so a product is below 10^9 * 2^32, about 4.3e18, and cannot overflow 64 bits.
void MultiplyBy(BigNumber& number, uint32_t factor) {
  uint64_t carry = 0;
  for (uint32_t& limb : number) {
    const uint64_t product = uint64_t{limb} * factor + carry;
    limb = static_cast<uint32_t>(product % kLimbBase);
    carry = product / kLimbBase;
  }
  // The last carry can itself exceed one limb: with a factor of 2^31 it may reach 2147483647,
  // which needs two more limbs, hence a loop and not a single push.
  for (; carry != 0; carry /= kLimbBase)
    number.push_back(static_cast<uint32_t>(carry % kLimbBase));
}

// Multiplies by base^count in steps whose factor still fits 32 bits.
void MultiplyByPower(BigNumber& number, uint32_t base, int count, int maxStep) {
  // A count of 0 leaves the number as it is. For 5^1074 with steps of 13 this makes 82 full
  // multiplications and a last one by 5^8.
  while (count > 0) {
    const int step = std::min(count, maxStep);
    uint32_t factor = 1;
    for (int i = 0; i < step; ++i)
      factor *= base;
    MultiplyBy(number, factor);
    count -= step;
  }
}

// The top limb is printed bare and each lower one padded to nine digits, so limbs {5, 1} give
// "1000000005". The number needs at least one limb, and a nonzero top limb, or the text would
// start with a zero.
std::string DecimalDigits(const BigNumber& number) {
  std::string digits = std::to_string(number.back());
  for (auto limb = number.rbegin() + 1; limb != number.rend(); ++limb) {
    const std::string part = std::to_string(*limb);
    digits += std::string(9 - part.size(), '0') + part;
  }
  return digits;
}

// A magnitude as significant digits (no leading or trailing zeros, empty for
// zero) whose first digit stands for 10^exponent.
struct ExactDecimal {
  std::string digits;
  int exponent = 0;
};

// Ignores the sign and expects a finite value; ReferenceFormat deals with NaN and the infinities
// before calling it. For 0.125 the mantissa is 2^52 and the binary exponent -55, so the integer is
// 2^52 * 5^55 = 125 * 10^52. That has 55 digits, which gives the exponent 55 - 1 - 55 = -1 and,
// without its zeros, the digits "125".
ExactDecimal ExactMagnitude(double value) {
  const uint64_t bits = std::bit_cast<uint64_t>(value);
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  uint64_t mantissa = bits & ((uint64_t{1} << 52) - 1);
  // Subnormals have no implicit leading bit and share the scale of the smallest normal numbers: a
  // biased exponent of 1 also gives 1 - 1075 = -1074.
  int binaryExponent = -1074;
  if (biased != 0) {
    mantissa |= uint64_t{1} << 52;
    binaryExponent = biased - 1075;
  }
  // Zero leaves with empty digits and exponent 0; the rounding and formatting code recognises it
  // by the empty digits.
  if (mantissa == 0)
    return {};
  // The mantissa is below 2^53, about 9.007e15, so two limbs hold it and the upper one is at most
  // 9007199.
  BigNumber number{static_cast<uint32_t>(mantissa % kLimbBase),
                   static_cast<uint32_t>(mantissa / kLimbBase)};
  // A small subnormal mantissa leaves the upper limb zero, which DecimalDigits would print as a
  // leading "0" and so shift the exponent.
  if (number.back() == 0)
    number.pop_back();
  // M * 2^-n is exactly M * 5^n / 10^n.
  int shift = 0;
  if (binaryExponent >= 0) {
    // 2^31 is the largest power of two that fits the 32-bit factor.
    MultiplyByPower(number, 2, binaryExponent, 31);
  } else {
    // 5^13 = 1220703125 fits the 32-bit factor, while 5^14 = 6103515625 does not.
    MultiplyByPower(number, 5, -binaryExponent, 13);
    shift = binaryExponent;
  }
  ExactDecimal exact{DecimalDigits(number), 0};
  // The exponent comes from the full digit count, so it has to be taken before the trailing zeros
  // are erased.
  exact.exponent = static_cast<int>(exact.digits.size()) - 1 + shift;
  exact.digits.erase(exact.digits.find_last_not_of('0') + 1);
  return exact;
}

// The digit standing for 10^power. Places left of the first digit or right of the last one read as
// 0, so callers may ask for a place outside the stored digits, and zero needs no special case.
int DigitAt(const ExactDecimal& a, int power) {
  const int index = a.exponent - power;
  if (index < 0 || index >= static_cast<int>(a.digits.size()))
    return 0;
  return a.digits[index] - '0';
}

// Adds one to the last digit and carries through nines. A run of nines grows by a digit, "999" to
// "1000", and ReferenceExponentForm looks for that extra length.
void Increment(std::string& digits) {
  int i = static_cast<int>(digits.size()) - 1;
  for (; i >= 0 && digits[i] == '9'; --i)
    digits[i] = '0';
  if (i < 0)
    digits.insert(digits.begin(), '1');
  else
    ++digits[i];
}

// The integer R such that R * 10^lowest is `a` rounded there, halves away
// from zero: only the first dropped digit decides, as the value is exact.
std::string RoundedAt(const ExactDecimal& a, int lowest) {
  std::string kept;
  if (!a.digits.empty())
    for (int power = a.exponent; power >= lowest; --power)
      kept += static_cast<char>('0' + DigitAt(a, power));
  // No digit is kept when the whole value lies below the last place. The "0" put here can still
  // become "1" below: 0.00001 at four decimals drops a 1 and stays "0", while 0.00005 drops a 5 or
  // a 4 according to its exact binary value.
  if (kept.empty())
    kept.push_back('0');
  if (DigitAt(a, lowest - 1) >= 5)
    Increment(kept);
  return kept;
}

// ---- Rendering rules applied to the exact digits ------------------------

void DropTrailingZeros(std::string& text, char separator) {
  // The text must contain the separator: it stops the loop before the zeros of the integer part,
  // so "10.00" becomes "10." and then "10".
  while (text.back() == '0')
    text.pop_back();
  if (text.back() == separator)
    text.pop_back();
}

std::string ReferenceExponentForm(const std::string& sign, const ExactDecimal& a, int p,
                                  char separator) {
  // Keeps p significant digits of the exact value. For 125 and p = 2 the lowest place is 10^1:
  // "12" is kept, the dropped 5 makes it "13", and the result is 1.3E2.
  const std::string rounded = RoundedAt(a, a.exponent - p + 1);
  // A carry out of the top digit makes the rounded text one longer and the exponent one higher:
  // 999999999999999 at p = 4 gives "10000", so the exponent goes from 14 to 15 and the text is
  // 1E15.
  const int exponent = a.exponent + (static_cast<int>(rounded.size()) > p ? 1 : 0);
  // Taking p - 1 digits after the first also drops the extra zero that such a carry leaves.
  std::string mantissa = rounded.substr(0, 1) + separator + rounded.substr(1, p - 1);
  DropTrailingZeros(mantissa, separator);
  return sign + mantissa + "E" + (exponent < 0 ? "-" : "") + std::to_string(std::abs(exponent));
}

// Picks between the fixed and the exponent form by the exact value's size and by the room the
// precision gives, and falls back to the exponent form when the fixed one has too many integer
// digits. The choices by size use the exponent before any rounding.
std::string ReferenceFormat(double value, int precision, char separator) {
  const int p = std::min(precision, 15);
  if (std::isnan(value))
    return "Nan";
  if (std::isinf(value))
    return value > 0 ? "+Inf" : "-Inf";
  const std::string sign = std::signbit(value) ? "-" : "";
  const ExactDecimal a = ExactMagnitude(value);
  const bool zero = a.digits.empty();
  if (!zero && a.exponent < -5)
    return ReferenceExponentForm(sign, a, p, separator);
  // The "0" in front of a value below 1 does not count as an integer digit, so such a value gets
  // the full p decimals.
  const int integerDigits = zero || a.exponent < 0 ? 0 : a.exponent + 1;
  if (integerDigits > 15)
    return ReferenceExponentForm(sign, a, p, separator);
  // Integer digits and decimals together stay within fifteen. 434.99999999999994 has three integer
  // digits and so at most 12 decimals, where it rounds up to 435.
  const int decimals = integerDigits == 0 ? p : std::min(p, 15 - integerDigits);

  std::string rounded = RoundedAt(a, -decimals);
  // Leaves at least one digit for the integer part: 0.125 at precision 2 rounds to "13", which
  // becomes "013" and then 0.13.
  if (static_cast<int>(rounded.size()) <= decimals)
    rounded.insert(0, decimals + 1 - rounded.size(), '0');
  const std::string integerPart = rounded.substr(0, rounded.size() - decimals);
  std::string fixed = sign + integerPart + separator + rounded.substr(integerPart.size()) +
                      std::string(p - decimals, '0');
  // Counted from one and including the sign, while the limit below leaves the sign out. So
  // 999999999999999 at precision 15 has position 16 and stays fixed, but its negative has 17 and
  // takes the exponent form.
  const size_t separatorPosition = sign.size() + integerPart.size() + 1;
  // The exponent form rounds the exact value afresh. 434.99999999999994 at precision 2 has become
  // 435.00 here, yet it gives 4.3E2; rounding the 435 a second time would give 4.4E2.
  if (separatorPosition > static_cast<size_t>(p) + 1)
    return ReferenceExponentForm(sign, a, p, separator);
  const size_t q = p + sign.size();
  // This cut truncates and does not round: 0.13 at precision 2 is cut to three characters, 0.1.
  // When the separator already stands at the last permitted place nothing is cut, so 12.5 at
  // precision 2 keeps its decimal.
  if (fixed.size() > q + 1 && separatorPosition < q + 1)
    fixed.resize(q + 1);
  DropTrailingZeros(fixed, separator);
  return fixed;
}

// The nearest double to a rendered text, by std::from_chars (correctly
// rounded); past the largest double the nearest is the infinity.
double NearestDouble(std::string text, char separator) {
  // std::from_chars reads only a point, whatever separator the text was rendered with.
  std::replace(text.begin(), text.end(), separator, '.');
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (stop != end || (error != std::errc() && error != std::errc::result_out_of_range))
    ADD_FAILURE() << "from_chars cannot read \"" << text << "\"";
  // A fifteen-digit text never falls below the least subnormal, only above
  // the largest double.
  if (error == std::errc::result_out_of_range)
    value = text[0] == '-' ? -INFINITY : INFINITY;
  // The largest double shows the infinite case: rendered as 1.79769313486232E308 it was rounded up
  // past the range, so the nearest value is infinity.
  return value;
}

// ---- Values drawn across every magnitude --------------------------------

double FromDecimal(const std::string& text) {
  // The value stays 0 if the text cannot be read; the callers build plain digits with exponents
  // from -24 to 20, well inside the range of a double.
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

std::string RandomDigits(std::mt19937_64& rng, int count) {
  std::string digits;
  for (int i = 0; i < count; ++i)
    digits += static_cast<char>('0' + rng() % 10);
  return digits;
}

// Both ends are included: for -2 and 2 the draw is taken modulo 5. The high end must not be below
// the low one, as a span of zero would divide by zero.
int Uniform(std::mt19937_64& rng, int low, int high) {
  return low + static_cast<int>(rng() % static_cast<uint64_t>(high - low + 1));
}

double Neighbour(double value, int ulps) {
  const double toward = ulps < 0 ? -INFINITY : INFINITY;
  for (int i = 0; i < std::abs(ulps); ++i)
    value = std::nextafter(value, toward);
  return value;
}

// Any finite bit pattern: exponents spread evenly over the whole range.
double AnyBits(std::mt19937_64& rng) {
  uint64_t bits = rng();
  // An exponent field of all ones means infinity or NaN; clearing its lowest bit turns it into
  // 0x7fe, the largest finite exponent.
  if (((bits >> 52) & 0x7ff) == 0x7ff)
    bits &= ~(uint64_t{1} << 52);
  return std::bit_cast<double>(bits);
}

double Subnormal(std::mt19937_64& rng) {
  // The mask clears the sign and the exponent field, which leaves zero or a positive subnormal.
  return std::bit_cast<double>(rng() & ((uint64_t{1} << 52) - 1));
}

// Short decimals, as a calculator's user types them, over the display range.
double TypedDecimal(std::mt19937_64& rng) {
  const std::string digits = RandomDigits(rng, Uniform(rng, 1, 17));
  return FromDecimal(digits + "e" + std::to_string(Uniform(rng, -24, 20)));
}

// A decimal tie d...d5 (or a run of nines that carries), or one or two ulps
// beside the double nearest to it.
double NearDecimalTie(std::mt19937_64& rng) {
  const int length = Uniform(rng, 1, 16);
  const std::string digits =
      rng() % 4 == 0 ? std::string(length, '9')
                     : static_cast<char>('1' + rng() % 9) + RandomDigits(rng, length - 1);
  // Digits "12" with exponent -3 give 125e-3 = 0.125, a tie at two decimals that a double holds
  // exactly. Most ties are not exact in binary, so the neighbours fall on both sides of the
  // rounding decision.
  const double tie = FromDecimal(digits + "5e" + std::to_string(Uniform(rng, -24, 20)));
  return Neighbour(tie, Uniform(rng, -2, 2));
}

// Integers around 10^15, where the fixed form runs out of digits.
double NearQuadrillion(std::mt19937_64& rng) {
  // Doubles near 10^15 are 0.125 apart, so the added half is exact.
  if (rng() % 2 == 0)
    return 1e15 + Uniform(rng, -3000, 3000) + (rng() % 2 == 0 ? 0.5 : 0.0);
  return static_cast<double>(rng() % 100000000000000000ULL);
}

// Binary fractions with short exact expansions: 0.125, 2.5, 1234.0625...
double ExactBinaryFraction(std::mt19937_64& rng) {
  return std::ldexp(static_cast<double>(rng() % (1u << 24)), -Uniform(rng, 1, 30));
}

double DrawValue(std::mt19937_64& rng) {
  using Draw = double (*)(std::mt19937_64&);
  // NearDecimalTie stands here twice, which gives the rounding ties two draws in seven.
  static constexpr Draw kDraws[] = {
      AnyBits,        Subnormal,       TypedDecimal,       NearDecimalTie,
      NearDecimalTie, NearQuadrillion, ExactBinaryFraction};
  const double magnitude = kDraws[rng() % std::size(kDraws)](rng);
  return rng() % 2 == 0 ? magnitude : -magnitude;
}

// Holds no negative values, as the test that uses the list checks each one with both signs.
std::vector<double> SpecialValues() {
  std::vector<double> values = {0.0,
                                INFINITY,
                                std::numeric_limits<double>::quiet_NaN(),
                                std::bit_cast<double>(uint64_t{0x7ff0000000000001}),
                                std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::min(),
                                std::numeric_limits<double>::denorm_min(),
                                0.125,
                                2.5,
                                12.5,
                                0.5,
                                0.1 + 0.2,
                                1.0 / 3,
                                2.0 / 3,
                                100.0 / 3,
                                434.99999999999994,
                                12.999999999999998,
                                999999999999999.0,
                                999999999999999.5,
                                99999999999999.5,
                                0.00001,
                                0.000012345678901234,
                                0.00000015,
                                9.9999999999999995,
                                0.99999999999999995};
  // Each power of ten is joined by the doubles just below and above it, where the digit count and
  // the choice of form change.
  for (int power = -30; power <= 30; ++power)
    for (int ulps = -1; ulps <= 1; ++ulps)
      values.push_back(Neighbour(std::pow(10.0, power), ulps));
  return values;
}

// ---- The comparison ------------------------------------------------------

std::string Describe(double value) {
  // Seventeen significant digits identify a finite double, and the bits also tell NaN patterns
  // apart. This library formatting goes only into failure messages, not into any expected text.
  char text[64];
  std::snprintf(text, sizeof text, "%.17g (0x%016" PRIx64 ")", value,
                std::bit_cast<uint64_t>(value));
  return text;
}

// Compares every precision and the read-back of one value; keeps the first
// few mismatches in words and counts the rest.
class Comparison {
public:
  void Check(double value, char separator) {
    // FormatDisplayNumber and ParseDisplayNumber take no separator argument, so the process-wide
    // one is set first; the fixture puts the old one back.
    SetDecimalSeparator(separator);
    for (int precision = 2; precision <= 16; ++precision)
      CheckFormat(value, precision, separator);
    // Precisions 16 and 40 lie above the cap of 15 and must give the same text as 15.
    CheckFormat(value, 40, separator);
    // The texts for infinity and NaN are not readable numbers, so only finite values are read
    // back.
    if (std::isfinite(value))
      CheckReadBack(value, separator);
  }

  int64_t Mismatches() const { return mismatches_; }
  const std::string& Report() const { return report_; }

private:
  void CheckFormat(double value, int precision, char separator) {
    const std::string expected = ReferenceFormat(value, precision, separator);
    const std::string actual = FormatDisplayNumber(value, precision);
    if (actual != expected)
      Record(Describe(value) + " precision " + std::to_string(precision) + " separator '" +
             separator + "': expected \"" + expected + "\", got \"" + actual + "\"");
  }

  void CheckReadBack(double value, char separator) {
    const std::string text = FormatDisplayNumber(value, 15);
    const double expected = NearestDouble(text, separator);
    try {
      const double actual = ParseDisplayNumber(text);
      // Compares bits because == would accept 0 where -0 is expected.
      if (std::bit_cast<uint64_t>(actual) != std::bit_cast<uint64_t>(expected))
        Record("read-back of \"" + text + "\": expected " + Describe(expected) + ", got " +
               Describe(actual));
    } catch (const EConvertError& error) {
      // A refused text counts as a mismatch, so the remaining values are still checked.
      Record("read-back of \"" + text + "\" failed: " + error.Message());
    }
  }

  void Record(const std::string& line) {
    if (++mismatches_ <= 20)
      report_ += line + "\n";
  }

  int64_t mismatches_ = 0;
  std::string report_;
};

class NumberFormatReference : public testing::Test {
protected:
  // The separator outlives a test, so it is saved here and restored in TearDown even after a
  // failed check.
  void SetUp() override { separator_ = DecimalSeparator(); }
  void TearDown() override { SetDecimalSeparator(separator_); }

private:
  char separator_ = '.';
};

int64_t DrawCount() {
  const char* count = std::getenv("TALLYSTRIP_DIFF_COUNT");
  return count ? std::strtoll(count, nullptr, 10) : 5000;
}

TEST_F(NumberFormatReference, SpecialValuesMatchWithEitherSignAndSeparator) {
  Comparison comparison;
  for (double value : SpecialValues())
    for (double signedValue : {value, -value})
      for (char separator : {'.', ','})
        comparison.Check(signedValue, separator);
  EXPECT_EQ(comparison.Mismatches(), 0) << comparison.Report();
}

TEST_F(NumberFormatReference, DrawnValuesMatchAtEveryPrecision) {
  // The fixed seed makes a failing draw repeatable, and a larger count extends the same sequence.
  // Separators alternate with the index.
  std::mt19937_64 rng(20261216);
  Comparison comparison;
  const int64_t count = DrawCount();
  for (int64_t i = 0; i < count; ++i)
    comparison.Check(DrawValue(rng), i % 2 == 0 ? '.' : ',');
  EXPECT_EQ(comparison.Mismatches(), 0) << count << " values drawn\n" << comparison.Report();
}

// ---- Reading texts -------------------------------------------------------

struct ReadCase {
  char separator;
  const char* text;
  double value;
};

TEST_F(NumberFormatReference, ReadsNumbersAroundBlanksAndEitherPoint) {
  // The rows also cover control characters trimmed like blanks, a bare point at either end, and a
  // point that still reads while the separator is a comma.
  const ReadCase cases[] = {
      {'.', "12.", 12},        {'.', "-.5", -0.5},       {'.', "+3", 3},         {'.', "1e5", 1e5},
      {'.', "2.5E-3", 0.0025}, {'.', " \t1.5\r\n", 1.5}, {'.', "\x01 7\x1f", 7}, {',', "0,5", 0.5},
      {',', "0.5", 0.5},       {',', "-1,25E2", -125},   {',', "12,", 12},
  };
  for (const ReadCase& c : cases) {
    SetDecimalSeparator(c.separator);
    EXPECT_EQ(ParseDisplayNumber(c.text), c.value) << '"' << c.text << "\" with " << c.separator;
  }
}

struct RejectCase {
  char separator;
  const char* text;
  const char* message;
};

TEST_F(NumberFormatReference, RejectsOtherTextsNamingTheTrimmedText) {
  // A point may end a mantissa, as in "12.", but not an exponent. The renderings of infinity and
  // NaN are refused too, and a comma is refused while the separator is a point.
  const RejectCase cases[] = {
      {'.', "0,5", "\"0,5\" is an invalid float"},
      {'.', " +Inf\n", "\"+Inf\" is an invalid float"},
      {'.', "-Inf", "\"-Inf\" is an invalid float"},
      {'.', "Nan", "\"Nan\" is an invalid float"},
      {'.', "1E", "\"1E\" is an invalid float"},
      {'.', "1E-", "\"1E-\" is an invalid float"},
      {'.', "1.5E3.", "\"1.5E3.\" is an invalid float"},
      {',', "1,5E3,", "\"1,5E3,\" is an invalid float"},
      {'.', "", "\"\" is an invalid float"},
      {'.', " \t ", "\"\" is an invalid float"},
      {'.', "-", "\"-\" is an invalid float"},
      {'.', ".", "\".\" is an invalid float"},
      {'.', "1 2", "\"1 2\" is an invalid float"},
  };
  for (const RejectCase& c : cases) {
    SetDecimalSeparator(c.separator);
    try {
      ParseDisplayNumber(c.text);
      // Without this line a text that was wrongly accepted would pass unnoticed, since the check
      // on the message runs only in the handler.
      ADD_FAILURE() << '"' << c.text << "\" was read";
    } catch (const EConvertError& error) {
      EXPECT_EQ(error.Message(), c.message);
    }
  }
}

} // namespace
