// The session bus's address: only a local socket named by path or abstract
// name is ever used, the first one of the list.
#include "platform/classlib/accessibility/bus_address.h"

#include <gtest/gtest.h>

namespace {

TEST(BusAddress, TheFirstLocalSocketOfTheListIsUsedAndNothingElse) {
  // A name of 107 bytes is accepted and one of 108 is not: Linux gives a socket path 108 bytes,
  // and a path's closing NUL takes one.
  const std::string longest(107, 'p');
  // Entries that name no usable socket are skipped, so the third of a list can win. Within an
  // entry the guid may stand before or after the path. Percent escapes are decoded, %20 to a space
  // and %2c to a comma, and a cut or non-hex escape yields nothing.
  const struct {
    std::string address;
    std::optional<std::string> name; // nothing: no socket
    bool abstract;
  } cases[] = {
      {"unix:path=/run/user/1000/bus", "/run/user/1000/bus", false},
      {"unix:abstract=/tmp/dbus-Xx1,guid=0123456789abcdef", "/tmp/dbus-Xx1", true},
      {"unix:guid=ab,path=/tmp/a%20b%2c", "/tmp/a b,", false},
      {"autolaunch:;tcp:host=localhost,port=5;unix:path=/tmp/third", "/tmp/third", false},
      {"unix:path=/tmp/first;unix:abstract=second", "/tmp/first", false},
      {"unix:tmpdir=/tmp;unix:runtime=yes;unix:abstract=x", "x", true},
      {"unix:path=" + longest, longest, false},
      {"unix:path=" + longest + "q", std::nullopt, false},
      {"", std::nullopt, false},
      {"autolaunch:", std::nullopt, false},
      {"tcp:host=localhost,port=1", std::nullopt, false},
      {"unix:path=", std::nullopt, false},
      {"unix:path=/tmp/bad%2", std::nullopt, false},
      {"unix:path=/tmp/bad%zz", std::nullopt, false},
      {"unixy:path=/tmp/bus", std::nullopt, false},
      {"garbage", std::nullopt, false},
  };
  for (const auto& [address, name, abstract] : cases) {
    const std::optional<TBusSocketAddress> socket = BusSocketAddress(address);
    // Stops the test on a mismatch, so that name holds a value wherever it is dereferenced below.
    ASSERT_EQ(socket.has_value(), name.has_value()) << address;
    if (socket) {
      EXPECT_EQ(socket->Name, *name) << address;
      EXPECT_EQ(socket->Abstract, abstract) << address;
    }
  }
}

} // namespace
