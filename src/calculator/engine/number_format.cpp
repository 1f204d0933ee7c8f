#include "calculator/engine/number_format.h"

#include "platform/classlib/objects/exceptions.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <system_error>

namespace {

constexpr int kMaxPrecision = 15;
const char* const kNaNText = "Nan";
const char* const kPlusInfText = "+Inf";
const char* const kMinusInfText = "-Inf";

// A positive decimal 0.d1d2d3... x 10^pointPos: the leading digits of a
// double's exact value, without trailing zeros; no digits is zero. Enough
// digits are kept that the first one dropped is the exact value's own, which
// is all that halves-away-from-zero rounding needs.
struct Digits {
  char digit[24];
  int count = 0;
  int pointPos = 0;
};

void DropTrailingZeros(Digits& d) {
  while (d.count > 0 && d.digit[d.count - 1] == '0')
    --d.count;
}

// Digits of a to_chars scientific text such as "1.2345e+06".
Digits FromScientific(const char* text, const char* end, int wanted) {
  Digits d;
  d.digit[0] = text[0];
  std::copy(text + 2, text + 1 + wanted, d.digit + 1);
  d.count = wanted;
  const char* exponent = std::find(text, end, 'e') + 1;
  int e = 0;
  std::from_chars(exponent + (*exponent == '+' ? 1 : 0), end, e);
  d.pointPos = e + 1;
  DropTrailingZeros(d);
  return d;
}

// Exact leading digits for the magnitudes a calculator lives in, from one
// 128-bit product: floor(a * 10^s) = m * 5^s * 2^(e + s), at most 53 + 75 bits.
bool ExactLeadingDigits(double magnitude, Digits& d) {
  const auto bits = std::bit_cast<uint64_t>(magnitude);
  const int biased = static_cast<int>(bits >> 52);
  if (biased == 0)
    return false; // zero and subnormals
  const uint64_t mantissa = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
  const int e = biased - 1075;
  const int decimalExponent = static_cast<int>(std::floor((e + 52) * 0.30102999566398120));
  const int scale = 16 - decimalExponent;
  if (scale < 0 || scale > 32)
    return false;
  static const auto powersOf5 = [] {
    std::array<unsigned __int128, 33> p{};
    p[0] = 1;
    for (size_t i = 1; i < p.size(); ++i)
      p[i] = p[i - 1] * 5;
    return p;
  }();
  unsigned __int128 n = static_cast<unsigned __int128>(mantissa) * powersOf5[scale];
  const int shift = e + scale;
  n = shift >= 0 ? n << shift : n >> -shift;
  const char* end = std::to_chars(d.digit, d.digit + sizeof d.digit, static_cast<uint64_t>(n)).ptr;
  d.count = static_cast<int>(end - d.digit);
  d.pointPos = d.count - scale;
  DropTrailingZeros(d);
  return true;
}

// The first `wanted` significant digits, correctly rounded by to_chars.
Digits RoundedDigits(double magnitude, int wanted) {
  char text[1200];
  const char* end =
      std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, wanted - 1)
          .ptr;
  return FromScientific(text, end, std::min(wanted, 17));
}

// A double has at most 767 significant digits, so this many are exact.
Digits ExactDigitsByConversion(double magnitude) {
  return RoundedDigits(magnitude, 800);
}

// Correctly rounded digits decide a half wrongly only when they read "5"
// and then nothing right where the rounding happens.
bool MayHideAHalf(const Digits& d, int keep) {
  return keep >= 0 && keep + 1 == d.count && d.digit[keep] == '5';
}

// Keeps `count` leading digits (count may be zero or negative), rounding the
// rest half away from zero; a carry out of the first digit moves the point.
Digits RoundToDigits(const Digits& value, int count) {
  if (count < 0 || value.count == 0)
    return {};
  if (count >= value.count)
    return value;
  Digits r = value;
  r.count = count;
  if (value.digit[count] >= '5') {
    int i = count - 1;
    for (; i >= 0 && r.digit[i] == '9'; --i)
      r.digit[i] = '0';
    if (i >= 0) {
      ++r.digit[i];
    } else {
      std::copy_backward(r.digit, r.digit + count, r.digit + count + 1);
      r.digit[0] = '1';
      ++r.count;
      ++r.pointPos;
    }
  }
  DropTrailingZeros(r);
  return r;
}

// Digit at 0-based position `index` counted from the first digit; zero outside.
char DigitAt(const Digits& d, int index) {
  return index >= 0 && index < d.count ? d.digit[index] : '0';
}

int FixedDecimals(double magnitude, const Digits& d, int precision) {
  return magnitude < 1 ? precision : std::min(precision, 15 - std::max(d.pointPos, 0));
}

Digits DigitsOf(double magnitude, int precision) {
  Digits d;
  if (magnitude == 0 || ExactLeadingDigits(magnitude, d))
    return d;
  d = RoundedDigits(magnitude, 17);
  if (MayHideAHalf(d, precision) ||
      MayHideAHalf(d, d.pointPos + FixedDecimals(magnitude, d, precision)))
    d = ExactDigitsByConversion(magnitude);
  return d;
}

// Renderings are short: sign, up to 16 integer digits, separator, 15 decimals.
class Text {
public:
  void Add(char c) { text_[size_++] = c; }
  void Add(std::string_view s) {
    for (char c : s)
      Add(c);
  }
  int Size() const { return size_; }
  char Back() const { return text_[size_ - 1]; }
  void Resize(int size) { size_ = size; }
  void StripTrailingZerosAndSeparator(char separator) {
    while (size_ > 0 && Back() == '0')
      --size_;
    if (size_ > 0 && Back() == separator)
      --size_;
  }
  std::string Str() const { return std::string(text_, size_); }

private:
  char text_[64];
  int size_ = 0;
};

std::string ExponentForm(bool negative, const Digits& exact, int precision, char separator) {
  const Digits m = RoundToDigits(exact, precision);
  Text text;
  if (negative)
    text.Add('-');
  text.Add(DigitAt(m, 0));
  text.Add(separator);
  for (int i = 1; i < precision; ++i)
    text.Add(DigitAt(m, i));
  text.StripTrailingZerosAndSeparator(separator);
  const int exponent = m.pointPos - 1;
  text.Add('E');
  if (exponent < 0)
    text.Add('-');
  char digits[8];
  text.Add(std::string_view(digits, std::to_chars(digits, digits + 8, std::abs(exponent)).ptr));
  return text.Str();
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Optional sign; digits with an optional "." and at least one digit in all;
// optional exponent with optional sign and at least one digit; nothing after.
bool IsNumberText(std::string_view text) {
  size_t i = 0;
  auto digits = [&] {
    const size_t start = i;
    while (i < text.size() && IsDigit(text[i]))
      ++i;
    return i - start;
  };
  if (i < text.size() && (text[i] == '+' || text[i] == '-'))
    ++i;
  size_t mantissaDigits = digits();
  if (i < text.size() && text[i] == '.') {
    ++i;
    mantissaDigits += digits();
  }
  if (mantissaDigits == 0)
    return false;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
      ++i;
    if (digits() == 0)
      return false;
  }
  return i == text.size();
}

// std::from_chars leaves the value alone when it over- or underflows; the
// nearest double is then an infinity or a zero.
double OutOfRangeValue(std::string_view number) {
  const bool negative = number.front() == '-';
  const size_t exponentAt = number.find_first_of("Ee");
  const std::string_view mantissa = number.substr(0, exponentAt);
  long long exponent = 0;
  if (exponentAt != std::string_view::npos) {
    std::string_view e = number.substr(exponentAt + 1);
    if (!e.empty() && e.front() == '+')
      e.remove_prefix(1);
    if (std::from_chars(e.data(), e.data() + e.size(), exponent).ec != std::errc())
      exponent = e.front() == '-' ? -1000000 : 1000000;
    // Far past any double either way, and the sum below can no longer overflow.
    exponent = std::clamp(exponent, -1000000LL, 1000000LL);
  }
  const size_t firstNonZero = mantissa.find_first_of("123456789");
  const size_t point = std::min(mantissa.find('.'), mantissa.size());
  const long long magnitude =
      exponent + static_cast<long long>(point) - static_cast<long long>(firstNonZero);
  const double result = magnitude > 0 ? HUGE_VAL : 0.0;
  return negative ? -result : result;
}

} // namespace

std::string FormatDisplayNumber(double value, int precision) {
  precision = std::clamp(precision, 1, kMaxPrecision);
  if (std::isnan(value))
    return kNaNText;
  if (std::isinf(value))
    return value > 0 ? kPlusInfText : kMinusInfText;

  const char separator = DecimalSeparator();
  const bool negative = std::signbit(value);
  const double magnitude = std::fabs(value);
  const Digits exact = DigitsOf(magnitude, precision);
  if ((value != 0 && magnitude < 0.00001) || exact.pointPos > kMaxPrecision)
    return ExponentForm(negative, exact, precision, separator);

  // The fixed text: every integer digit, the separator and exactly
  // `precision` decimals, those past `decimals` being zeros.
  const int decimals = FixedDecimals(magnitude, exact, precision);
  const Digits r = RoundToDigits(exact, exact.pointPos + decimals);
  Text text;
  if (negative)
    text.Add('-');
  if (r.pointPos <= 0 || r.count == 0)
    text.Add('0');
  for (int i = 0; i < r.pointPos && r.count > 0; ++i)
    text.Add(DigitAt(r, i));
  text.Add(separator);
  const int separatorPos = text.Size();
  for (int i = 0; i < precision; ++i)
    text.Add(i < decimals && r.count > 0 ? DigitAt(r, r.pointPos + i) : '0');

  if (separatorPos > precision + 1)
    return ExponentForm(negative, exact, precision, separator);
  // The cut truncates: it never rounds a second time.
  const int kept = precision + (negative ? 1 : 0);
  if (text.Size() > kept + 1 && separatorPos < kept + 1)
    text.Resize(kept + 1);
  text.StripTrailingZerosAndSeparator(separator);
  return text.Str();
}

std::optional<double> NonFiniteValue(const std::string& text) {
  if (text == kNaNText)
    return NAN;
  if (text == kPlusInfText)
    return HUGE_VAL;
  if (text == kMinusInfText)
    return -HUGE_VAL;
  return std::nullopt;
}

double ParseDisplayNumber(const std::string& text) {
  auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  std::string_view trimmed = text;
  while (!trimmed.empty() && isBlank(trimmed.front()))
    trimmed.remove_prefix(1);
  while (!trimmed.empty() && isBlank(trimmed.back()))
    trimmed.remove_suffix(1);

  // Display texts fit the buffer; a longer text is read from a copy of its own.
  char buffer[64];
  std::string longText;
  char* number = buffer;
  if (trimmed.size() >= sizeof buffer) {
    longText.assign(trimmed);
    number = longText.data();
  } else {
    std::copy(trimmed.begin(), trimmed.end(), buffer);
  }
  const std::string_view digits(number, trimmed.size());
  if (const size_t at = digits.find(DecimalSeparator()); at != std::string_view::npos)
    number[at] = '.';
  if (!IsNumberText(digits))
    throw EConvertError("\"" + std::string(trimmed) + "\" is an invalid float");

  const bool negative = digits.front() == '-';
  const size_t start = digits.front() == '+' || negative ? 1 : 0;
  double magnitude = 0;
  const auto [ptr, ec] = std::from_chars(number + start, number + digits.size(), magnitude);
  if (ec == std::errc::result_out_of_range)
    return OutOfRangeValue(digits);
  return negative ? -magnitude : magnitude;
}
