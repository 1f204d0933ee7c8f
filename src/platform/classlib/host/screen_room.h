// The room the host's screen has for a window before any is shown: its work
// area and the frame the window manager will put around a titled window.
// X11 only, private to platform/classlib.
#pragma once

// In host pixels; the frame counts both sides together.
struct TScreenRoom {
  int WorkWidth, WorkHeight;
  int FrameWidth, FrameHeight;
};

// The work area of the screen under the pointer (_NET_WORKAREA, else the whole
// screen). The frame is asked of the window manager when `askFrame`; left
// unasked, or unanswered, it is an allowance that usual frames fit in.
// REQUIRES: the display is open.
TScreenRoom HostScreenRoom(bool askFrame);
