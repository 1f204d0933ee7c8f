// The device's connection manager, as far as a synchronous connect goes. The
// host's network is managed elsewhere, so "connected" means the kernel has a
// default route that is up; nothing is ever brought up, and nothing waits.
#pragma once

#include "platform/connmgr/connmgr_records.h"

// Returns S_OK at once when the host has an IPv4 or IPv6 default route that
// is up, and a failure code at once when it has none, when the route tables
// cannot be read, or when the record does not ask for the Internet
// destination. The time-out is never waited on. The handle is a fixed value
// and needs no release; nothing is allocated per call.
HRESULT ConnMgrEstablishConnectionSync(CONNMGR_CONNECTIONINFO* info, HANDLE* connection,
                                       DWORD timeout, DWORD* status);
