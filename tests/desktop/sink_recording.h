// parec on the test sound server's null sink monitor (scripts/sound-server),
// mono 16-bit at 48 kHz into a file, for as long as the object lives.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

class SinkRecording {
public:
  static constexpr int kRate = 48000;

  explicit SinkRecording(std::string path) : path_(std::move(path)) {
    std::vector<std::string> args = {"parec",
                                     "--device=auto_null.monitor",
                                     "--format=s16le",
                                     "--rate=" + std::to_string(kRate),
                                     "--channels=1",
                                     "--raw",
                                     "--latency-msec=10"};
    std::vector<char*> argv;
    for (std::string& arg : args)
      argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    // Nor its messages: a recorder left behind must not hold ctest's pipe open.
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0)
      pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // Under way once the first stretch of silence has come in.
    for (int tries = 0; tries < 300 && Samples().size() < kRate / 50 && Running(); ++tries)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ~SinkRecording() { Stop(); }
  SinkRecording(const SinkRecording&) = delete;
  SinkRecording& operator=(const SinkRecording&) = delete;

  bool Running() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }

  std::vector<short> Samples() const {
    std::ifstream file(path_, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), {}};
    std::vector<short> samples(bytes.size() / sizeof(short));
    if (!samples.empty())
      std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(short));
    return samples;
  }

  void Stop() {
    if (pid_ > 0) {
      kill(pid_, SIGINT);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
  }

private:
  std::string path_;
  pid_t pid_ = -1;
};
