/*
 * Runs ConnectToNetwork against route tables written by the tests and checks its answer, the
 * request it passes to the connection manager and what it leaves behind. The fixture points the
 * code at two temp files, which Tables rewrites before a call. The answer must follow the files'
 * present content, since one test changes them between calls in the same process.
 * LastConnectRequestForTesting then shows the latest request.
 */
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <malloc.h>

#include "platform/connmgr/connmgr_test_seam.h"
#include "pocketops/pocketops.h"

#if defined(__SANITIZE_ADDRESS__)
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

const std::string kIpv4Header = "Iface\tDestination\tGateway\tFlags\tRefCnt\tUse\tMetric\tMask\n";
// Destination and Mask are both zero, which makes this a default route. The kernel prints
// addresses as hex in host byte order, so on a little-endian machine 0102A8C0 reads backwards as
// 192.168.2.1.
const std::string kIpv4Default = "eth0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n";
const std::string kIpv4LocalNet = "eth0\t0000A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n";
const std::string kIpv6Default =
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
    "fe800000000000000000000000000001 00000400 00000001 00000000 00450003 eth0\n";

// The address sanitizer replaces malloc, so glibc's mallinfo2 would not see the allocations; its
// own counter is asked instead.
size_t AllocatedBytes() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

// The count includes the descriptor the iterator itself holds on the folder. That extra one is in
// every count, so comparing two counts is still exact.
size_t OpenDescriptors() {
  return static_cast<size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                           std::filesystem::directory_iterator()));
}

class ConnectToNetworkTest : public testing::Test {
protected:
  void SetUp() override { SetRouteTablesForTesting(ipv4.c_str(), ipv6.c_str()); }
  void TearDown() override {
    SetRouteTablesForTesting(nullptr, nullptr);
    std::filesystem::remove(ipv4);
    std::filesystem::remove(ipv6);
  }
  void Tables(const std::string& ipv4Text, const std::string& ipv6Text) {
    std::ofstream(ipv4) << ipv4Text;
    std::ofstream(ipv6) << ipv6Text;
  }

  // The process id keeps test processes running side by side from overwriting each other's tables.
  // base must stay declared before the two paths, as members are initialised in order of
  // declaration.
  const std::string base =
      (std::filesystem::temp_directory_path() / ("pocketops-" + std::to_string(getpid()))).string();
  const std::string ipv4 = base + "-route", ipv6 = base + "-ipv6_route";
};

TEST_F(ConnectToNetworkTest, ConnectsExactlyWhenTheHostHasADefaultRoute) {
  // Both malformed cases have a valid default route after the bad line and still expect 0, so a
  // bad line spoils its table instead of being skipped.
  struct Case {
    const char* name;
    std::string ipv4, ipv6;
    int32_t connected;
  } cases[] = {
      {"Ipv4Default", kIpv4Header + kIpv4Default, "", 1},
      {"Ipv6OnlyDefault", kIpv4Header + kIpv4LocalNet, kIpv6Default, 1},
      {"NoDefault", kIpv4Header + kIpv4LocalNet, "", 0},
      {"MalformedIpv4", kIpv4Header + "eth0 zz\n" + kIpv4Default, "", 0},
      {"MalformedIpv6", kIpv4Header, "00 zz\n" + kIpv6Default, 0},
  };
  for (const Case& c : cases) {
    Tables(c.ipv4, c.ipv6);
    EXPECT_EQ(ConnectToNetwork(5), c.connected) << c.name;
  }
  SetRouteTablesForTesting("/no/such/route", "/no/such/ipv6_route");
  EXPECT_EQ(ConnectToNetwork(5), 0) << "unreadable";
}

TEST_F(ConnectToNetworkTest, LongTimeOutWithNoRouteReturnsAtOnce) {
  // Waiting on the time-out would hold this test far beyond ctest's limit.
  Tables(kIpv4Header, "");
  EXPECT_EQ(ConnectToNetwork(5000), 0);
  EXPECT_EQ(ConnectToNetwork(INT32_MAX), 0);
}

TEST_F(ConnectToNetworkTest, ConnectionManagerReceivesTheInternetRequest) {
  Tables(kIpv4Header + kIpv4Default, "");
  ASSERT_EQ(ConnectToNetwork(5), 1);
  const CONNMGR_CONNECTIONINFO& info = LastConnectRequestForTesting().info;
  CONNMGR_CONNECTIONINFO expected;
  // The comparison below covers padding too, which an initialiser need not clear; memset does.
  std::memset(&expected, 0, sizeof expected);
  expected.cbSize = sizeof expected;
  expected.dwParams = 1;
  expected.dwPriority = 0x8000;
  const unsigned char destination[16] = {0x44, 0xF1, 0x6E, 0x43, 0xFB, 0xB4, 0x63, 0x48,
                                         0xA0, 0x41, 0x8F, 0x90, 0x5A, 0x62, 0xC5, 0x72};
  std::memcpy(&expected.guidDestNet, destination, sizeof destination);
  // Byte for byte, so padding and every unnamed field are zero too.
  EXPECT_EQ(std::memcmp(&info, &expected, sizeof info), 0);
}

TEST_F(ConnectToNetworkTest, TimeOutInMillisecondsSaturatesInsteadOfWrapping) {
  Tables(kIpv4Header + kIpv4Default, "");
  // 4294967 s gives 4294967000 ms, which still fits 32 bits. One second more gives 4294968000,
  // which would wrap to 704, so the largest value is expected. Negative seconds become 0.
  const struct {
    int32_t seconds;
    uint32_t milliseconds;
  } cases[] = {
      {0, 0},
      {5000, 5000000},
      {4294967, 4294967000u},
      {4294968, 4294967295u},
      {INT32_MAX, 4294967295u},
      {-1, 0},
      {INT32_MIN, 0},
  };
  for (const auto& c : cases) {
    ConnectToNetwork(c.seconds);
    EXPECT_EQ(LastConnectRequestForTesting().timeout, c.milliseconds) << c.seconds;
  }
}

TEST_F(ConnectToNetworkTest, ManyCallsKeepNoDescriptorAndNoMemory) {
  Tables(kIpv4Header + kIpv4LocalNet, kIpv6Default);
  // This first call comes before the baseline, so memory that is set up once and kept does not
  // count as a leak. The IPv4 table has no default route, so the answer 1 shows that the IPv6
  // table was read as well.
  ASSERT_EQ(ConnectToNetwork(5), 1);
  const size_t descriptors = OpenDescriptors();
  const size_t bytes = AllocatedBytes();
  for (int i = 0; i < 10000; ++i)
    ConnectToNetwork(5);
  EXPECT_EQ(OpenDescriptors(), descriptors);
  EXPECT_EQ(AllocatedBytes(), bytes);
}

} // namespace
