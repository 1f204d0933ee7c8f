/*
 * Has Xlib look up a fixed list of atom names in one batch and then drops the numbers it gets
 * back. What stays behind is the cache Xlib keeps for the display, which answers FLTK's later
 * lookups of the same names. With another FLTK loaded it sends nothing.
 */
#include "platform/classlib/fltk_tuning/toolkit_atoms.h"

#include "platform/classlib/fltk_tuning/fltk_version.h"

#include <array>

// The display has to be the connection FLTK goes on to use: Xlib caches atoms per connection, so
// filling the cache of another one would gain nothing.
void InternToolkitAtoms(Display* display) {
  if (!FltkTuningApplies())
    return;
  // The atoms FLTK 1.3 interns in fl_open_display, in its order.
  static constexpr std::array names{"WM_DELETE_WINDOW",
                                    "WM_PROTOCOLS",
                                    "_MOTIF_WM_HINTS",
                                    "TARGETS",
                                    "CLIPBOARD",
                                    "TIMESTAMP",
                                    "PRIMARY_TIMESTAMP",
                                    "CLIPBOARD_TIMESTAMP",
                                    "XdndAware",
                                    "XdndSelection",
                                    "XdndEnter",
                                    "XdndTypeList",
                                    "XdndPosition",
                                    "XdndLeave",
                                    "XdndDrop",
                                    "XdndStatus",
                                    "XdndActionCopy",
                                    "XdndFinished",
                                    "text/uri-list",
                                    "text/plain;charset=UTF-8",
                                    "text/plain;charset=utf-8",
                                    "text/plain",
                                    "TEXT",
                                    "COMPOUND_TEXT",
                                    "UTF8_STRING",
                                    "image/bmp",
                                    "image/png",
                                    "INCR",
                                    "_NET_WM_PID",
                                    "_NET_WM_NAME",
                                    "_NET_WM_ICON_NAME",
                                    "_NET_SUPPORTING_WM_CHECK",
                                    "_NET_WM_STATE",
                                    "_NET_WM_STATE_FULLSCREEN",
                                    "_NET_WM_FULLSCREEN_MONITORS",
                                    "_NET_WORKAREA",
                                    "_NET_WM_ICON",
                                    "_NET_ACTIVE_WINDOW"};
  // XInternAtoms must have room for one result per name, hence the size taken from the list;
  // nothing reads the array afterwards.
  std::array<Atom, names.size()> atoms;
  // False makes the server create names it does not know yet, where True would give None for them.
  // The cast is there because Xlib declares the names as plain char**.
  XInternAtoms(display, const_cast<char**>(names.data()), names.size(), False, atoms.data());
}
