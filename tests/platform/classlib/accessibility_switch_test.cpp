// The accessibility switch against a real session bus of the test's own and
// the real accessibility bus launcher, served by FLTK's loop as in the program.
#include "platform/classlib/accessibility/accessibility_switch.h"

#include "private_session_bus.h"

#include <FL/Fl.H>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class AccessibilitySwitch : public testing::Test {
protected:
  // Runs FLTK's loop until the condition holds, for 10 s at most.
  static bool LoopUntil(const std::function<bool()>& condition, double seconds = 10) {
    return PrivateSessionBus::Within(seconds, condition, [] { Fl::wait(0.02); });
  }

  // Follows the bus and returns once this process is its client.
  void Follow(PrivateSessionBus& bus) {
    switch_.Follow(bus.Address().c_str());
    ASSERT_TRUE(LoopUntil([&] { return bus.HasClient(getpid()); }));
  }

  bool EventsAre(const std::vector<std::string>& expected) {
    return LoopUntil([&] { return events_ == expected; });
  }

  static size_t OpenFiles() {
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                         std::filesystem::directory_iterator());
  }

  std::vector<std::string> events_;
  TAccessibilitySwitch switch_{
      [this](const std::string& address) { events_.push_back("start " + address); },
      [this] { events_.push_back("stop"); }};
};

TEST_F(AccessibilitySwitch, WithoutALauncherItIsOffAndStartsNoneThenFollowsOneThatAppears) {
  PrivateSessionBus bus;
  Follow(bus);
  // The session bus could start the launcher for the question; it must not.
  EXPECT_FALSE(LoopUntil([&] { return bus.HasOwner("org.a11y.Bus"); }, 2));
  EXPECT_TRUE(events_.empty());

  bus.StartLauncher(true);
  EXPECT_TRUE(EventsAre({"start " + bus.AccessibilityBusAddress()}))
      << testing::PrintToString(events_);
}

TEST_F(AccessibilitySwitch, FollowsTheStatusOnOffAndOnAgainAndTheLauncherGoing) {
  PrivateSessionBus bus;
  bus.StartLauncher();
  Follow(bus);
  bus.SetStatus("IsEnabled", true);
  const std::string started = "start " + bus.AccessibilityBusAddress();
  EXPECT_TRUE(EventsAre({started})) << testing::PrintToString(events_);
  bus.SetStatus("IsEnabled", false);
  EXPECT_TRUE(EventsAre({started, "stop"})) << testing::PrintToString(events_);
  bus.SetStatus("IsEnabled", true);
  EXPECT_TRUE(EventsAre({started, "stop", started})) << testing::PrintToString(events_);
  bus.StopLauncher();
  EXPECT_TRUE(EventsAre({started, "stop", started, "stop"})) << testing::PrintToString(events_);
}

// On a bus at an abstract socket name, as some sessions have it.
TEST_F(AccessibilitySwitch, AScreenReaderAloneTurnsItOn) {
  PrivateSessionBus bus("unix:abstract=tallystrip-test-" + std::to_string(getpid()));
  bus.StartLauncher(false, true);
  Follow(bus);
  EXPECT_TRUE(EventsAre({"start " + bus.AccessibilityBusAddress()}))
      << testing::PrintToString(events_);
}

TEST_F(AccessibilitySwitch, AnAddressWithNoLocalSocketDoesNothing) {
  const std::string missing = "unix:path=/nonexistent/tallystrip-bus";
  for (const char* address : {static_cast<const char*>(nullptr), "", "autolaunch:",
                              "tcp:host=localhost,port=1", "unix:tmpdir=/tmp", missing.c_str()}) {
    const size_t before = OpenFiles();
    TAccessibilitySwitch accessibility([](const std::string&) { ADD_FAILURE(); },
                                       [] { ADD_FAILURE(); });
    accessibility.Follow(address);
    Fl::wait(0.05);
    EXPECT_EQ(OpenFiles(), before) << (address ? address : "(unset)");
  }
}

} // namespace
