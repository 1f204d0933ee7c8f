/*
 * GetModuleFileNameW is asked for the running program's path, with ample room and with too little.
 */
#include "platform/core/module_file.h"

#include "platform/core/unicode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(GetModuleFileName, GivesTheFullPathOfTheRunningProgram) {
  char16_t buffer[4096];
  const DWORD length = GetModuleFileNameW(nullptr, buffer, 4096);
  ASSERT_GT(length, 0u);
  const std::string path = Utf16ToUtf8(buffer);
  EXPECT_EQ(path.size(), length);
  EXPECT_EQ(path.front(), '/');
  EXPECT_EQ(path.substr(path.rfind('/') + 1), "core_tests");
}

// Even "/core_tests" takes 11 characters, so 8 can never hold the path and the answer must be 0.
TEST(GetModuleFileName, RefusesABufferTooSmallRatherThanCuttingThePath) {
  char16_t buffer[8] = {u'x'};
  EXPECT_EQ(GetModuleFileNameW(nullptr, buffer, 8), 0u);
  EXPECT_EQ(GetModuleFileNameW(nullptr, nullptr, 0), 0u);
}

} // namespace
