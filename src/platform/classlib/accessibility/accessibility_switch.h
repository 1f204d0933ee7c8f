// The switch that follows, on the session bus, whether assistive technology is
// on, and starts and stops the accessibility bridge with it.
#pragma once

#include "platform/classlib/accessibility/session_bus_connection.h"

#include <functional>
#include <memory>
#include <string>

class TAccessibilitySwitch {
public:
  using TStart = std::function<void(const std::string& busAddress)>;
  using TStop = std::function<void()>;

  // start gets the accessibility bus's address when assistive technology
  // turns on; stop is called when it turns off again.
  TAccessibilitySwitch(TStart start, TStop stop);

  // Asks the session bus at sessionBusAddress (DBUS_SESSION_BUS_ADDRESS's
  // form), and follows it from then on. An address that names no local socket,
  // or none at all, does nothing: no bus is ever started for the question.
  void Follow(const char* sessionBusAddress);

private:
  void Ask();
  void Answered(const TBusMessage& reply, unsigned question);
  void SignalReceived(const TBusMessage& signal);
  void TurnOn();
  void TurnOff();

  TStart start_;
  TStop stop_;
  std::unique_ptr<TSessionBusConnection> bus_;
  // Only the answer to the latest question counts.
  unsigned question_ = 0;
  bool on_ = false;
  bool serving_ = false;
};
