// Drives controls the way a user does, for tests and the gallery: the events
// go through FLTK's dispatch into the shown window, exactly as X events do.
// Modal showings are driven with PushModalScript (modal_script.h).
#pragma once

#include "platform/classlib/controls/control.h"
#include "platform/classlib/pictures/picture_codecs.h"
#include "platform/classlib/windows/modal_script.h"

#include <string>

class TCustomForm;

// Button press and release at a point relative to the control's top-left
// corner; the release may lie outside it (the pointer moves there first).
void MouseDown(TControl& control, int x, int y);
void MouseUp(TControl& control, int x, int y);
// A press and release at a point of the form's window in the host's pixels,
// wherever the controls are: for checking where they are drawn.
void ClickWindowAt(TCustomForm& form, int x, int y);
// A press and release in the middle of the control.
void ClickControl(TControl& control);
// A double click at a point of the control, or in its middle.
void DoubleClick(TControl& control, int x, int y);
void DoubleClickControl(TControl& control);
// A key released, as sent to the widget with the focus.
void ReleaseKey(TCustomForm& form, int key);
// A key typed into the form: an FLTK key code and the text it produces
// (empty for keys without text), with FLTK modifier state.
void PressKey(TCustomForm& form, int key, const std::string& text, int state = 0);
// A printable ASCII character typed into the form.
void TypeChar(TCustomForm& form, char c);
// The control's pixels as they are on the display now, in the host's pixels.
TPixels Snapshot(TControl& control);
struct TDrawnSize {
  int Width, Height;
};
// The size of the form's shown window as the X server has it.
TDrawnSize DrawnSize(TCustomForm& form);
// Asks the X server to give the form's window this size in the host's
// pixels, as a user dragging its border does (a window manager, when one
// runs, takes the request and applies its limits), and returns once the form
// has a new size or after a few seconds.
void ResizeWindow(TCustomForm& form, int width, int height);
// Waits until the form is mapped and drawn.
void WaitUntilShown(TCustomForm& form);
