// The program beside a sound server that stops answering (SIGSTOP, as a hung
// server or a debugger does): every key still reaches the calculator and the
// tape, the calculator closes, and once the server goes on the program's sounds
// are heard again. The test runs a PipeWire of its own (scripts/sound-server)
// and records its null sink's monitor.
#include "receipt/journal/journal_format.h"
#include "receipt_session.h"
#include "sink_recording.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t kSamplesASecond = 48000;

bool Loud(const std::vector<short>& samples, size_t from) {
  return std::any_of(samples.begin() + static_cast<std::ptrdiff_t>(std::min(from, samples.size())),
                     samples.end(), [](short sample) { return std::abs(sample) > 1000; });
}

// Half a second recorded and nothing heard in it: what the server still held
// of the sounds dropped while it stood has played out.
bool Settled(const std::vector<short>& samples) {
  return samples.size() > kSamplesASecond / 2 &&
         !Loud(samples, samples.size() - kSamplesASecond / 2);
}

class StoppedSoundServer : public ReceiptSession {
protected:
  void SetUp() override {
    ReceiptSession::SetUp();
    const std::filesystem::path runtime = folder_ / "run";
    std::filesystem::create_directory(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    SetVariable("XDG_RUNTIME_DIR", runtime.string());
    for (const char* elsewhere : {"PIPEWIRE_RUNTIME_DIR", "PIPEWIRE_REMOTE", "PULSE_SERVER"})
      SetVariable(elsewhere, std::nullopt);
    ASSERT_EQ(SoundServer("start"), 0);
    std::ifstream pids(runtime / "sound-server.pids");
    pids >> server_; // PipeWire itself, the first process it started
    ASSERT_GT(server_, 0);
  }
  void TearDown() override {
    if (server_ > 0)
      kill(server_, SIGCONT);
    SoundServer("stop");
    ReceiptSession::TearDown();
  }

  static int SoundServer(const std::string& command) {
    return RunCommand(TALLYSTRIP_SOURCE_DIR "/scripts/sound-server " + command).status;
  }

  bool JournalHolds(const std::string& text) {
    return Eventually([&] {
      std::ifstream file(folder_ / "state/tallystrip/receipt.journal", std::ios::binary);
      const std::optional<JournalReading> reading =
          ReadJournal(std::string{std::istreambuf_iterator<char>(file), {}});
      return reading && reading->state.text == text;
    });
  }

  pid_t server_ = -1;
};

TEST_F(StoppedSoundServer, KeysKeepUpTheCalculatorClosesAndSoundComesBackWhenItGoesOn) {
  StartReceipt();
  // The output is open before the server stops, as after a day's first sound.
  CloseCalculator(OpenCalculator());
  ASSERT_EQ(kill(server_, SIGSTOP), 0);

  const Window calculator = OpenCalculator();
  ASSERT_TRUE(Eventually([&] { return ActiveWindow() == calculator; }));
  Type("12+3=");
  EXPECT_TRUE(JournalHolds("12+3=\r\n15\r\n"));
  CloseCalculator(calculator);
  ClickAt(main_, kReceiptX, kReceiptY);
  std::string seen;
  EXPECT_TRUE(ReceiptReads("12+3=\n15\n", seen)) << seen;

  ASSERT_EQ(kill(server_, SIGCONT), 0);
  SinkRecording recording((folder_ / "monitor.raw").string());
  ASSERT_TRUE(Eventually([&] { return Settled(recording.Samples()); }));
  const size_t before = recording.Samples().size();
  const Window again = OpenCalculator();
  ASSERT_TRUE(Eventually([&] { return ActiveWindow() == again; }));
  // The calculator's chime, or a key's click while the program finds its
  // output once more.
  EXPECT_TRUE(Eventually([&] {
    if (Eventually([&] { return Loud(recording.Samples(), before); }, 0.5))
      return true;
    Keys("c");
    return false;
  }));
  CloseCalculator(again);
  EXPECT_TRUE(Running(program_));
}

} // namespace
