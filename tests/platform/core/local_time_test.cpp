/*
 * GetLocalTime is checked against the clock of the environment in force. FixClock sets a
 * fault-injecting environment's time, and an EnvironmentScope puts that environment in force until
 * the scope ends.
 */
#include "platform/core/local_time.h"

#include <gtest/gtest.h>

#include "platform/core/testing/fault_injecting_environment.h"

namespace {

TEST(GetLocalTime, GivesTheEnvironmentsClockFieldForField) {
  LocalTime fixed;
  // The values all differ, so two swapped fields would show; 14 December 2026 is a Monday, day 1.
  fixed.year = 2026;
  fixed.month = 12;
  fixed.day = 14;
  fixed.dayOfWeek = 1;
  fixed.hour = 9;
  fixed.minute = 5;
  fixed.second = 59;
  fixed.millisecond = 999;
  FaultInjectingEnvironment environment;
  environment.FixClock(fixed);
  EnvironmentScope scope(environment);

  SYSTEMTIME time{};
  GetLocalTime(&time);
  EXPECT_EQ(time.wYear, 2026);
  EXPECT_EQ(time.wMonth, 12);
  EXPECT_EQ(time.wDay, 14);
  EXPECT_EQ(time.wDayOfWeek, 1);
  EXPECT_EQ(time.wHour, 9);
  EXPECT_EQ(time.wMinute, 5);
  EXPECT_EQ(time.wSecond, 59);
  EXPECT_EQ(time.wMilliseconds, 999);
  // Passes by returning: a null pointer must not be written through.
  GetLocalTime(nullptr);
}

TEST(GetLocalTime, ReadsTheHostClockOnceNoScopeIsInForce) {
  {
    FaultInjectingEnvironment environment;
    LocalTime longAgo;
    longAgo.year = 1999;
    environment.FixClock(longAgo);
    EnvironmentScope scope(environment);
  }
  const LocalTime host = Environment::Posix().Now();
  SYSTEMTIME time{};
  GetLocalTime(&time);
  EXPECT_EQ(time.wYear, host.year);
  EXPECT_GE(time.wYear, 2024);
}

} // namespace
