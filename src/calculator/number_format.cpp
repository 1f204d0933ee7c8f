#include "calculator/number_format.h"

#include "platform/classlib/exceptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

namespace {

constexpr int kMaxPrecision = 15;

// A positive decimal 0.d1d2d3... x 10^pointPos, digits without leading zeros.
// An empty digit string is zero.
struct Decimal {
  std::string digits;
  int pointPos = 0;
};

// The double's exact value in decimal. Every finite double is a binary
// fraction with at most 1074 binary places, so this many decimal places hold
// it exactly and std::to_chars never has to round.
Decimal ExactDecimal(double magnitude) {
  if (magnitude == 0)
    return {};
  int binaryExponent;
  std::frexp(magnitude, &binaryExponent);
  const int places = std::clamp(53 - binaryExponent, 0, 1074);
  char buffer[1500];
  const auto end =
      std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed, places)
          .ptr;
  const std::string_view text(buffer, end - buffer);
  const size_t point = text.find('.');
  std::string digits(text.substr(0, point));
  if (point != std::string_view::npos)
    digits.append(text.substr(point + 1));
  int pointPos = static_cast<int>(point == std::string_view::npos ? text.size() : point);
  const size_t first = digits.find_first_not_of('0');
  pointPos -= static_cast<int>(first);
  digits.erase(0, first);
  digits.erase(digits.find_last_not_of('0') + 1);
  return {digits, pointPos};
}

// Keeps `count` leading digits (count may be zero or negative), rounding the
// rest half away from zero; a carry out of the first digit moves the point.
Decimal RoundToDigits(const Decimal& value, int count) {
  if (count < 0 || value.digits.empty())
    return {};
  if (count >= static_cast<int>(value.digits.size()))
    return value;
  Decimal rounded{value.digits.substr(0, count), value.pointPos};
  if (value.digits[count] < '5')
    return rounded;
  for (int i = count - 1; i >= 0; --i) {
    if (rounded.digits[i] != '9') {
      ++rounded.digits[i];
      return rounded;
    }
    rounded.digits[i] = '0';
  }
  rounded.digits.insert(rounded.digits.begin(), '1');
  ++rounded.pointPos;
  return rounded;
}

// Digit at 0-based position `index` counted from the first digit; zero outside.
char DigitAt(const Decimal& value, int index) {
  return index >= 0 && index < static_cast<int>(value.digits.size()) ? value.digits[index] : '0';
}

void StripTrailingZerosAndSeparator(std::string& text, char separator) {
  text.erase(text.find_last_not_of('0') + 1);
  if (!text.empty() && text.back() == separator)
    text.pop_back();
}

std::string ExponentForm(const std::string& sign, const Decimal& exact, int precision,
                         char separator) {
  const Decimal m = RoundToDigits(exact, precision);
  std::string text = sign;
  text += DigitAt(m, 0);
  text += separator;
  for (int i = 1; i < precision; ++i)
    text += DigitAt(m, i);
  StripTrailingZerosAndSeparator(text, separator);
  const int exponent = m.pointPos - 1;
  text += 'E';
  if (exponent < 0)
    text += '-';
  text += std::to_string(std::abs(exponent));
  return text;
}

// The fixed text: every integer digit, the separator and exactly `precision`
// decimals, those past `decimals` being zeros.
std::string FixedText(const std::string& sign, const Decimal& exact, int decimals, int precision,
                      char separator) {
  const Decimal r = RoundToDigits(exact, exact.pointPos + decimals);
  std::string text = sign;
  if (r.pointPos <= 0 || r.digits.empty())
    text += '0';
  for (int i = 0; i < r.pointPos && !r.digits.empty(); ++i)
    text += DigitAt(r, i);
  text += separator;
  for (int i = 0; i < precision; ++i)
    text += i < decimals && !r.digits.empty() ? DigitAt(r, r.pointPos + i) : '0';
  return text;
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
    return "Nan";
  if (std::isinf(value))
    return value > 0 ? "+Inf" : "-Inf";

  const char separator = DecimalSeparator();
  const std::string sign = std::signbit(value) ? "-" : "";
  const double magnitude = std::fabs(value);
  const Decimal exact = ExactDecimal(magnitude);
  if (value != 0 && magnitude < 0.00001)
    return ExponentForm(sign, exact, precision, separator);

  const int integerDigits = std::max(exact.pointPos, 0);
  if (integerDigits > kMaxPrecision)
    return ExponentForm(sign, exact, precision, separator);
  const int decimals = magnitude < 1 ? precision : std::min(precision, 15 - integerDigits);
  std::string text = FixedText(sign, exact, decimals, precision, separator);

  const int separatorPos = static_cast<int>(text.find(separator)) + 1;
  if (separatorPos > precision + 1)
    return ExponentForm(sign, exact, precision, separator);
  // The cut truncates: it never rounds a second time.
  const int kept = precision + (sign.empty() ? 0 : 1);
  if (static_cast<int>(text.size()) > kept + 1 && separatorPos < kept + 1)
    text.resize(kept + 1);
  StripTrailingZerosAndSeparator(text, separator);
  return text;
}

double ParseDisplayNumber(const std::string& text) {
  auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  const auto first = std::find_if_not(text.begin(), text.end(), isBlank);
  const auto last = std::find_if_not(text.rbegin(), text.rend(), isBlank).base();
  const std::string trimmed = first < last ? std::string(first, last) : std::string();

  std::string number = trimmed;
  if (const size_t at = number.find(DecimalSeparator()); at != std::string::npos)
    number[at] = '.';
  if (!IsNumberText(number))
    throw EConvertError("\"" + trimmed + "\" is an invalid float");

  const bool negative = number.front() == '-';
  const size_t start = number.front() == '+' || negative ? 1 : 0;
  double magnitude = 0;
  const auto [ptr, ec] =
      std::from_chars(number.data() + start, number.data() + number.size(), magnitude);
  if (ec == std::errc::result_out_of_range)
    return OutOfRangeValue(number);
  return negative ? -magnitude : magnitude;
}
