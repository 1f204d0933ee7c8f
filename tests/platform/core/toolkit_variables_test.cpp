/*
 * Checks that variables set for the toolkit show in this process but not in programs started from
 * it, and that a user's own value for either of the two stops both from being set. Each test calls
 * SetToolkitVariables, reads this process's environment, then has StartedEnvironments run a
 * recorder through both ways of starting a program and compares what it received. The shared state
 * is the process environment, which outlives a test, so SetUp clears the names involved and the
 * tests unset what they add as the user.
 */
#include "platform/core/toolkit_variables.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/core/process.h"
#include "platform/core/shell_execute.h"
#include "platform/core/unicode.h"
#include "process_record.h"

namespace {

std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

// A variable's value in a started program's environment.
std::optional<std::string> ValueIn(const std::vector<std::string>& environment,
                                   const std::string& name) {
  // The "=" in the prefix keeps a longer name that begins alike from matching. For GDK_SCALE, nine
  // characters, the entry "GDK_SCALE=2" is cut at 10 and gives "2"; an entry with nothing after
  // the "=" gives an empty string, not nullopt.
  for (const std::string& entry : environment)
    if (entry.starts_with(name + "="))
      return entry.substr(name.size() + 1);
  return std::nullopt;
}

// A recording stand-in started both ways the platform starts programs.
class ToolkitVariables : public testing::Test {
protected:
  void SetUp() override {
    folder = MakeTempFolder();
    std::filesystem::create_symlink(PROCESS_RECORDER, folder / "recorder");
    // The first test ends with GDK_SCALE at 2 in this process; left there, it could pass for the
    // user's own setting in the next.
    for (const char* name : {"GDK_SCALE", "GDK_DPI_SCALE", "TALLYSTRIP_TOOLKIT_VARIABLES"})
      unsetenv(name);
  }
  void TearDown() override {
    unsetenv("RECORD_DIR");
    std::filesystem::remove_all(folder);
  }

  // The environments the program got from CreateProcessW and from ShellExecuteEx.
  std::vector<std::vector<std::string>> StartedEnvironments() {
    // A fresh numbered folder for each call, so that records of an earlier start are not counted
    // among the two awaited here.
    const std::filesystem::path records = folder / std::to_string(++starts);
    std::filesystem::create_directory(records);
    // Set before either start, because both programs inherit this process's environment.
    setenv("RECORD_DIR", records.c_str(), 1);
    const std::u16string recorder = *Utf8ToUtf16((folder / "recorder").string());
    PROCESS_INFORMATION information{};
    EXPECT_TRUE(CreateProcessW(recorder.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, nullptr, &information));
    SHELLEXECUTEINFO info{};
    info.cbSize = sizeof info;
    info.lpFile = recorder.c_str();
    info.nShow = SW_SHOWNORMAL;
    EXPECT_TRUE(ShellExecuteEx(&info));
    std::vector<std::vector<std::string>> environments;
    for (const auto& [name, path] : AwaitRecords(records, 2))
      environments.push_back(ReadRecord(path).env);
    // The callers loop over the result, so an empty one would pass with nothing checked.
    EXPECT_EQ(environments.size(), 2u);
    return environments;
  }

  std::filesystem::path folder;
  int starts = 0;
};

TEST_F(ToolkitVariables, ReachTheToolkitButNotTheProgramsStarted) {
  setenv("GDK_BACKEND", "x11", 1); // the user's: passed on
  SetToolkitVariables({{"GDK_SCALE", "1"}, {"GDK_DPI_SCALE", "1.5"}});
  SetToolkitVariables({{"GDK_SCALE", "2"}, {"GDK_DPI_SCALE", "1.25"}}); // ours: replaced
  EXPECT_EQ(Variable("GDK_SCALE"), "2");
  EXPECT_EQ(Variable("GDK_DPI_SCALE"), "1.25");
  for (const std::vector<std::string>& environment : StartedEnvironments()) {
    EXPECT_EQ(ValueIn(environment, "GDK_SCALE"), std::nullopt);
    EXPECT_EQ(ValueIn(environment, "GDK_DPI_SCALE"), std::nullopt);
    EXPECT_EQ(ValueIn(environment, "GDK_BACKEND"), "x11");
    for (const std::string& entry : environment)
      EXPECT_FALSE(entry.starts_with("TALLYSTRIP_TOOLKIT")) << entry;
  }
  unsetenv("GDK_BACKEND");
}

TEST_F(ToolkitVariables, TheUsersOwnSettingOfEitherKeepsBothAsTheyAreEverywhere) {
  struct Case {
    const char* name;
    const char* value;
  } cases[] = {{"GDK_SCALE", "3"}, {"GDK_DPI_SCALE", "0.8"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setenv(c.name, c.value, 1);
    SetToolkitVariables({{"GDK_SCALE", "2"}, {"GDK_DPI_SCALE", "1.25"}});
    // With GDK_SCALE=3 from the user, the call must leave it at 3 and GDK_DPI_SCALE unset, though
    // it offers values for both.
    const char* other = std::string(c.name) == "GDK_SCALE" ? "GDK_DPI_SCALE" : "GDK_SCALE";
    EXPECT_EQ(Variable(c.name), c.value);
    EXPECT_EQ(Variable(other), std::nullopt);
    for (const std::vector<std::string>& environment : StartedEnvironments())
      EXPECT_EQ(ValueIn(environment, c.name), c.value);
    // Otherwise the first case's variable would still count as the user's in the second.
    unsetenv(c.name);
  }
}

} // namespace
