// The device's regional settings, under the device's call name. Values come
// from the user's locale (LANG, LC_ALL, LC_NUMERIC...) without ever changing
// the process's global locale.
#pragma once

#include <cstdint>

using LCID = uint32_t;
using LCTYPE = uint32_t;

constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
constexpr LCTYPE LOCALE_SDECIMAL = 0x000E;

// Copies the setting, NUL-terminated, into data and returns the units written
// including the NUL; with size 0 returns the units needed. Returns 0 when the
// setting cannot be read, is not known here, or does not fit.
int GetLocaleInfoW(LCID locale, LCTYPE type, char16_t* data, int size);
