/*
 * Writes calendar dates as text in the user's regional style. The order and separator live in one
 * function-local static, filled from the locale at its first use; RegionalDate reads it,
 * SetRegionalDate overwrites it, and TodaysMailDate formats the local clock's date with whatever
 * it holds at that moment.
 */
#include "receipt/mail_date.h"

#include "platform/core/local_time.h"
#include "platform/core/locale_info.h"
#include "platform/core/unicode.h"

#include <cstdio>

namespace {

std::optional<std::string> ReadSetting(LCTYPE type) {
  char16_t text[16] = {};
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, type, text, 16) == 0)
    return std::nullopt;
  return Utf16ToUtf8(text);
}

RegionalDateFormat ReadRegionalDate() {
  RegionalDateFormat format;
  const std::optional<std::string> order = ReadSetting(LOCALE_IDATE);
  // Only a lone digit is taken. A failed read or any longer text leaves order empty, which
  // FormatMailDate treats as month-day-year.
  if (order && order->size() == 1 && (*order)[0] >= '0' && (*order)[0] <= '9')
    format.order = (*order)[0] - '0';
  format.separator = ReadSetting(LOCALE_SDATE).value_or("");
  return format;
}

RegionalDateFormat& CurrentFormat() {
  static RegionalDateFormat format = ReadRegionalDate();
  return format;
}

std::string Digits(int value, int width) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*d", width, value);
  return text;
}

} // namespace

const RegionalDateFormat& RegionalDate() {
  return CurrentFormat();
}

void SetRegionalDate(const RegionalDateFormat& format) {
  CurrentFormat() = format;
}

std::string FormatMailDate(const CalendarDate& date, const RegionalDateFormat& format) {
  const std::string day = Digits(date.day, 2), month = Digits(date.month, 2),
                    year = Digits(date.year, 4);
  const std::string separator = format.separator.empty() ? "/" : format.separator;
  // With "." as separator, 5 March 2024 becomes 05.03.2024 here, 2024.03.05 for order 2 and
  // 03.05.2024 otherwise.
  if (format.order == 1)
    return day + separator + month + separator + year;
  if (format.order == 2)
    return year + separator + month + separator + day;
  return month + separator + day + separator + year;
}

std::string TodaysMailDate() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return FormatMailDate({now.wYear, now.wMonth, now.wDay}, RegionalDate());
}
