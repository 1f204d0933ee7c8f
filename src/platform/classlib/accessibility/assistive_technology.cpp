#include "platform/classlib/windows/assistive_technology.h"

#include "platform/classlib/accessibility/accessibility_bridge.h"
#include "platform/classlib/accessibility/accessibility_switch.h"

#include <cstdlib>

void FollowAssistiveTechnology() {
  static TAccessibilitySwitch accessibility(StartAccessibilityBridge, StopAccessibilityBridge);
  accessibility.Follow(std::getenv("DBUS_SESSION_BUS_ADDRESS"));
}
