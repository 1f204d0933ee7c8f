// What the application's loop asks of the accessibility layer above it, once
// the main window's first frame is on screen and if there is a session bus: to
// follow, from then on, whether assistive technology is on, asking the bus at
// that address. Started after that frame, it never delays it.
#pragma once

void FollowAssistiveTechnology(const char* sessionBus);
