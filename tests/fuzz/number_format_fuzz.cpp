// Reading numbers: any text either reads or raises the conversion error, and
// the nearest double it reads is the one the C library reads. Every rendering
// of a finite value reads back; at 15 digits, the precision of the receipt and
// of the display by default, it reads back within the rounding of its digits,
// and the value it reads back renders to a text that reads as that same
// value, so re-reading the display never drifts.
#include "calculator/engine/number_format.h"
#include "fuzz_check.h"
#include "platform/classlib/objects/exceptions.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// "-1.23456789012345E-308": sign, 15 digits, separator, "E-" and 3 exponent digits.
constexpr size_t kLongestRendering = 22;

// The text as ParseDisplayNumber reads it: blanks and control characters
// trimmed, the first separator as ".".
std::string Normalized(const std::string& text, char separator) {
  const auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  const auto first = std::find_if_not(text.begin(), text.end(), isBlank);
  const auto last = std::find_if_not(text.rbegin(), text.rend(), isBlank).base();
  std::string number = first < last ? std::string(first, last) : std::string();
  if (const size_t at = number.find(separator); at != std::string::npos)
    number[at] = '.';
  return number;
}

bool SameDouble(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

void CheckRenderings(double value) {
  for (int precision = 2; precision <= 15; ++precision) {
    const std::string shown = FormatDisplayNumber(value, precision);
    FuzzCheck(!shown.empty() && shown.size() <= kLongestRendering, "a rendering fits the display");
    const double back = ParseDisplayNumber(shown); // throws, and so crashes, when it cannot
    FuzzCheck(std::signbit(back) == std::signbit(value), "a rendering keeps the sign");
  }
  // Fifteen digits of a value this close to the largest double round past it.
  if (std::fabs(value) > 1.79769313486231e308)
    return;
  const double shown = ParseDisplayNumber(FormatDisplayNumber(value, 15));
  FuzzCheck(std::fabs(shown - value) <= 1.1e-14 * std::max(1.0, std::fabs(value)),
            "a 15-digit rendering is within its rounding of the value");
  const double again = ParseDisplayNumber(FormatDisplayNumber(shown, 15));
  FuzzCheck(SameDouble(again, shown), "a shown value reads back as itself");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0)
    return 0;
  // A first byte "," makes the decimal separator a comma; the rest is the text.
  const char separator = data[0] == ',' ? ',' : '.';
  SetDecimalSeparator(separator);
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  double value;
  try {
    value = ParseDisplayNumber(text);
  } catch (const EConvertError&) {
    return 0;
  }
  const std::string number = Normalized(text, separator);
  FuzzCheck(SameDouble(value, std::strtod(number.c_str(), nullptr)),
            "the value read is the nearest double");
  if (std::isfinite(value))
    CheckRenderings(value);
  return 0;
}
