// Replaced by the bridge.
#include "platform/classlib/accessibility/accessibility_bridge.h"

void StartAccessibilityBridge(const std::string&) {}

void StopAccessibilityBridge() {}
