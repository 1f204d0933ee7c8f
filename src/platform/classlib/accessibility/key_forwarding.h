// Key events forwarded to the screen reader's keystroke listeners, which the
// registry tells of: the reader hears typed keys and its own commands, and may
// keep a key from the program. While anyone listens, each key is held back
// until its answer comes, at most a short bounded wait, and every input event
// behind it waits in order; nobody listening, nothing is held.
#pragma once

#include "platform/classlib/accessibility/sd_bus_library.h"

#include <functional>

class TKeyForwarding {
public:
  // Follows the registry's keystroke listeners on the bus; sent calls the
  // owner back so that it can watch the bus for writing.
  TKeyForwarding(const TSdBusLibrary& sd, sd_bus* bus, std::function<void()> sent);
  // What is still held is dispatched, in order, at the loop's next turn.
  ~TKeyForwarding();
  TKeyForwarding(const TKeyForwarding&) = delete;
  TKeyForwarding& operator=(const TKeyForwarding&) = delete;

private:
  static int ListenersChanged(sd_bus_message*, void* forwarding, sd_bus_error*);
  static int ListenersAnswered(sd_bus_message* reply, void* forwarding, sd_bus_error*);
  void AskForListeners();

  const TSdBusLibrary& sd_;
  sd_bus* bus_;
  std::function<void()> sent_;
  sd_bus_slot* changes_ = nullptr;
  sd_bus_slot* question_ = nullptr;
  bool askAgain_ = false;
};
