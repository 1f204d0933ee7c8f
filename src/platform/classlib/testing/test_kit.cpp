/*
 * Drives forms as a user would and reads back what they show. The mouse and key helpers fill in
 * FLTK's global event fields and then call Fl::handle, so the fields must be set before that call.
 * Positions on a control are scaled and shifted to its window, while ClickWindowAt takes window
 * positions as they are. The snapshot and size helpers work on the real X window, so it must have
 * been shown.
 */
#include "platform/classlib/testing/test_kit.h"

#include "platform/classlib/host/display_scale.h"
#include "platform/classlib/windows/form.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <array>

namespace {

Fl_Window& WindowOf(TControl& control) {
  return *control.Widget().top_window();
}

// Sets FLTK's event state as its X event handler does for a pointer event at
// a point of the window, in the host's pixels, and hands the event to the window.
void SendMouseAt(int event, Fl_Window& window, int wx, int wy, int state, int clicks) {
  // A user sees the screen before pressing on it: pending drawing happens first.
  if (event == FL_PUSH)
    Fl::flush();
  Fl::e_x = wx;
  Fl::e_y = wy;
  Fl::e_x_root = window.x() + wx;
  Fl::e_y_root = window.y() + wy;
  Fl::e_keysym = FL_Button + FL_LEFT_MOUSE;
  Fl::e_state = state;
  Fl::e_clicks = clicks;
  Fl::e_is_click = event == FL_RELEASE ? 1 : 0;
  Fl::handle(event, &window);
}

// The same at a point of the control, in the device's pixels.
void SendMouse(int event, TControl& control, int x, int y, int state, int clicks) {
  Fl_Widget& widget = control.Widget();
  // A child's position counts from the window that holds it, but a window's own position is
  // outside itself, so a control that is a window starts from 0. If the scale doubles, x 10 in a
  // widget at 30 gives 50.
  const int wx = (widget.as_window() ? 0 : widget.x()) + ToHostPixels(x);
  const int wy = (widget.as_window() ? 0 : widget.y()) + ToHostPixels(y);
  SendMouseAt(event, WindowOf(control), wx, wy, state, clicks);
}

} // namespace

void MouseDown(TControl& control, int x, int y) {
  SendMouse(FL_PUSH, control, x, y, FL_BUTTON1, 0);
}

void MouseUp(TControl& control, int x, int y) {
  // A drag to the release point comes first, with the button still held, so the control sees the
  // pointer arrive there when the press was elsewhere.
  SendMouse(FL_DRAG, control, x, y, FL_BUTTON1, 0);
  SendMouse(FL_RELEASE, control, x, y, 0, 0);
}

void ClickWindowAt(TCustomForm& form, int x, int y) {
  SendMouseAt(FL_PUSH, form.Window(), x, y, FL_BUTTON1, 0);
  SendMouseAt(FL_DRAG, form.Window(), x, y, FL_BUTTON1, 0);
  SendMouseAt(FL_RELEASE, form.Window(), x, y, 0, 0);
}

void ClickControl(TControl& control) {
  MouseDown(control, control.Width() / 2, control.Height() / 2);
  MouseUp(control, control.Width() / 2, control.Height() / 2);
}

void DoubleClickControl(TControl& control) {
  DoubleClick(control, control.Width() / 2, control.Height() / 2);
}

void DoubleClick(TControl& control, int x, int y) {
  SendMouse(FL_PUSH, control, x, y, FL_BUTTON1, 0);
  SendMouse(FL_RELEASE, control, x, y, 0, 0);
  // FLTK counts the clicks beyond the first, so the second press carries 1 to be seen as a double
  // click.
  SendMouse(FL_PUSH, control, x, y, FL_BUTTON1, 1);
  SendMouse(FL_RELEASE, control, x, y, 0, 1);
}

void PressKey(TCustomForm& form, int key, const std::string& text, int state) {
  // Fl::e_text only points at the text, so the buffer is static. Text beyond 15 bytes is cut to
  // leave room for the closing zero.
  static std::array<char, 16> buffer;
  const size_t length = std::min(text.size(), buffer.size() - 1);
  std::copy_n(text.begin(), length, buffer.begin());
  buffer[length] = '\0';
  Fl::e_keysym = key;
  Fl::e_original_keysym = key;
  Fl::e_text = buffer.data();
  Fl::e_length = static_cast<int>(length);
  Fl::e_state = state;
  // Keys go to the window that has the focus, which may be another than the form's; the form's
  // window serves when there is none.
  Fl_Window* window = Fl::focus() ? Fl::focus()->top_window() : &form.Window();
  Fl::handle(FL_KEYBOARD, window ? window : &form.Window());
  // Reset so that later events do not carry this key's text.
  Fl::e_text = const_cast<char*>("");
  Fl::e_length = 0;
}

void ReleaseKey(TCustomForm& form, int key) {
  Fl::e_keysym = key;
  Fl::e_original_keysym = key;
  Fl::e_state = 0;
  Fl_Window* window = Fl::focus() ? Fl::focus()->top_window() : &form.Window();
  Fl::handle(FL_KEYUP, window ? window : &form.Window());
}

void TypeChar(TCustomForm& form, char c) {
  // Without the unsigned step, a byte above 127 could become a negative key.
  PressKey(form, static_cast<unsigned char>(c), std::string(1, c));
}

void WaitUntilShown(TCustomForm& form) {
  form.Window().wait_for_expose();
  Fl::flush();
}

TPixels Snapshot(TControl& control) {
  Fl_Window& window = WindowOf(control);
  // fl_read_image reads from the current window, so this must come first.
  window.make_current();
  Fl_Widget& widget = control.Widget();
  const int x = widget.as_window() ? 0 : widget.x();
  const int y = widget.as_window() ? 0 : widget.y();
  TPixels out{widget.w(), widget.h(), {}};
  // With alpha 0 this gives 3 bytes a pixel in an array the caller must delete; the loop widens
  // them to 4, fully opaque.
  uchar* rgb = fl_read_image(nullptr, x, y, out.Width, out.Height, 0);
  out.Rgba.resize(static_cast<size_t>(out.Width) * out.Height * 4);
  for (size_t i = 0; i < static_cast<size_t>(out.Width) * out.Height; ++i) {
    std::copy_n(rgb + i * 3, 3, &out.Rgba[i * 4]);
    out.Rgba[i * 4 + 3] = 255;
  }
  delete[] rgb;
  return out;
}

void ResizeWindow(TCustomForm& form, int width, int height) {
  Fl_Window& window = form.Window();
  const int oldWidth = window.w(), oldHeight = window.h();
  // Asks the X server rather than FLTK, so the form learns of its new size through an event, as
  // when a user drags the border.
  XResizeWindow(fl_display, fl_xid(&window), width, height);
  XFlush(fl_display);
  // Ends once either dimension changes, or after 300 waits of at most 0.01 seconds, about 3
  // seconds; without the limit, asking for the present size would wait forever.
  for (int round = 0; round < 300 && window.w() == oldWidth && window.h() == oldHeight; ++round)
    Fl::wait(0.01);
  Fl::flush();
}

TDrawnSize DrawnSize(TCustomForm& form) {
  XWindowAttributes attributes{};
  // Lets the server finish the requests already sent, so the size read next includes them.
  XSync(fl_display, False);
  XGetWindowAttributes(fl_display, fl_xid(&form.Window()), &attributes);
  return {attributes.width, attributes.height};
}
