#include "platform/classlib/controls/popup_owner.h"

#include "platform/classlib/fltk_tuning/menu_highlight.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

namespace {

TComponent* handlingOwner = nullptr;

} // namespace

TPopupOwnerScope::TPopupOwnerScope(TComponent* owner) : outer_(handlingOwner) {
  handlingOwner = owner;
  ForgetMenuHighlights();
}

TPopupOwnerScope::~TPopupOwnerScope() {
  handlingOwner = outer_;
}

// A pop-up holds the grab in a menu window of its own while it is up; a
// command it ran may have opened a window that runs a loop of its own.
TComponent* ShownPopupOwner() {
  const Fl_Window* grab = Fl::grab();
  return grab && grab->menu_window() ? handlingOwner : nullptr;
}
