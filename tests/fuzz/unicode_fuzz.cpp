// UTF-8 to UTF-16 and back, as every system call converts. Bytes without a
// NUL come back as they were, and well-formed UTF-8 converts as GLib converts
// it. The input read as UTF-16 units converts to UTF-8 that comes back as
// itself, and well-formed UTF-16 comes back unit for unit.
#include "fuzz_check.h"
#include "platform/core/unicode.h"

#include <glib.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace {

bool WellFormedUtf16(std::u16string_view units) {
  for (size_t i = 0; i < units.size(); ++i) {
    const bool high = units[i] >= 0xD800 && units[i] <= 0xDBFF;
    const bool low = units[i] >= 0xDC00 && units[i] <= 0xDFFF;
    if (low)
      return false;
    if (high && !(i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF))
      return false;
    i += high ? 1 : 0;
  }
  return true;
}

void CheckBytes(std::string_view bytes) {
  const std::optional<std::u16string> wide = Utf8ToUtf16(bytes);
  FuzzCheck(wide.has_value() == (bytes.find('\0') == std::string_view::npos),
            "only a NUL stops the conversion");
  if (!wide)
    return;
  FuzzCheck(Utf16ToUtf8(*wide) == bytes, "bytes come back as they were");
  if (!g_utf8_validate(bytes.data(), static_cast<gssize>(bytes.size()), nullptr))
    return;
  glong count = 0;
  gunichar2* glib =
      g_utf8_to_utf16(bytes.data(), static_cast<glong>(bytes.size()), nullptr, &count, nullptr);
  FuzzCheck(glib && std::u16string_view(reinterpret_cast<const char16_t*>(glib), count) == *wide,
            "well-formed UTF-8 converts as GLib converts it");
  g_free(glib);
}

void CheckUnits(std::u16string_view units) {
  const std::string text = Utf16ToUtf8(units);
  const std::optional<std::u16string> back = Utf8ToUtf16(text);
  FuzzCheck(back.has_value() == (units.find(u'\0') == std::u16string_view::npos),
            "only a NUL unit gives a NUL byte");
  if (!back)
    return;
  FuzzCheck(Utf16ToUtf8(*back) == text, "converted text comes back as itself");
  if (WellFormedUtf16(units))
    FuzzCheck(*back == units, "well-formed UTF-16 comes back unit for unit");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CheckBytes(std::string_view(reinterpret_cast<const char*>(data), size));
  std::u16string units(size / 2, u'\0');
  std::memcpy(units.data(), data, units.size() * 2);
  CheckUnits(units);
  return 0;
}
