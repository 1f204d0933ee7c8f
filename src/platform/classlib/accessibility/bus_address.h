// Where the session bus listens, read from its address (the form of
// DBUS_SESSION_BUS_ADDRESS).
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct TBusSocketAddress {
  std::string Name; // a file's path, or a name in the abstract namespace
  bool Abstract = false;
};

// The first entry of the ';'-separated list that names a local socket by path
// or abstract name, and that fits a socket address; nothing when none does.
// Other transports (autolaunch:, tcp:...) are never used.
std::optional<TBusSocketAddress> BusSocketAddress(std::string_view address);
