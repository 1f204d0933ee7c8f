// FLTK runs a menu bar's or a combo box's pop-up in a loop of its own, inside
// the widget's event handling: that handling is marked with the menu or combo
// box it serves, so that whose entries a pop-up shows is known while it is up.
// Private to platform/classlib.
#pragma once

class TComponent;

class TPopupOwnerScope {
public:
  explicit TPopupOwnerScope(TComponent* owner);
  ~TPopupOwnerScope();
  TPopupOwnerScope(const TPopupOwnerScope&) = delete;
  TPopupOwnerScope& operator=(const TPopupOwnerScope&) = delete;

private:
  TComponent* outer_;
};

// The menu or combo box whose pop-up is shown, if one is.
TComponent* ShownPopupOwner();
