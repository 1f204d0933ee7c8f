// TImage: shows a picture and reports mouse presses. A release over the image
// runs OnClick first and then OnMouseUp, even when OnClick throws; a release
// after sliding off runs OnMouseUp only. A picture with an OnClick handler is
// a button for the keyboard too: Tab reaches it, Space or Return press it as
// the left button does (the key's release clicks), and it shows a focus mark.
#pragma once

#include "platform/classlib/controls/control.h"
#include "platform/classlib/objects/events.h"
#include "platform/classlib/pictures/picture.h"

class TImage : public TControl {
public:
  explicit TImage(TComponent* AOwner);

  TPicture& Picture() { return picture_; }
  std::string PictureSource() const { return picture_.SourceName(); }
  void SetPictureSource(const std::string& source) { picture_.SetSourceName(source); }
  bool Stretch() const { return stretch_; }
  void SetStretch(bool stretch);
  bool Proportional() const { return proportional_; }
  void SetProportional(bool proportional);
  bool Center() const { return center_; }
  void SetCenter(bool center);

  virtual void Click();

  TNotifyEvent OnClick;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;

  // For the image's widget.
  void MousePressed(TMouseButton button, TShiftState shift, int x, int y);
  void MouseReleased(TMouseButton button, TShiftState shift, int x, int y, bool inside);
  bool TakesFocus() const { return static_cast<bool>(OnClick); }
  void KeyPressed(TShiftState shift);
  void KeyReleased(TShiftState shift);
  // A picture held down by a key comes up unclicked when the focus leaves it.
  void FocusLost();
  void Draw();

private:
  void PictureChanged();
  void DrawPicture() const;
  void DrawFocusMark() const;

  TPicture picture_;
  bool stretch_ = false;
  bool proportional_ = false;
  bool center_ = false;
  bool pressed_ = false;
};

// The class library's shift state and mouse button of the FLTK event being handled.
TShiftState EventShiftState();
TMouseButton EventMouseButton();
