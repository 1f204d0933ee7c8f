// TEdit: a one-line text box; ReadOnly keeps the text selectable and copyable,
// and frames the box while it has the focus.
#pragma once

#include "platform/classlib/controls/control.h"
#include "platform/classlib/objects/events.h"

#include <string>

class TEdit : public TControl {
public:
  explicit TEdit(TComponent* AOwner);

  std::string Text() const;
  void SetText(const std::string& text);
  bool ReadOnly() const;
  void SetReadOnly(bool readOnly);

  TNotifyEvent OnChange;

protected:
  void FontChanged() override;
};
