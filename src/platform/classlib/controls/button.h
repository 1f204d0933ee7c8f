// TButton: a push button that takes the focus. Clicking it sets its form's
// ModalResult to the button's own (when not mrNone) before OnClick runs; the
// form's cancel button is clicked by Escape.
#pragma once

#include "platform/classlib/controls/control.h"
#include "platform/classlib/objects/events.h"

class TButton : public TControl {
public:
  explicit TButton(TComponent* AOwner);

  virtual void Click();

  int ModalResult() const { return modalResult_; }
  void SetModalResult(int result) { modalResult_ = result; }
  bool Cancel() const { return cancel_; }
  void SetCancel(bool cancel) { cancel_ = cancel; }
  bool Default() const { return default_; }
  void SetDefault(bool isDefault) { default_ = isDefault; }
  bool AutoSize() const { return autoSize_; }
  // Sizes the button to its caption now and whenever the caption or font changes.
  void SetAutoSize(bool autoSize);

  TNotifyEvent OnClick;

protected:
  void FontChanged() override;
  void CaptionChanged() override;

private:
  void AdjustSize();

  int modalResult_ = 0;
  bool cancel_ = false;
  bool default_ = false;
  bool autoSize_ = false;
};
