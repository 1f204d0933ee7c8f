// The texts the user sees for calculator values, on the display and on the
// receipt: a general format with a given number of significant digits, and
// the reading of such a text (or one being typed) back into a double.
#pragma once

#include <optional>
#include <string>

// The regional decimal symbol, read once from the user's locale on first use;
// "." when it cannot be read or is not a single ASCII character.
char DecimalSeparator();
// Replaces the separator for the rest of the process (tools and tests).
void SetDecimalSeparator(char separator);

// Plain decimal notation where it fits in `precision` significant digits
// (at most 15), exponent notation otherwise, trailing zeros dropped; halves
// round away from zero on the double's exact value. Never fails.
std::string FormatDisplayNumber(double value, int precision);

// Reads an optional sign, digits with at most one decimal point (the
// separator or "."), and an optional exponent; blanks and control characters
// around it are ignored. Raises EConvertError "\"<text>\" is an invalid float"
// for anything else, "+Inf" and "Nan" included.
double ParseDisplayNumber(const std::string& text);

// The value of one of FormatDisplayNumber's renderings of an infinity or NaN
// ("+Inf", "-Inf", "Nan"); none for any other text.
std::optional<double> NonFiniteValue(const std::string& text);
