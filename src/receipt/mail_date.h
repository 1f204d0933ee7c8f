// The date in the e-mail's subject: today's local date, day and month in two
// digits and the year in four, in the regional date order and joined by the
// regional date separator.
#pragma once

#include <optional>
#include <string>

struct RegionalDateFormat {
  std::optional<int> order; // 1 day-month-year, 2 year-month-day, else month-day-year
  std::string separator;    // "/" when empty
};

// The device's regional date order and separator, read once: at the first
// call, which the program makes at start.
const RegionalDateFormat& RegionalDate();
// For tests: the format the next dates are written in.
void SetRegionalDate(const RegionalDateFormat& format);

struct CalendarDate {
  int year;
  int month;
  int day;
};

std::string FormatMailDate(const CalendarDate& date, const RegionalDateFormat& format);

// Today's local date in the regional format.
std::string TodaysMailDate();
