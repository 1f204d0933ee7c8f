// The local date and time under the device's call name, read from the
// environment's clock so that tests can fix the date.
#pragma once

#include "platform/core/system_types.h"

struct SYSTEMTIME {
  WORD wYear;
  WORD wMonth;     // 1 to 12
  WORD wDayOfWeek; // 0 is Sunday
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
};

static_assert(sizeof(SYSTEMTIME) == 16);

// Fills time with the current local date and time; a null time is ignored.
void GetLocalTime(SYSTEMTIME* time);
