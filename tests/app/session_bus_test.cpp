// The program and the desktop's session bus: it asks there after its first
// frame whether assistive technology is on, on a socket of its own and with no
// library loaded for it; without a usable bus it opens nothing; and a bus that
// stops answering holds nothing up.
#include "private_session_bus.h"
#include "receipt_session.h"

#include <set>

namespace {

constexpr int kClosePictureX = 188 + 25, kClosePictureY = 26 + 186 + 25;

class SessionBus : public ReceiptSession {
protected:
  // The sockets the process holds.
  static size_t Sockets(pid_t pid) {
    size_t sockets = 0;
    const std::filesystem::path folder = "/proc/" + std::to_string(pid) + "/fd";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      std::error_code error;
      sockets +=
          std::filesystem::read_symlink(entry.path(), error).string().rfind("socket:", 0) == 0;
    }
    return sockets;
  }

  // The shared objects the process has mapped.
  static std::set<std::string> Libraries(pid_t pid) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::set<std::string> libraries;
    for (std::string line; std::getline(maps, line);)
      if (const size_t path = line.find('/');
          path != std::string::npos && line.find(".so", path) != std::string::npos)
        libraries.insert(line.substr(path));
    return libraries;
  }

  struct TUse {
    size_t sockets;
    std::set<std::string> libraries;
  };

  // Starts the program with the session bus address given (or none), lets it
  // run past its first frame, and notes what it holds then; the program is
  // then closed by its close picture.
  TUse Use(const std::optional<std::string>& address, PrivateSessionBus* bus = nullptr) {
    SetVariable("DBUS_SESSION_BUS_ADDRESS", address);
    StartReceipt(false);
    // The bus is asked in the loop's second turn after the first frame at the
    // latest; each answer from the loop takes a turn of its own.
    for (int turn = 0; turn < 3; ++turn)
      EXPECT_TRUE(CopyCaughtUp());
    if (bus) {
      EXPECT_TRUE(Eventually([&] { return bus->HasClient(program_.pid); }));
    }
    const TUse use{Sockets(program_.pid), Libraries(program_.pid)};
    ClickAt(main_, kClosePictureX, kClosePictureY);
    EXPECT_EQ(ExitStatus(program_), 0) << Output(program_);
    return use;
  }
};

TEST_F(SessionBus, OnlyAUsableBusGetsASocketAndNoneLoadsALibrary) {
  PrivateSessionBus bus;
  bus.StartLauncher();
  const TUse asking = Use(bus.Address(), &bus);
  for (const std::optional<std::string>& address :
       {std::optional<std::string>(), std::optional<std::string>("autolaunch:"),
        std::optional<std::string>("tcp:host=localhost,port=1"),
        std::optional<std::string>("garbage")}) {
    const TUse quiet = Use(address);
    const std::string name = address.value_or("(unset)");
    EXPECT_EQ(quiet.sockets + 1, asking.sockets) << name;
    EXPECT_EQ(quiet.libraries, asking.libraries) << name;
  }
}

TEST_F(SessionBus, ABusStoppedBeforeTheStartHoldsNothingUp) {
  PrivateSessionBus bus;
  bus.StartLauncher();
  SetVariable("DBUS_SESSION_BUS_ADDRESS", bus.Address());
  bus.Pause();
  StartReceipt();
  Calculate("7+5=");
  std::string seen;
  EXPECT_TRUE(ReceiptReads("7+5=\n12\n", seen)) << seen;
}

TEST_F(SessionBus, ABusStoppedAfterTheStartHoldsNothingUp) {
  PrivateSessionBus bus;
  bus.StartLauncher();
  SetVariable("DBUS_SESSION_BUS_ADDRESS", bus.Address());
  StartReceipt();
  ASSERT_TRUE(Eventually([&] { return bus.HasClient(program_.pid); }));
  bus.Pause();
  Calculate("7+5=");
  std::string seen;
  EXPECT_TRUE(ReceiptReads("7+5=\n12\n", seen)) << seen;
}

} // namespace
