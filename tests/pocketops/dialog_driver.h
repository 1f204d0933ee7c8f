// Drives the file chooser and its message boxes from a second thread with
// real X input (xdotool), while the test's thread sits in the modal loop.
#pragma once

#include <X11/Xlib.h>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "run_command.h"
#include "shown_windows.h"

// One step: wait for the visible window with this title, focus it, then send
// the xdotool commands (e.g. "type --delay 20 r", "key Return"); or, with
// close set, ask the window to close as a window manager would. Every step
// ends its window, and the next step waits until it has gone: the save dialog
// and its "Save As" alert share a title.
struct DialogStep {
  std::string title;
  std::vector<std::string> commands;
  bool close = false;
};

inline std::string FindWindowCommand(const std::string& title) {
  return "timeout 20 xdotool search --sync --onlyvisible --name " + Quoted("^" + title + "$") +
         " | head -n 1";
}

inline bool CloseWindow(unsigned long window) {
  Display* display = XOpenDisplay(nullptr);
  if (!display)
    return false;
  CloseShownWindow(display, window);
  XCloseDisplay(display);
  return true;
}

inline bool WaitUntilGone(unsigned long window) {
  const std::string id = std::to_string(window);
  return RunCommand("for i in $(seq 200); do xwininfo -id " + id +
                    " 2>/dev/null | grep -q IsViewable || exit 0; sleep 0.1; done; exit 1")
             .status == 0;
}

// The window the step drove, or 0 when it found none or a command failed.
inline unsigned long RunStep(const DialogStep& step) {
  const CommandResult found = RunCommand(FindWindowCommand(step.title));
  const unsigned long window = std::strtoul(found.output.c_str(), nullptr, 10);
  if (window == 0)
    return 0;
  if (step.close)
    return CloseWindow(window) ? window : 0;
  const std::string id = std::to_string(window);
  if (RunCommand("xdotool windowfocus --sync " + id).status != 0)
    return 0;
  for (const std::string& command : step.commands)
    if (RunCommand("xdotool " + command).status != 0)
      return 0;
  return window;
}

// When a step fails, closes whatever windows are left on the test's display,
// so that the modal loop under test ends and the test fails instead of
// hanging. Any class: the program's windows have a class of their own.
inline void CloseLeftoverWindows() {
  for (int attempt = 0; attempt < 40; ++attempt) {
    const CommandResult found = RunCommand("xdotool search --onlyvisible --class .");
    if (found.status != 0)
      return;
    for (size_t start = 0; start < found.output.size();) {
      const size_t end = found.output.find('\n', start);
      CloseWindow(std::strtoul(found.output.substr(start, end - start).c_str(), nullptr, 10));
      start = end == std::string::npos ? found.output.size() : end + 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
}

// Runs the steps in order on a thread of its own; Finished tells whether all
// of them found their window.
class DialogDriver {
public:
  explicit DialogDriver(std::vector<DialogStep> steps)
      : thread([this, steps = std::move(steps)] {
          // Only while a step follows is the program's loop still turning
          // to take the last window off the screen.
          unsigned long previous = 0;
          for (const DialogStep& step : steps) {
            if (previous && !WaitUntilGone(previous)) {
              CloseLeftoverWindows();
              return;
            }
            if (!(previous = RunStep(step))) {
              CloseLeftoverWindows();
              return;
            }
          }
          succeeded = true;
        }) {}
  ~DialogDriver() {
    if (thread.joinable())
      thread.join();
  }
  bool Finished() {
    thread.join();
    return succeeded;
  }

private:
  bool succeeded = false;
  std::thread thread;
};

inline bool WindowVisible(const std::string& title) {
  return RunCommand("xdotool search --onlyvisible --name " + Quoted("^" + title + "$")).status == 0;
}
