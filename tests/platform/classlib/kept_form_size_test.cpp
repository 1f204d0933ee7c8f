#include "platform/classlib/windows/kept_form_size.h"

#include "platform/classlib/testing/test_kit.h"
#include "platform/classlib/windows/form.h"
#include "platform/core/testing/fault_injecting_environment.h"

#include <FL/Fl.H>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

// A stored size is kept within the device layout below and the work area
// above; anything but two numbers is no size at all.
TEST(KeptFormSize, StoredTextGivesASizeWithinTheLimitsOrNone) {
  const TKeptSize least{238, 266}, most{960, 540};
  struct Case {
    std::string text;
    std::optional<TKeptSize> size;
  };
  const Case cases[] = {
      {"400 500\n", TKeptSize{400, 500}},
      {"400 500", TKeptSize{400, 500}},
      {"100 120\n", TKeptSize{238, 266}},
      {"100 500\n", TKeptSize{238, 500}},
      {"4000 5000\n", TKeptSize{960, 540}},
      {"-5 500\n", TKeptSize{238, 500}},
      {"", std::nullopt},
      {"400\n", std::nullopt},
      {"400x500\n", std::nullopt},
      {"400 500 600\n", std::nullopt},
      {" 400 500\n", std::nullopt},
      {"400 500\n\n", std::nullopt},
      {"99999999999 500\n", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<TKeptSize> size = ParseKeptSize(c.text, least, most);
    ASSERT_EQ(size.has_value(), c.size.has_value()) << '"' << c.text << '"';
    if (size) {
      EXPECT_EQ(size->Width, c.size->Width) << '"' << c.text << '"';
      EXPECT_EQ(size->Height, c.size->Height) << '"' << c.text << '"';
    }
  }
  // A work area smaller than the device layout still leaves the layout whole.
  const std::optional<TKeptSize> cramped = ParseKeptSize("400 500\n", least, {200, 200});
  ASSERT_TRUE(cramped);
  EXPECT_EQ(cramped->Width, 238);
  EXPECT_EQ(cramped->Height, 266);
}

std::string FileText(const std::filesystem::path& path) {
  std::ifstream file(path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Runs the event loop, and with it the form's timers, until the condition holds.
bool EventuallyInLoop(const std::function<bool()>& condition) {
  for (int round = 0; round < 500 && !condition(); ++round)
    Fl::wait(0.01);
  return condition();
}

// The stored size comes back at start; a write that fails before its rename
// (as one cut off by a kill) leaves the last whole size in place, and the
// next resize is written.
TEST(KeptFormSize, TheLastWholeSizeComesBackAndAFailedWriteLeavesIt) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("kept-size-" + std::to_string(getpid()));
  std::filesystem::create_directory(folder);
  const std::filesystem::path path = folder / "window-size";
  std::ofstream(path) << "300 280\n";
  FaultInjectingEnvironment environment;
  environment.FailCall(CallKind::Rename, 1, EIO);
  EnvironmentScope scope(environment);
  {
    TForm form(nullptr);
    form.SetBounds(0, 0, 238, 266);
    form.SetConstraints({238, 266, 0, 0});
    KeepFormSize(form, path);
    EXPECT_EQ(form.Width(), 300);
    EXPECT_EQ(form.Height(), 280);
    form.Show();
    WaitUntilShown(form);

    ResizeWindow(form, 350, 320);
    EXPECT_TRUE(EventuallyInLoop([&] { return environment.Calls(CallKind::Rename) == 1; }));
    EXPECT_EQ(FileText(path), "300 280\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "window-size.new"));

    ResizeWindow(form, 360, 330);
    EXPECT_TRUE(EventuallyInLoop([&] { return FileText(path) == "360 330\n"; }));
  }
  std::filesystem::remove_all(folder);
}

} // namespace
