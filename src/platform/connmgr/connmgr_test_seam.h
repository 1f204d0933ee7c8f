// Lets in-process tests point the connection manager at fixture route tables
// and see what the last connect was given.
#pragma once

#include "platform/connmgr/connmgr_records.h"

struct ConnectRequest {
  CONNMGR_CONNECTIONINFO info;
  DWORD timeout;
};

// Null paths restore the kernel's tables. The strings must outlive their use.
void SetRouteTablesForTesting(const char* ipv4Table, const char* ipv6Table);

// The record and time-out of the last connect (all zeros before the first).
const ConnectRequest& LastConnectRequestForTesting();
