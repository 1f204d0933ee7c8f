// A session bus of a test's own (dbus-daemon with the session configuration,
// so that services can be started on it by name), and on it, when the test
// asks, the accessibility bus's launcher. Both end with the test.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "run_command.h"

extern char** environ;

class PrivateSessionBus {
public:
  // Listens where listenAddress says, or where the session configuration does.
  explicit PrivateSessionBus(const std::string& listenAddress = "") {
    char pattern[] = "/tmp/tallystrip-bus-XXXXXX";
    EXPECT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    int ready[2];
    EXPECT_EQ(pipe(ready), 0);
    std::vector<std::string> arguments = {"dbus-daemon", "--session", "--nofork", "--nopidfile",
                                          "--print-address=3"};
    if (!listenAddress.empty())
      arguments.push_back("--address=" + listenAddress);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ready[1], 3);
    posix_spawn_file_actions_addclose(&actions, ready[0]);
    daemon_ = Spawn("dbus-daemon", arguments, Environment({}), &actions);
    posix_spawn_file_actions_destroy(&actions);
    close(ready[1]);
    char c;
    while (read(ready[0], &c, 1) == 1 && c != '\n')
      address_ += c;
    close(ready[0]);
    EXPECT_FALSE(address_.empty()) << "dbus-daemon did not start";
  }

  ~PrivateSessionBus() {
    // Killed first, the bus cannot hold up the launcher's end, even when stopped.
    End(daemon_, SIGKILL);
    StopLauncher();
    std::filesystem::remove_all(folder_);
  }

  const std::string& Address() const { return address_; }
  pid_t DaemonPid() const { return daemon_; }

  // Starts the launcher with the status it reads at start, and returns once it owns its name.
  void StartLauncher(bool accessibility = false, bool screenReader = false) {
    const std::filesystem::path runtime = folder_ / "runtime";
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    launcher_ = Spawn(
        "/usr/libexec/at-spi-bus-launcher",
        {"at-spi-bus-launcher", std::string("--a11y=") + (accessibility ? "1" : "0"),
         std::string("--screen-reader=") + (screenReader ? "1" : "0")},
        Environment({"DBUS_SESSION_BUS_ADDRESS=" + address_, "XDG_RUNTIME_DIR=" + runtime.string(),
                     // Its status goes to a settings store of its own, not the user's.
                     "GSETTINGS_BACKEND=memory"}),
        nullptr);
    EXPECT_TRUE(Within(10, [&] { return HasOwner("org.a11y.Bus"); }));
  }

  void StopLauncher() { End(launcher_, SIGTERM); }

  bool HasOwner(const std::string& name) {
    return Send("--dest=org.freedesktop.DBus /org/freedesktop/DBus "
                "org.freedesktop.DBus.NameHasOwner string:" +
                name)
               .find("boolean true") != std::string::npos;
  }

  // Sets IsEnabled or ScreenReaderEnabled as a settings program does.
  void SetStatus(const std::string& property, bool on) {
    Send("--dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set "
         "string:org.a11y.Status string:" +
         property + " variant:boolean:" + (on ? "true" : "false"));
  }

  // The accessibility bus's address, as the launcher gives it to anyone who asks.
  std::string AccessibilityBusAddress() {
    const std::string reply = Send("--dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress");
    const size_t open = reply.find('"'), close = reply.rfind('"');
    return open != std::string::npos && close > open ? reply.substr(open + 1, close - open - 1)
                                                     : "";
  }

  // Whether the process is connected to the bus (and has greeted it).
  bool HasClient(pid_t pid) {
    std::istringstream names(
        Send("--dest=org.freedesktop.DBus /org/freedesktop/DBus org.freedesktop.DBus.ListNames"));
    for (std::string word; names >> word;)
      if (word.rfind("\":", 0) == 0 &&
          Send("--dest=org.freedesktop.DBus /org/freedesktop/DBus "
               "org.freedesktop.DBus.GetConnectionUnixProcessID string:" +
               word.substr(1, word.size() - 2))
                  .find("uint32 " + std::to_string(pid) + "\n") != std::string::npos)
        return true;
    return false;
  }

  // The bus stops answering, as a hung bus would; a killed one cannot end the test.
  void Pause() { kill(daemon_, SIGSTOP); }

  // Polls until the condition holds or `seconds` pass; `step` runs between polls.
  static bool Within(
      double seconds, const std::function<bool()>& condition,
      const std::function<void()>& step = [] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > end)
        return false;
      step();
    }
    return true;
  }

private:
  std::string Send(const std::string& arguments) {
    const CommandResult result =
        RunCommand("dbus-send --bus=" + Quoted(address_) + " --print-reply " + arguments);
    return result.status == 0 ? result.output : "";
  }

  // This process's environment with `overrides` (NAME=value) in place.
  static std::vector<std::string> Environment(const std::vector<std::string>& overrides) {
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
      const std::string variable = *entry;
      bool overridden = false;
      for (const std::string& override : overrides)
        overridden =
            overridden || variable.rfind(override.substr(0, override.find('=') + 1), 0) == 0;
      if (!overridden)
        variables.push_back(variable);
    }
    variables.insert(variables.end(), overrides.begin(), overrides.end());
    return variables;
  }

  static pid_t Spawn(const std::string& program, std::vector<std::string> arguments,
                     std::vector<std::string> variables,
                     const posix_spawn_file_actions_t* actions) {
    std::vector<char*> argv, envp;
    for (std::string& argument : arguments)
      argv.push_back(argument.data());
    argv.push_back(nullptr);
    for (std::string& variable : variables)
      envp.push_back(variable.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    EXPECT_EQ(posix_spawnp(&pid, program.c_str(), actions, nullptr, argv.data(), envp.data()), 0)
        << program;
    return pid;
  }

  static void End(pid_t& pid, int signal) {
    if (pid <= 0)
      return;
    kill(pid, signal);
    if (!Within(5, [&] { return waitpid(pid, nullptr, WNOHANG) == pid; })) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    pid = 0;
  }

  std::filesystem::path folder_;
  std::string address_;
  pid_t daemon_ = 0, launcher_ = 0;
};
