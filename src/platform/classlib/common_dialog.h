// TCommonDialog: the base of the non-visual components that show a dialog
// when executed and tell whether the user accepted it.
#pragma once

#include "platform/classlib/component.h"

class TCommonDialog : public TComponent {
public:
  using TComponent::TComponent;

  // Shows the dialog modally; true when the user accepted it.
  virtual bool Execute() = 0;
};
