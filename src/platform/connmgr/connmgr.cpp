/*
 * Answers a connect request by looking for a default route in the kernel's route tables. The table
 * paths and the last request are file-wide state without a lock, shared with the test functions at
 * the end.
 */
#include "platform/connmgr/connmgr.h"

#include <cstring>

#include "platform/connmgr/connmgr_test_seam.h"
#include "platform/connmgr/route_table.h"

namespace {

constexpr const char* kIpv4Table = "/proc/net/route";
constexpr const char* kIpv6Table = "/proc/net/ipv6_route";

const char* ipv4Table = kIpv4Table;
const char* ipv6Table = kIpv6Table;
ConnectRequest lastRequest;

// Handed out for every connection; there is nothing behind it to release.
char internetConnection;

bool AsksForInternet(const CONNMGR_CONNECTIONINFO& info) {
  return info.cbSize == sizeof info && (info.dwParams & CONNMGR_PARAM_GUIDDESTNET) &&
         std::memcmp(&info.guidDestNet, &IID_DestNetInternet, sizeof(GUID)) == 0;
}

} // namespace

HRESULT ConnMgrEstablishConnectionSync(CONNMGR_CONNECTIONINFO* info, HANDLE* connection,
                                       DWORD timeout, DWORD* status) {
  if (!info || !connection || !status)
    return E_INVALIDARG;
  // Recorded before the destination is checked, so a request refused for its destination is still
  // reported; one with a null argument is not.
  std::memcpy(&lastRequest.info, info, sizeof *info);
  lastRequest.timeout = timeout;
  if (!AsksForInternet(*info))
    return E_INVALIDARG;
  // The IPv6 table is read only when the IPv4 one gives no default route.
  if (!HasIpv4DefaultRoute(ipv4Table) && !HasIpv6DefaultRoute(ipv6Table)) {
    *status = CONNMGR_STATUS_NOPATHTODESTINATION;
    return E_FAIL;
  }
  *connection = &internetConnection;
  *status = CONNMGR_STATUS_CONNECTED;
  return S_OK;
}

void SetRouteTablesForTesting(const char* ipv4, const char* ipv6) {
  ipv4Table = ipv4 ? ipv4 : kIpv4Table;
  ipv6Table = ipv6 ? ipv6 : kIpv6Table;
}

const ConnectRequest& LastConnectRequestForTesting() {
  return lastRequest;
}
