// What the application's loop asks of the accessibility layer above it, once
// the main window's first frame is on screen: to follow, from then on, whether
// assistive technology is on. Started after that frame, it never delays it.
#pragma once

void FollowAssistiveTechnology();
