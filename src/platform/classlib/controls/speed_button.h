// TCustomSpeedButton: a push button that never takes the keyboard focus, so
// typed keys keep going to its form. Click runs the same path as a tap.
#pragma once

#include "platform/classlib/controls/control.h"
#include "platform/classlib/objects/events.h"
#include "platform/classlib/pictures/picture.h"

class TCustomSpeedButton : public TControl {
public:
  explicit TCustomSpeedButton(TComponent* AOwner);

  // Runs the click action exactly as a tap releasing over the button does.
  virtual void Click();

  // A picture drawn in the middle of the button, over or instead of the caption.
  TPicture& Glyph() { return glyph_; }
  const TPicture& Glyph() const { return glyph_; }

  TNotifyEvent OnClick;

private:
  TPicture glyph_;
};
