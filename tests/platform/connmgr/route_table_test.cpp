/*
 * Feeds route tables in the format of Linux's /proc/net/route and /proc/net/ipv6_route to the two
 * default-route checks. Small builders make one line each, a case joins them into a table, and the
 * fixture writes it to a file whose path goes to the check. Besides ordinary tables, the cases
 * cover cut, malformed, overlong and missing input, all of which must count as having no default
 * route unless the needed fields are complete.
 */
#include "platform/connmgr/route_table.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

const std::string kIpv4Header =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

std::string Ipv4Route(const char* destination, const char* flags, const char* mask) {
  return std::string("eth0\t") + destination + "\t0102A8C0\t" + flags + "\t0\t0\t100\t" + mask +
         "\t0\t0\t0\n";
}

// The IPv6 table has no header line and its prefix length is hexadecimal, so "40" means 64 bits
// and "80" means 128.
std::string Ipv6Route(const char* destination, const char* prefix, const char* flags) {
  return std::string(destination) + " " + prefix +
         " 00000000000000000000000000000000 00 fe800000000000000000000000000001 00000400 "
         "00000001 00000000 " +
         flags + "     eth0\n";
}

constexpr const char* kZero6 = "00000000000000000000000000000000";
constexpr const char* kNet6 = "20010db8000000000000000000000000";

class RouteTable : public testing::Test {
protected:
  // The temporary stream closes at the end of its statement, so the text is on disk before the
  // path is returned. Opening truncates, so each call replaces the table of the case before.
  std::string Write(const std::string& text) {
    std::ofstream(path) << text;
    return path;
  }
  void TearDown() override { std::filesystem::remove(path); }
  const std::string path =
      (std::filesystem::temp_directory_path() / ("routes-" + std::to_string(getpid()))).string();
};

struct Ipv4Case {
  const char* name;
  std::string table;
  bool hasDefault;
};

TEST_F(RouteTable, Ipv4Tables) {
  // Bit 0001 of the flags means up and 0200 means reject, so 0002 is a route that is down and 0201
  // one that is up but refuses traffic. A built line is 51 characters with its newline and the
  // mask ends at 44: cutting at 48 keeps the mask and still counts, while cutting at 30 stops
  // after the RefCnt column.
  const Ipv4Case cases[] = {
      {"DefaultUp", kIpv4Header + Ipv4Route("00000000", "0003", "00000000"), true},
      {"DefaultAfterOthers",
       kIpv4Header + Ipv4Route("0000A8C0", "0001", "00FFFFFF") +
           Ipv4Route("00000000", "0003", "00000000"),
       true},
      {"OnlyLocalNet", kIpv4Header + Ipv4Route("0000A8C0", "0001", "00FFFFFF"), false},
      {"DefaultDown", kIpv4Header + Ipv4Route("00000000", "0002", "00000000"), false},
      {"DefaultReject", kIpv4Header + Ipv4Route("00000000", "0201", "00000000"), false},
      {"HeaderOnly", kIpv4Header, false},
      {"Empty", "", false},
      {"NotHex", kIpv4Header + Ipv4Route("0000000G", "0003", "00000000"), false},
      {"ShortLine", kIpv4Header + "eth0\t00000000\t0102A8C0\t0003\n", false},
      {"NoNewlineAtEnd", kIpv4Header + Ipv4Route("00000000", "0003", "00000000").substr(0, 48),
       true},
      {"CutBeforeTheMask", kIpv4Header + Ipv4Route("00000000", "0003", "00000000").substr(0, 30),
       false},
      {"LineLongerThanAnyRoute", kIpv4Header + std::string(20000, 'x') + "\n", false},
  };
  for (const Ipv4Case& c : cases)
    EXPECT_EQ(HasIpv4DefaultRoute(Write(c.table).c_str()), c.hasDefault) << c.name;
}

TEST_F(RouteTable, Ipv6Tables) {
  // A zero destination is a default route only with prefix length 00; with 80 it is the single
  // all-zero address. Flags 00200200 have the reject bit and lack the up bit, whereas 00450003
  // keeps up and gateway among higher bits that must not matter.
  const Ipv4Case cases[] = {
      {"DefaultUp", Ipv6Route(kZero6, "00", "00000003"), true},
      {"DefaultAfterOthers",
       Ipv6Route(kNet6, "20", "00000001") + Ipv6Route(kZero6, "00", "00450003"), true},
      {"UnreachableDefaultOnLoopback", Ipv6Route(kZero6, "00", "00200200"), false},
      {"OnlyNetworkRoute", Ipv6Route(kNet6, "40", "00000001"), false},
      {"ZeroDestinationLongPrefix", Ipv6Route(kZero6, "80", "00000001"), false},
      {"ShortDestination", Ipv6Route("0000", "00", "00000003"), false},
      {"Empty", "", false},
  };
  for (const Ipv4Case& c : cases)
    EXPECT_EQ(HasIpv6DefaultRoute(Write(c.table).c_str()), c.hasDefault) << c.name;
}

TEST_F(RouteTable, ManyRoutesAcrossTheReadBufferAreAllSeen) {
  std::string table = kIpv4Header;
  // Each line is 51 bytes, so 500 of them put 25,500 bytes ahead of the default route that is
  // added next.
  for (int i = 0; i < 500; ++i)
    table += Ipv4Route("0000A8C0", "0001", "00FFFFFF");
  EXPECT_FALSE(HasIpv4DefaultRoute(Write(table).c_str()));
  table += Ipv4Route("00000000", "0003", "00000000");
  EXPECT_TRUE(HasIpv4DefaultRoute(Write(table).c_str()));
}

TEST_F(RouteTable, MissingOrUnreadableTableHasNoDefault) {
  EXPECT_FALSE(HasIpv4DefaultRoute("/no/such/route"));
  EXPECT_FALSE(HasIpv6DefaultRoute("/no/such/ipv6_route"));
  // A folder can be opened for reading on Linux, but reading from it fails, so this reaches the
  // read error and not the open error.
  EXPECT_FALSE(HasIpv4DefaultRoute("/"));
}

} // namespace
