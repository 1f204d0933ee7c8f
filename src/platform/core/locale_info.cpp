#include "platform/core/locale_info.h"

#include "platform/core/unicode.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <optional>
#include <string>

namespace {

std::optional<std::string> ReadDecimalSymbol() {
  locale_t user = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
  if (user == static_cast<locale_t>(0))
    return std::nullopt;
  std::string symbol = nl_langinfo_l(RADIXCHAR, user);
  freelocale(user);
  return symbol;
}

} // namespace

int GetLocaleInfoW(LCID locale, LCTYPE type, char16_t* data, int size) {
  if (locale != LOCALE_USER_DEFAULT || type != LOCALE_SDECIMAL || size < 0)
    return 0;
  std::optional<std::string> symbol = ReadDecimalSymbol();
  if (!symbol)
    return 0;
  std::optional<std::u16string> wide = Utf8ToUtf16(*symbol);
  if (!wide)
    return 0;
  const int needed = static_cast<int>(wide->size()) + 1;
  if (size == 0)
    return needed;
  if (size < needed || !data)
    return 0;
  std::copy(wide->begin(), wide->end(), data);
  data[wide->size()] = u'\0';
  return needed;
}
