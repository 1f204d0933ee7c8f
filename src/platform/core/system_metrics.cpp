/*
 * Answers two device calls straight from DeviceProfile, never asking the host's screen; an unknown
 * action or a null pointer returns FALSE and writes nothing.
 */
#include "platform/core/system_metrics.h"

#include "platform/core/device_profile.h"

BOOL SystemParametersInfoW(UINT action, UINT, void* value, UINT) {
  if (action != SPI_GETWORKAREA || !value)
    return FALSE;
  const TDeviceRect& area = DeviceProfile.WorkArea;
  *static_cast<RECT*>(value) = {area.Left, area.Top, area.Right, area.Bottom};
  return TRUE;
}

int GetSystemMetrics(int index) {
  switch (index) {
  case SM_CXBORDER:
    return DeviceProfile.BorderWidth;
  case SM_CYMENU:
    return DeviceProfile.MenuBarHeight;
  default:
    return 0;
  }
}
