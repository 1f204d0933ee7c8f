// One running copy of a program per X display, claimed atomically: with the
// server grabbed, the first copy takes an X selection named after the
// program, the way ICCCM managers claim theirs. The server gives the
// selection to one client at a time and takes it back when that client's
// connection ends, however the process ends, so a kill leaves no stale claim.
#pragma once

#include "platform/core/system_types.h"

enum class InstanceClaim { Claimed, HeldByAnother, NoDisplay };

// Claims the name on the display for the rest of the process's life.
InstanceClaim ClaimSingleInstance(const char* name);

// Looks for a top-level window with that title until one appears or the time
// is up; null then.
HWND WaitForWindowW(const char16_t* windowName, int milliseconds);
