/*
 * Copies the environment clock's fields into the device's 16-bit record, in the record's own
 * order: the day of the week comes before the day.
 */
#include "platform/core/local_time.h"

#include "platform/core/environment.h"

void GetLocalTime(SYSTEMTIME* time) {
  if (!time)
    return;
  const LocalTime now = CurrentEnvironment().Now();
  *time = {static_cast<WORD>(now.year),      static_cast<WORD>(now.month),
           static_cast<WORD>(now.dayOfWeek), static_cast<WORD>(now.day),
           static_cast<WORD>(now.hour),      static_cast<WORD>(now.minute),
           static_cast<WORD>(now.second),    static_cast<WORD>(now.millisecond)};
}
