/*
 * Answers a request for a regional setting by finding its type in a table of reader functions,
 * then converting the text read to UTF-16 and copying it out. The decimal symbol is taken straight
 * from the locale, while date order and separator are both worked out from the locale's date
 * format, split into day, month and year with the text between them. Nothing is cached, so each
 * request reads the locale again. A step that fails yields an empty optional, which reaches the
 * caller as 0.
 */
#include "platform/core/locale_info.h"

#include "platform/core/unicode.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

// One nl_langinfo item of the user's locale for one category.
std::optional<std::string> ReadLocaleItem(int categoryMask, nl_item item) {
  locale_t user = newlocale(categoryMask, "", static_cast<locale_t>(0));
  if (user == static_cast<locale_t>(0))
    return std::nullopt;
  // The text belongs to the locale object, so it is copied into a string before freelocale
  // releases it.
  std::string value = nl_langinfo_l(item, user);
  freelocale(user);
  return value;
}

std::optional<std::string> ReadDecimalSymbol() {
  return ReadLocaleItem(LC_NUMERIC_MASK, RADIXCHAR);
}

std::optional<DateFormatSettings> ReadDateSettings() {
  const std::optional<std::string> format = ReadLocaleItem(LC_TIME_MASK, D_FMT);
  if (!format)
    return std::nullopt;
  return DateSettingsFromFormat(*format);
}

std::optional<std::string> ReadDateOrder() {
  const std::optional<DateFormatSettings> settings = ReadDateSettings();
  // An order outside kOrders, such as year-day-month, ends here, while the separator of the same
  // format can still be read.
  if (!settings || !settings->order)
    return std::nullopt;
  return std::to_string(*settings->order);
}

std::optional<std::string> ReadDateSeparator() {
  const std::optional<DateFormatSettings> settings = ReadDateSettings();
  if (!settings)
    return std::nullopt;
  return settings->separator;
}

struct SettingReader {
  LCTYPE type;
  std::optional<std::string> (*read)();
};

constexpr SettingReader kSettings[] = {
    {LOCALE_SDECIMAL, ReadDecimalSymbol},
    {LOCALE_SDATE, ReadDateSeparator},
    {LOCALE_IDATE, ReadDateOrder},
};

enum class DatePart { kDay, kMonth, kYear };

// A date format read as its day, month and year conversions, with the text
// between neighbouring ones (other conversions kept as written).
struct DateFields {
  std::vector<DatePart> parts;
  std::vector<std::string> between; // between[i] precedes parts[i + 1]
};

std::optional<DatePart> PartOf(char conversion) {
  switch (conversion) {
  case 'd':
  case 'e':
    return DatePart::kDay;
  case 'm':
    return DatePart::kMonth;
  case 'Y':
  case 'y':
    return DatePart::kYear;
  default:
    return std::nullopt;
  }
}

void AddPart(DateFields& fields, std::string& text, DatePart part) {
  // Text before the first part separates nothing and is dropped. This keeps between one entry
  // shorter than parts.
  if (!fields.parts.empty())
    fields.between.push_back(text);
  fields.parts.push_back(part);
  text.clear();
}

// glibc's conversions: "%", optional flags "_-0^#", a width, "E" or "O", the letter.
void ReadFields(std::string_view format, DateFields& fields, std::string& text) {
  // "%A, %-d.%m.%Y" gives the parts day, month, year and between ".", ".": the "%A, " ahead of the
  // day is discarded by AddPart.
  for (size_t at = 0; at < format.size(); ++at) {
    if (format[at] != '%') {
      text += format[at];
      continue;
    }
    const size_t start = at++;
    while (at < format.size() && std::string_view("_-0^#").find(format[at]) != std::string::npos)
      ++at;
    while (at < format.size() && format[at] >= '0' && format[at] <= '9')
      ++at;
    if (at < format.size() && (format[at] == 'E' || format[at] == 'O'))
      ++at;
    // A conversion cut off by the end of the format is kept as plain text.
    if (at >= format.size()) {
      text += format.substr(start);
      return;
    }
    const char conversion = format[at];
    // The expansion shares fields and text with the outer format, so text collected before "%D" or
    // "%F" still counts as a separator.
    if (conversion == 'D')
      ReadFields("%m/%d/%y", fields, text);
    else if (conversion == 'F')
      ReadFields("%Y-%m-%d", fields, text);
    else if (const std::optional<DatePart> part = PartOf(conversion))
      AddPart(fields, text, *part);
    else
      text += format.substr(start, at + 1 - start);
  }
}

struct OrderValue {
  std::array<DatePart, 3> parts;
  int value;
};

constexpr OrderValue kOrders[] = {
    {{DatePart::kMonth, DatePart::kDay, DatePart::kYear}, 0},
    {{DatePart::kDay, DatePart::kMonth, DatePart::kYear}, 1},
    {{DatePart::kYear, DatePart::kMonth, DatePart::kDay}, 2},
};

} // namespace

DateFormatSettings DateSettingsFromFormat(std::string_view dateFormat) {
  DateFields fields;
  std::string text;
  ReadFields(dateFormat, fields, text);
  // Three parts guarantee two entries in between, which the comparisons below index without a
  // further check.
  if (fields.parts.size() < 3)
    return {};
  DateFormatSettings settings;
  // Only the first three parts decide the order; later ones are ignored.
  for (const OrderValue& order : kOrders)
    if (std::equal(order.parts.begin(), order.parts.end(), fields.parts.begin()))
      settings.order = order.value;
  settings.separator = fields.between[0] == fields.between[1] ? fields.between[0] : "/";
  return settings;
}

int GetLocaleInfoW(LCID locale, LCTYPE type, char16_t* data, int size) {
  const auto reader = std::find_if(std::begin(kSettings), std::end(kSettings),
                                   [&](const SettingReader& r) { return r.type == type; });
  if (locale != LOCALE_USER_DEFAULT || reader == std::end(kSettings) || size < 0)
    return 0;
  std::optional<std::string> value = reader->read();
  if (!value)
    return 0;
  std::optional<std::u16string> wide = Utf8ToUtf16(*value);
  if (!wide)
    return 0;
  // The count includes the NUL: "," needs 2 units, so a size of 1 fails and writes nothing.
  const int needed = static_cast<int>(wide->size()) + 1;
  if (size == 0)
    return needed;
  if (size < needed || !data)
    return 0;
  std::copy(wide->begin(), wide->end(), data);
  data[wide->size()] = u'\0';
  return needed;
}
