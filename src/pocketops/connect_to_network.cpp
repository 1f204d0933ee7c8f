/*
 * Fills in a request for the Internet destination at user-interactive priority, not exclusive, and
 * blocks until the connection manager answers or the time is up. Only S_OK counts as connected;
 * other success codes give 0 too.
 */
#include <cstring>

#include "platform/connmgr/connmgr.h"
#include "pocketops/pocketops.h"
#include "pocketops/timeout.h"

int32_t ConnectToNetwork(int32_t timeoutSeconds) {
  CONNMGR_CONNECTIONINFO info;
  std::memset(&info, 0, sizeof info);
  info.cbSize = sizeof info;
  info.dwParams = CONNMGR_PARAM_GUIDDESTNET;
  info.dwFlags = 0;
  info.dwPriority = CONNMGR_PRIORITY_USERINTERACTIVE;
  info.bExclusive = FALSE;
  info.bDisabled = FALSE;
  info.guidDestNet = IID_DestNetInternet;
  HANDLE connection = nullptr;
  DWORD status = 0;
  const HRESULT result = ConnMgrEstablishConnectionSync(
      &info, &connection, TimeoutMilliseconds(timeoutSeconds), &status);
  return result == S_OK ? 1 : 0;
}
