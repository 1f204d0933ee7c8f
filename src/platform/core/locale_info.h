// The device's regional settings, under the device's call name. Values come
// from the user's locale (LANG, LC_ALL, LC_NUMERIC, LC_TIME...) without ever
// changing the process's global locale.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

using LCID = uint32_t;
using LCTYPE = uint32_t;

constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
constexpr LCTYPE LOCALE_SDECIMAL = 0x000E;
// The date separator, e.g. "/".
constexpr LCTYPE LOCALE_SDATE = 0x001D;
// The short date's order as one digit: "0" month-day-year, "1" day-month-year,
// "2" year-month-day.
constexpr LCTYPE LOCALE_IDATE = 0x0021;

// Copies the setting, NUL-terminated, into data and returns the units written
// including the NUL; with size 0 returns the units needed. Returns 0 when the
// setting cannot be read, is not known here, or does not fit.
int GetLocaleInfoW(LCID locale, LCTYPE type, char16_t* data, int size);

// The date order and separator that a locale's date format (its D_FMT, as
// "%d.%m.%Y") stands for. The order is that of the day (%d, %e), month (%m)
// and year (%Y, %y) conversions, %D counting as %m/%d/%y and %F as
// %Y-%m-%d: 0, 1 or 2 as LOCALE_IDATE gives it, none for another order. The
// separator is the text between the first two of them when it equals the
// text between the last two, else "/". A format with fewer than the three
// gives neither.
struct DateFormatSettings {
  std::optional<int> order;
  std::optional<std::string> separator;
};
DateFormatSettings DateSettingsFromFormat(std::string_view dateFormat);
