/*
 * Talks to the window manager about a form's window through X properties and client messages.
 * Border style and icons are turned into Motif hints, a window type and a transient link, written
 * when the window is shown and again on request. Frame sizes are read back from a property the
 * manager sets, and focus is requested from the manager or, without one, set directly. All of it
 * needs the window's X id, so functions given a window that is not shown leave it alone.
 */
#include "platform/classlib/host/host_window.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <array>

namespace {

// The Motif window manager hints, which every EWMH window manager reads.
constexpr long mwmHintsFunctions = 1, mwmHintsDecorations = 2;
constexpr long funcResize = 2, funcMove = 4, funcMinimize = 8, funcMaximize = 16, funcClose = 32;
constexpr long decorBorder = 2, decorResizeHandle = 4, decorTitle = 8, decorMenu = 16,
               decorMinimize = 32, decorMaximize = 64;

struct TStyleFrame {
  TBorderStyle style;
  bool titled;
  bool sizeable;
  bool takesIcons; // minimise and maximise, when the border icons ask for them
  bool dialog;
};

// The first row also serves as the fallback for a style that is not listed.
constexpr std::array<TStyleFrame, 6> styleFrames{{
    {bsNone, false, false, false, false},
    {bsSingle, true, false, true, false},
    {bsSizeable, true, true, true, false},
    {bsDialog, true, false, false, true},
    {bsToolWindow, true, false, false, true},
    {bsSizeToolWin, true, true, false, true},
}};

// False makes the server create a name it does not know yet. The call may wait for the server's
// answer.
Atom AtomNamed(const char* name) {
  return XInternAtom(fl_display, name, False);
}

// Looks for the property on the root window by which an EWMH manager announces itself. A missing
// property or one of another type yields no items, hence the check on count.
bool WindowManagerRunning() {
  Atom type;
  int format;
  unsigned long count, remaining;
  unsigned char* data = nullptr;
  const bool found =
      XGetWindowProperty(fl_display, RootWindow(fl_display, fl_screen),
                         AtomNamed("_NET_SUPPORTING_WM_CHECK"), 0, 1, False, XA_WINDOW, &type,
                         &format, &count, &remaining, &data) == Success &&
      data && count == 1;
  if (data)
    XFree(data);
  return found;
}

// The atoms the hints are written with, fetched in one request.
struct THintAtoms {
  Atom motifHints, windowType, dialogType, normalType;
};

THintAtoms InternHintAtoms() {
  const char* names[] = {"_MOTIF_WM_HINTS", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_DIALOG",
                         "_NET_WM_WINDOW_TYPE_NORMAL"};
  Atom atoms[4];
  XInternAtoms(fl_display, const_cast<char**>(names), 4, False, atoms);
  return {atoms[0], atoms[1], atoms[2], atoms[3]};
}

// Sends requests only: nothing here waits for the server's answer.
void WriteHints(Fl_Window& window, TBorderStyle style, TBorderIcons icons, Fl_Window* transientFor,
                const THintAtoms& atoms) {
  // Worked example: bsSizeable with the system menu and minimise icons gives functions 4+2+32+8 =
  // 46 and decorations 2+8+4+16+32 = 62. bsDialog with every icon gives 36 and 26, since it takes
  // neither minimise nor maximise.
  TStyleFrame frame = styleFrames[0];
  for (const TStyleFrame& f : styleFrames)
    if (f.style == style)
      frame = f;
  long functions = funcMove, decorations = 0;
  if (frame.titled)
    decorations |= decorBorder | decorTitle;
  if (frame.sizeable)
    functions |= funcResize, decorations |= decorResizeHandle;
  if (icons & biSystemMenu)
    functions |= funcClose, decorations |= frame.titled ? decorMenu : 0;
  if (frame.takesIcons && (icons & biMinimize))
    functions |= funcMinimize, decorations |= decorMinimize;
  // Maximising changes the size, so a bsSingle window is not offered it even when its icons ask.
  if (frame.takesIcons && frame.sizeable && (icons & biMaximize))
    functions |= funcMaximize, decorations |= decorMaximize;
  const Window xid = fl_xid(&window);
  // Xlib takes 32-bit property items as an array of long, even where a long has 64 bits. An array
  // of int would be misread there.
  const long motif[5] = {mwmHintsFunctions | mwmHintsDecorations, functions, decorations, 0, 0};
  XChangeProperty(fl_display, xid, atoms.motifHints, atoms.motifHints, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(motif), 5);
  const Atom type = frame.dialog ? atoms.dialogType : atoms.normalType;
  XChangeProperty(fl_display, xid, atoms.windowType, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&type), 1);
  // An owner that is not shown has no X id to point at. Deleting the property also clears a link
  // left by an earlier call.
  if (transientFor && transientFor->shown())
    XSetTransientForHint(fl_display, xid, fl_xid(transientFor));
  else
    XDeleteProperty(fl_display, xid, XA_WM_TRANSIENT_FOR);
}

} // namespace

// FLTK asks for the map as it creates the window, and a window manager reads
// the hints when it takes the window on. Whatever waits for the server comes
// first, so the hints follow the map in the same batch of requests and are in
// place by the time the window manager looks.
void ShowWithWindowManagerHints(Fl_Window& window, TBorderStyle style, TBorderIcons icons,
                                Fl_Window* transientFor) {
  // The atoms are interned before show(), which would otherwise be what opens the display.
  fl_open_display();
  const THintAtoms atoms = InternHintAtoms();
  window.show();
  if (window.shown())
    WriteHints(window, style, icons, transientFor, atoms);
  XFlush(fl_display);
}

void RewriteWindowManagerHints(Fl_Window& window, TBorderStyle style, TBorderIcons icons,
                               Fl_Window* transientFor) {
  if (!window.shown())
    return;
  WriteHints(window, style, icons, transientFor, InternHintAtoms());
  XFlush(fl_display);
}

// Gives all zeros while the window is not shown, or when no manager has set the property in the
// expected form.
TFrameExtents FrameExtents(Fl_Window& window) {
  TFrameExtents extents;
  if (!window.shown())
    return extents;
  Atom type;
  int format;
  unsigned long count, remaining;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(fl_display, fl_xid(&window), AtomNamed("_NET_FRAME_EXTENTS"), 0, 4, False,
                         XA_CARDINAL, &type, &format, &count, &remaining, &data) == Success &&
      data && count == 4 && format == 32) {
    const long* sides = reinterpret_cast<const long*>(data);
    // The property's order is left, right, top, bottom, the same as the struct's fields.
    extents = {int(sides[0]), int(sides[1]), int(sides[2]), int(sides[3])};
  }
  if (data)
    XFree(data);
  return extents;
}

void ActivateWindow(Fl_Window& window) {
  if (!window.shown())
    return;
  const Window xid = fl_xid(&window);
  if (WindowManagerRunning()) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = xid;
    event.xclient.message_type = AtomNamed("_NET_ACTIVE_WINDOW");
    event.xclient.format = 32;
    event.xclient.data.l[0] = 1; // asked by an application
    event.xclient.data.l[1] = CurrentTime;
    // The message goes to the root window with these masks because that is where a window manager
    // listens for such requests.
    XSendEvent(fl_display, RootWindow(fl_display, fl_screen), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
  } else {
    XWindowAttributes attributes;
    // Lets the server process a map request still in the buffer before the state is read. Focusing
    // a window that is not viewable would be an X error.
    XSync(fl_display, False);
    if (XGetWindowAttributes(fl_display, xid, &attributes) && attributes.map_state == IsViewable)
      XSetInputFocus(fl_display, xid, RevertToParent, CurrentTime);
  }
  XFlush(fl_display);
}

void StopListening(Fl_Window& window) {
  // This replaces the program's whole event selection on the window, so input and redraw events
  // stop as well.
  if (window.shown())
    XSelectInput(fl_display, fl_xid(&window), NoEventMask);
}
