/*
 * Keeps one static switch, built on the first call with the bridge's start and stop functions and
 * reused afterwards.
 */
#include "platform/classlib/windows/assistive_technology.h"

#include "platform/classlib/accessibility/accessibility_bridge.h"
#include "platform/classlib/accessibility/accessibility_switch.h"

void FollowAssistiveTechnology(const char* sessionBus) {
  static TAccessibilitySwitch accessibility(StartAccessibilityBridge, StopAccessibilityBridge);
  accessibility.Follow(sessionBus);
}
