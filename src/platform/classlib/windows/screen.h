// TScreen: the device screen the program lays its windows out for, as the
// device profile describes it, whatever the host's own screen is.
#pragma once

#include "platform/classlib/objects/component.h"

class TScreen : public TComponent {
public:
  explicit TScreen(TComponent* AOwner);

  int Width() const;
  int Height() const;
  int PixelsPerInch() const;
};

extern TScreen* Screen;
