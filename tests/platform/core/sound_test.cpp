// PlaySoundW against a real sound server: each test starts a PipeWire of its
// own (scripts/sound-server) whose null sink auto_null is recorded through its
// monitor, so that tests running side by side never hear each other. Each test
// runs in a process of its own (as ctest runs them), since the output, once
// opened, stays open for the process's life.
#include "platform/core/sound/sound.h"

#include "platform/core/unicode.h"
#include "sink_recording.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace {

constexpr int kRecordRate = SinkRecording::kRate;

std::u16string Wide(const std::string& text) {
  return *Utf8ToUtf16(text);
}

// A tone with short fades at both ends, so its edges make no broadband click.
std::string WriteTone(const std::string& name, double frequency, int milliseconds) {
  const std::string path = testing::TempDir() + name;
  SF_INFO info{};
  info.samplerate = 22050;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  const size_t count = static_cast<size_t>(22050) * milliseconds / 1000;
  const size_t fade = 22050 / 200;
  std::vector<short> samples(count);
  for (size_t i = 0; i < count; ++i) {
    const double edge = std::min({1.0, double(i) / fade, double(count - 1 - i) / fade});
    samples[i] =
        static_cast<short>(12000 * edge * std::sin(2 * std::numbers::pi * frequency * i / 22050));
  }
  sf_write_short(file, samples.data(), static_cast<sf_count_t>(samples.size()));
  sf_close(file);
  return path;
}

BOOL Play(const std::string& path) {
  return PlaySoundW(Wide(path).c_str(), nullptr, 0);
}

pid_t Spawn(std::vector<std::string> args, const std::string& output = "/dev/null",
            int input = -1) {
  std::vector<char*> argv;
  for (std::string& arg : args)
    argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // Nor its messages: a child left behind must not hold ctest's pipe open.
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  if (input >= 0)
    posix_spawn_file_actions_adddup2(&actions, input, 0);
  pid_t pid = -1;
  const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return error == 0 ? pid : -1;
}

int RunToEnd(std::vector<std::string> args) {
  const pid_t pid = Spawn(std::move(args));
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid)
    return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool ServerUp() {
  return RunToEnd({"pactl", "info"}) == 0;
}

// The test's sound server, started, killed or stopped.
void SoundServer(const std::string& command) {
  ASSERT_EQ(RunToEnd({TALLYSTRIP_SOURCE_DIR "/scripts/sound-server", command}), 0) << command;
}

// Which of the test's tones a stretch of the recording holds.
struct Tone {
  char name;
  double frequency;
};
const std::vector<Tone> kTones = {{'A', 600}, {'B', 1000}, {'C', 1500}, {'M', 3000}};

double Power(const std::vector<short>& samples, size_t first, size_t count, double frequency) {
  const double coefficient = 2 * std::cos(2 * std::numbers::pi * frequency / kRecordRate);
  double previous = 0, beforePrevious = 0;
  for (size_t n = first; n < first + count; ++n) {
    const double current = samples[n] + coefficient * previous - beforePrevious;
    beforePrevious = previous;
    previous = current;
  }
  return previous * previous + beforePrevious * beforePrevious -
         coefficient * previous * beforePrevious;
}

// The tones of a recording in the order heard, one letter per stretch: a tone
// names a 10 ms window that it dominates; '+' marks two of them sounding at
// once. Silence is left out, and so is a single '+' window where one tone
// ends just as the next begins.
std::string Heard(const std::vector<short>& samples) {
  constexpr size_t window = kRecordRate / 100;
  std::vector<std::vector<double>> powers;
  double loudest = 0;
  for (size_t first = 0; first + window <= samples.size(); first += window) {
    std::vector<double>& windowPowers = powers.emplace_back();
    for (const Tone& tone : kTones)
      windowPowers.push_back(Power(samples, first, window, tone.frequency));
    loudest = std::max(loudest, *std::max_element(windowPowers.begin(), windowPowers.end()));
  }
  std::string runs;
  char last = 0;
  int lastLength = 0;
  for (const std::vector<double>& windowPowers : powers) {
    double total = 0;
    for (double power : windowPowers)
      total += power;
    char label = 0;
    // Quieter than a tenth of the loudest (a tone's faded edge, or nothing): silence.
    if (total > std::max(0.01 * loudest, 1e9)) {
      const auto top = std::max_element(windowPowers.begin(), windowPowers.end());
      label = *top > 0.8 * total ? kTones[top - windowPowers.begin()].name : '+';
    }
    if (label == last) {
      ++lastLength;
      continue;
    }
    if (last == '+' && lastLength == 1)
      runs.pop_back();
    if (label && (runs.empty() || runs.back() != label))
      runs.push_back(label);
    last = label;
    lastLength = 1;
  }
  return runs;
}

bool QuietEnd(const std::vector<short>& samples) {
  const size_t tail = std::min<size_t>(samples.size(), kRecordRate / 50);
  return std::all_of(samples.end() - static_cast<std::ptrdiff_t>(tail), samples.end(),
                     [](short sample) { return std::abs(sample) < 300; });
}

// The sink's monitor recorded, and read as the test's tones.
class MonitorRecording : public SinkRecording {
public:
  MonitorRecording() : SinkRecording(testing::TempDir() + "monitor.raw") {}

  // What has been heard once `expected` has come in and died away, or after a
  // few seconds if it never does; the capture reaches the file a moment after
  // the sink. The few seconds are counted on the clock: each look reads the
  // whole recording, which grows while a failing test waits.
  std::string HeardOnceIn(const std::string& expected) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (std::chrono::steady_clock::now() < giveUp && Running()) {
      const std::vector<short> samples = Samples();
      if (Heard(samples) == expected && QuietEnd(samples))
        break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return Heard(Samples());
  }
};

// A tone played on a stream of its own, kept open with a short buffer so that
// it sounds within a few milliseconds of being written.
class MarkerStream {
public:
  MarkerStream() {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
      return;
    pid_ = Spawn({"pacat", "--playback", "--raw", "--format=s16le",
                  "--rate=" + std::to_string(kRecordRate), "--channels=1", "--latency-msec=10"},
                 "/dev/null", ends[0]);
    close(ends[0]);
    input_ = ends[1];
  }
  ~MarkerStream() {
    close(input_);
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }

  // 60 ms of the marker tone 'M'.
  bool Write() {
    std::vector<short> samples(kRecordRate * 60 / 1000);
    for (size_t i = 0; i < samples.size(); ++i)
      samples[i] =
          static_cast<short>(12000 * std::sin(2 * std::numbers::pi * 3000 * i / kRecordRate));
    const auto bytes = static_cast<ssize_t>(samples.size() * sizeof(short));
    return write(input_, samples.data(), static_cast<size_t>(bytes)) == bytes;
  }

private:
  pid_t pid_ = -1;
  int input_ = -1;
};

class PlaySoundOnServer : public testing::Test {
protected:
  void SetUp() override {
    signal(SIGPIPE, SIG_IGN); // a marker stream that died with its server fails a write instead
    std::filesystem::create_directory(runtimeFolder_);
    std::filesystem::permissions(runtimeFolder_, std::filesystem::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", runtimeFolder_.c_str(), 1);
    ASSERT_NO_FATAL_FAILURE(SoundServer("start"));
    ASSERT_TRUE(ServerUp());
    marker_.emplace();
  }
  void TearDown() override {
    marker_.reset();
    setenv("XDG_RUNTIME_DIR", runtimeFolder_.c_str(), 1); // a test may have moved it
    SoundServer("stop");
  }

  // Played once a call has returned: it can only follow the call's sound in
  // the recording if that sound had ended by then. The next sound waits for it.
  void Marker(MonitorRecording& recording, const std::string& heardSoFar) {
    if (!marker_ || !marker_->Write()) { // its stream can lose a server that just restarted
      ASSERT_TRUE(marker_.emplace().Write());
    }
    recording.HeardOnceIn(heardSoFar);
  }

  const std::filesystem::path runtimeFolder_ = testing::TempDir() + "run";
  std::optional<MarkerStream> marker_;
};

TEST_F(PlaySoundOnServer, EachSoundIsHeardInFullBeforeItsCallReturns) {
  const std::string a = WriteTone("a.wav", 600, 200);
  const std::string b = WriteTone("b.wav", 1000, 200);
  const std::string c = WriteTone("c.wav", 1500, 200);
  MonitorRecording recording;
  ASSERT_TRUE(recording.Running());
  std::string heard;
  for (const std::string& sound : {a, b, c}) {
    EXPECT_EQ(Play(sound), TRUE);
    Marker(recording, heard += {static_cast<char>('A' + heard.size() / 2), 'M'});
  }
  EXPECT_EQ(recording.HeardOnceIn("AMBMCM"), "AMBMCM");
}

TEST_F(PlaySoundOnServer, AShortSoundRepeatedIsHeardEachTime) {
  const std::string a = WriteTone("short.wav", 600, 20);
  MonitorRecording recording;
  std::string heard;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Play(a), TRUE);
    Marker(recording, heard += "AM");
  }
  EXPECT_EQ(recording.HeardOnceIn("AMAMAM"), "AMAMAM");
}

TEST_F(PlaySoundOnServer, ARestartedServerIsFoundAgainAndADownOneIsSkipped) {
  const std::string a = WriteTone("a.wav", 600, 100);
  const std::string b = WriteTone("b.wav", 1000, 100);
  const std::string c = WriteTone("c.wav", 1500, 100);
  EXPECT_EQ(Play(a), TRUE);

  SoundServer("kill");
  marker_.reset();
  SoundServer("start");
  marker_.emplace();
  {
    MonitorRecording recording;
    EXPECT_EQ(Play(b), TRUE);
    Marker(recording, "BM");
    EXPECT_EQ(recording.HeardOnceIn("BM"), "BM");
  }

  SoundServer("kill");
  marker_.reset();
  EXPECT_EQ(Play(a), FALSE);
  EXPECT_EQ(Play(b), FALSE);
  SoundServer("start");
  marker_.emplace();
  {
    MonitorRecording recording;
    // After a failed try the output is looked for again a moment later.
    bool played = false;
    for (int tries = 0; tries < 100 && !(played = Play(c) == TRUE); ++tries)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(played);
    Marker(recording, "CM");
    EXPECT_EQ(recording.HeardOnceIn("CM"), "CM");
  }
}

// The test's own PipeWire: the first process that sound-server start wrote down.
pid_t TestServer(const std::filesystem::path& runtimeFolder) {
  std::ifstream pids(runtimeFolder / "sound-server.pids");
  pid_t pid = -1;
  pids >> pid;
  return pid;
}

TEST_F(PlaySoundOnServer, AStoppedServerHoldsNoCallAndIsHeardAgainOnceItGoesOn) {
  const std::string a = WriteTone("a.wav", 600, 100);
  const std::string c = WriteTone("c.wav", 1500, 100);
  ASSERT_EQ(Play(a), TRUE);
  const pid_t server = TestServer(runtimeFolder_);
  ASSERT_GT(server, 0);
  ASSERT_EQ(kill(server, SIGSTOP), 0);
  // Keys typed on: each sound is dropped and its call returns. The bound only
  // tells a call that returns from one that hangs.
  for (int key = 0; key < 5; ++key) {
    const auto called = std::chrono::steady_clock::now();
    EXPECT_EQ(Play(a), FALSE);
    EXPECT_LT(std::chrono::steady_clock::now() - called, std::chrono::seconds(2));
  }
  ASSERT_EQ(kill(server, SIGCONT), 0);
  MonitorRecording recording;
  bool played = false;
  for (int tries = 0; tries < 50 && !(played = Play(c) == TRUE); ++tries)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(played);
  // What the server had taken of a dropped sound before it stopped may still
  // sound as it goes on, but before the next sound, never after it.
  Marker(recording, "CM");
  EXPECT_THAT(recording.HeardOnceIn("CM"), testing::AnyOf("CM", "ACM"));
}

// Points ALSA's default at a configuration of the test's own.
void UseAlsaConfig(const std::string& text) {
  const std::string path = testing::TempDir() + "asound_test.conf";
  std::ofstream(path) << text;
  setenv("ALSA_CONFIG_PATH", path.c_str(), 1);
}

TEST_F(PlaySoundOnServer, WithNoOutputNothingIsHeardAndTheCallFails) {
  UseAlsaConfig("pcm.!default { type hw card 99 }\n");
  MonitorRecording recording;
  EXPECT_EQ(Play(WriteTone("a.wav", 600, 100)), FALSE);
  Marker(recording, "M");
  EXPECT_EQ(recording.HeardOnceIn("M"), "M");
}

// Where ALSA's default is PipeWire's plugin, the server is looked for where
// its clients look; "$RUN" stands for the running server's folder, "$LEFTOVER"
// for a socket file that nothing listens on, as a killed server leaves.
struct ServerPlace {
  const char* name;
  const char* alsaDefault;
  std::vector<std::pair<const char*, const char*>> environment;
  bool heard;
};

const ServerPlace kServerPlaces[] = {
    {"NoServerAtTheNamedSocket", "type pipewire", {{"PIPEWIRE_REMOTE", "no-such-server"}}, false},
    {"ASocketFileNothingListensOn", "type pipewire", {{"PIPEWIRE_REMOTE", "$LEFTOVER"}}, false},
    {"NoServerInTheRuntimeFolder", "type pipewire", {{"XDG_RUNTIME_DIR", "/nonexistent"}}, false},
    {"RemoteGivenAsAPath",
     "type pipewire",
     {{"PIPEWIRE_REMOTE", "$RUN/pipewire-0"}, {"XDG_RUNTIME_DIR", "/nonexistent"}},
     true},
    {"ServerNamedInTheDefinition",
     "type pipewire server \"$RUN/pipewire-0\"",
     {{"XDG_RUNTIME_DIR", "/nonexistent"}},
     true},
    {"PipeWiresOwnRuntimeFolder",
     "type pipewire",
     {{"PIPEWIRE_RUNTIME_DIR", "$RUN"}, {"XDG_RUNTIME_DIR", "/nonexistent"}},
     true},
};

std::string Substituted(std::string text, const std::string& placeholder,
                        const std::string& value) {
  for (size_t at; (at = text.find(placeholder)) != std::string::npos;)
    text.replace(at, placeholder.size(), value);
  return text;
}

// A socket bound and closed without listening: its file stays behind.
std::string LeftoverSocket() {
  const std::string path = testing::TempDir() + "leftover-socket";
  unlink(path.c_str());
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  path.copy(address.sun_path, sizeof address.sun_path - 1);
  const int bound = socket(AF_UNIX, SOCK_STREAM, 0);
  bind(bound, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  close(bound);
  return path;
}

void PrintTo(const ServerPlace& place, std::ostream* out) {
  *out << place.name;
}

class PlaySoundThroughPipeWire : public PlaySoundOnServer,
                                 public testing::WithParamInterface<ServerPlace> {};

TEST_P(PlaySoundThroughPipeWire, PlaysOnlyWhereTheServerIs) {
  const ServerPlace& place = GetParam();
  const std::string run = std::getenv("XDG_RUNTIME_DIR");
  const std::string leftover = LeftoverSocket();
  const auto resolved = [&](const std::string& text) {
    return Substituted(Substituted(text, "$RUN", run), "$LEFTOVER", leftover);
  };
  const std::string tone = WriteTone("a.wav", 600, 100);
  MonitorRecording recording;
  // Only the sound's own lookup sees them; the recording and the marker run already.
  UseAlsaConfig(resolved(std::string("pcm.!default { ") + place.alsaDefault + " }\n"));
  for (const auto& [name, value] : place.environment)
    setenv(name, resolved(value).c_str(), 1);
  EXPECT_EQ(Play(tone), place.heard ? TRUE : FALSE);
  const std::string expected = place.heard ? "AM" : "M";
  Marker(recording, expected);
  EXPECT_EQ(recording.HeardOnceIn(expected), expected);
}
INSTANTIATE_TEST_SUITE_P(Places, PlaySoundThroughPipeWire, testing::ValuesIn(kServerPlaces),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlaySound, PlaysOnPlainAlsaWithNoServer) {
  UseAlsaConfig("pcm.!default { type null }\n");
  const std::string path = WriteTone("tone.wav", 600, 30);
  EXPECT_EQ(Play(path), TRUE);
  EXPECT_EQ(Play(path), TRUE);
}

TEST(PlaySound, MissingOrUnreadableFilesAreNotPlayed) {
  UseAlsaConfig("pcm.!default { type null }\n");
  const std::string notWav = testing::TempDir() + "not_a.wav";
  std::ofstream(notWav) << "RIFF, but not really";
  EXPECT_EQ(Play(testing::TempDir() + "missing.wav"), FALSE);
  EXPECT_EQ(Play(notWav), FALSE);
  EXPECT_EQ(PlaySoundW(nullptr, nullptr, 0), FALSE);
}

bool Mapped(const std::string& library) {
  std::ifstream maps("/proc/self/maps");
  const std::string text{std::istreambuf_iterator<char>(maps), {}};
  return text.find(library) != std::string::npos;
}

TEST(PlaySound, TheAudioLibraryIsLoadedByTheFirstSoundNotBefore) {
  UseAlsaConfig("pcm.!default { type null }\n");
  EXPECT_FALSE(Mapped("libasound"));
  EXPECT_EQ(Play(WriteTone("tone.wav", 600, 30)), TRUE);
  EXPECT_TRUE(Mapped("libasound"));
}

TEST(PlaySound, PreparingLoadsTheAudioLibraryInTheBackground) {
  UseAlsaConfig("pcm.!default { type null }\n");
  EXPECT_FALSE(Mapped("libasound"));
  PrepareSoundOutput();
  bool mapped = false;
  for (int tries = 0; tries < 200 && !(mapped = Mapped("libasound")); ++tries)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(mapped);
  EXPECT_EQ(Play(WriteTone("tone.wav", 600, 30)), TRUE);
}

} // namespace
