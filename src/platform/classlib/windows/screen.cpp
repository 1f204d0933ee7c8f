/*
 * Answers each query by reading DeviceProfile at the time of the call; the one shared TScreen
 * object stores no sizes itself.
 */
#include "platform/classlib/windows/screen.h"

#include "platform/core/device_profile.h"

TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner) {}

int TScreen::Width() const {
  return DeviceProfile.ScreenWidth;
}

int TScreen::Height() const {
  return DeviceProfile.ScreenHeight;
}

int TScreen::PixelsPerInch() const {
  return DeviceProfile.PixelsPerInch;
}

namespace {
TScreen theScreen(nullptr);
}

TScreen* Screen = &theScreen;
