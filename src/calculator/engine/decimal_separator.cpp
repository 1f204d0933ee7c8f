#include "calculator/engine/number_format.h"

#include "platform/core/locale_info.h"

namespace {

// Only a one-character ASCII symbol can serve as the calculator's one-byte key.
char ReadRegionalDecimalSeparator() {
  char16_t symbol[8] = {};
  const int units = GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, symbol, 8);
  if (units != 2 || symbol[0] == 0 || symbol[0] >= 0x80)
    return '.';
  return static_cast<char>(symbol[0]);
}

char& CurrentSeparator() {
  static char separator = ReadRegionalDecimalSeparator();
  return separator;
}

} // namespace

char DecimalSeparator() {
  return CurrentSeparator();
}

void SetDecimalSeparator(char separator) {
  CurrentSeparator() = separator;
}
