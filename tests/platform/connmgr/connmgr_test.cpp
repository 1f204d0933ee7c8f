/*
 * Runs connection requests against made-up routing tables: the fixture writes one IPv4 and one
 * IPv6 table to temporary files, points the connection manager at them and fills in a request that
 * should succeed. The tests send that request as it is, spoil it, or take the route away, then
 * look at the result code and status.
 */
#include "platform/connmgr/connmgr.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "platform/connmgr/connmgr_test_seam.h"

namespace {

class ConnMgr : public testing::Test {
protected:
  void SetUp() override {
    // Destination and mask are both zero, which makes this the default route, and flags 0003 say
    // it is up and goes through a gateway.
    std::ofstream(ipv4) << "Iface\tDestination\tGateway\tFlags\tRefCnt\tUse\tMetric\tMask\n"
                           "eth0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n";
    std::ofstream(ipv6) << "";
    SetRouteTablesForTesting(ipv4.c_str(), ipv6.c_str());
    info.cbSize = sizeof info;
    info.dwParams = CONNMGR_PARAM_GUIDDESTNET;
    info.dwPriority = CONNMGR_PRIORITY_USERINTERACTIVE;
    info.guidDestNet = IID_DestNetInternet;
  }
  void TearDown() override {
    SetRouteTablesForTesting(nullptr, nullptr);
    std::filesystem::remove(ipv4);
    std::filesystem::remove(ipv6);
  }

  const std::string base =
      (std::filesystem::temp_directory_path() / ("connmgr-" + std::to_string(getpid()))).string();
  // Built from base, so base must stay declared above: members are initialised in declaration
  // order.
  const std::string ipv4 = base + "-route", ipv6 = base + "-ipv6_route";
  CONNMGR_CONNECTIONINFO info{};
  HANDLE connection = nullptr;
  DWORD status = 0;
};

TEST_F(ConnMgr, InternetRequestWithADefaultRouteConnects) {
  EXPECT_EQ(ConnMgrEstablishConnectionSync(&info, &connection, 5000, &status), S_OK);
  EXPECT_NE(connection, nullptr);
  EXPECT_EQ(status, CONNMGR_STATUS_CONNECTED);
}

TEST_F(ConnMgr, RequestForAnythingButTheInternetIsRefused) {
  CONNMGR_CONNECTIONINFO wrongSize = info, noGuidFlag = info, otherNetwork = info;
  wrongSize.cbSize = 60;
  noGuidFlag.dwParams = 0;
  // One flipped bit in the last byte is enough to name another network, so a comparison of only
  // part of the GUID would be caught.
  otherNetwork.guidDestNet.Data4[7] ^= 1;
  for (CONNMGR_CONNECTIONINFO* request : {&wrongSize, &noGuidFlag, &otherNetwork})
    EXPECT_NE(ConnMgrEstablishConnectionSync(request, &connection, 0, &status), S_OK);
  EXPECT_NE(ConnMgrEstablishConnectionSync(nullptr, &connection, 0, &status), S_OK);
  EXPECT_NE(ConnMgrEstablishConnectionSync(&info, nullptr, 0, &status), S_OK);
}

TEST_F(ConnMgr, NoRouteFailsWithoutAPath) {
  std::ofstream(ipv4) << "Iface\tDestination\tGateway\tFlags\tRefCnt\tUse\tMetric\tMask\n";
  // The largest timeout a DWORD holds, about 49 days in milliseconds: the test ends only if the
  // refusal comes without waiting for a route.
  EXPECT_NE(ConnMgrEstablishConnectionSync(&info, &connection, 0xFFFFFFFF, &status), S_OK);
  EXPECT_EQ(status, CONNMGR_STATUS_NOPATHTODESTINATION);
}

} // namespace
