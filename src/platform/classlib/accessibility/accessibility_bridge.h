// The accessibility bridge: serves the program's windows to assistive technology on the
// accessibility bus.
#pragma once

#include <string>

// Serves every window on the accessibility bus at busAddress (a D-Bus address). The first call
// loads the bus library and builds the tree; a call after a stop serves again.
void StartAccessibilityBridge(const std::string& busAddress);
// Stops serving and emitting; what was loaded stays loaded.
void StopAccessibilityBridge();
