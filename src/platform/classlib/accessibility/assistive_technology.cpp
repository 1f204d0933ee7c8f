#include "platform/classlib/windows/assistive_technology.h"

#include "platform/classlib/accessibility/accessibility_bridge.h"
#include "platform/classlib/accessibility/accessibility_switch.h"

#include <cstdlib>

void FollowAssistiveTechnology() {
  // Without a session bus nothing can turn accessibility on, so nothing else
  // of this layer runs, and its pages are never read.
  const char* sessionBus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (!sessionBus)
    return;
  static TAccessibilitySwitch accessibility(StartAccessibilityBridge, StopAccessibilityBridge);
  accessibility.Follow(sessionBus);
}
