#include "platform/core/sound/sound_player.h"

#include "platform/core/sound/sound_file.h"
#include "platform/core/sound/sound_output.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// A playing sound that moves on no more for this long has lost its server: the
// output takes in the next period at least every ~20 ms while it plays.
constexpr auto kStallLimit = std::chrono::milliseconds(40);
// Loading the audio libraries and connecting to a server before a sound's first
// sample: the first sound not readied ahead, or the first after a server
// restart, may take this long to start.
constexpr auto kSetUpLimit = std::chrono::seconds(1);

struct Request {
  uint64_t number = 0;
  std::string path; // empty: only open the output
};

class SoundThread {
public:
  SoundThread() {
    std::thread([this] { Run(); }).detach();
  }

  bool Play(const std::string& path) {
    std::unique_lock lock(mutex_);
    if (current_ && !current_->path.empty())
      return false; // an earlier sound is still stuck on a server that stopped answering
    // Behind an output being readied, the sound waits for as long as that setting up may take.
    if (!current_)
      setUpSince_ = Clock::now();
    const uint64_t number = ++lastNumber_;
    next_ = Request{number, path};
    wanted_ = number;
    changed_.notify_all();
    for (;;) {
      if (finished_ == number)
        return played_;
      const bool playing = current_ && current_->number == number && moving_;
      const Clock::time_point limit = playing ? lastMove_ + kStallLimit : setUpSince_ + kSetUpLimit;
      if (Clock::now() >= limit) {
        if (next_ && next_->number == number)
          next_.reset();
        wanted_ = 0;
        return false;
      }
      changed_.wait_until(lock, limit);
    }
  }

  void Prepare() {
    std::lock_guard lock(mutex_);
    if (current_ || next_)
      return;
    next_ = Request{++lastNumber_, {}};
    changed_.notify_all();
  }

private:
  void Run() {
    for (;;) {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return next_.has_value(); });
      current_ = std::move(next_);
      next_.reset();
      moving_ = false;
      setUpSince_ = Clock::now();
      const Request request = *current_;
      lock.unlock();
      const bool played = request.path.empty() ? ReadyOutput() : PlayFile(request);
      lock.lock();
      current_.reset();
      finished_ = request.number;
      played_ = played;
      changed_.notify_all();
    }
  }

  // All a first sound loads and opens, but its own file.
  static bool ReadyOutput() { return LoadWavReader() && PrepareDefaultOutput(); }

  bool PlayFile(const Request& request) {
    if (!DefaultOutputMayPlay())
      return false;
    const DecodedSound* sound = DecodedWav(request.path);
    if (!sound)
      return false;
    // On an output ready for it the sound is under way: from here it has to keep
    // moving, even where the server no longer answers its first request. A sound
    // that makes a new connection is bound by the set-up time instead.
    bool underWay = DefaultOutputReadyFor(*sound);
    if (underWay && !Moved(request.number))
      return false;
    return PlayOnDefaultOutput(*sound, [&](SoundStep step) {
      if (step == SoundStep::Reconnecting)
        return SettingUpAgain(request.number, underWay);
      return underWay ? Moved(request.number) : StillWanted(request.number);
    });
  }

  // A new connection for a sound whose output went away: as long again as a first one.
  bool SettingUpAgain(uint64_t number, bool& underWay) {
    std::lock_guard lock(mutex_);
    underWay = moving_ = false;
    setUpSince_ = Clock::now();
    changed_.notify_all();
    return wanted_ == number;
  }

  bool StillWanted(uint64_t number) {
    std::lock_guard lock(mutex_);
    return wanted_ == number;
  }

  bool Moved(uint64_t number) {
    std::lock_guard lock(mutex_);
    if (!moving_) // the caller's wait now ends sooner
      changed_.notify_all();
    moving_ = true;
    lastMove_ = Clock::now();
    return wanted_ == number;
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  uint64_t lastNumber_ = 0;
  std::optional<Request> next_;    // waiting for the thread
  std::optional<Request> current_; // in the thread's hands
  uint64_t wanted_ = 0;            // the sound whose caller still waits
  uint64_t finished_ = 0;          // the last request done, and whether it played
  bool played_ = false;
  bool moving_ = false; // the current sound is under way on an open output
  Clock::time_point setUpSince_, lastMove_;
};

// Never destroyed: the thread may still be at work when the program ends.
SoundThread& TheSoundThread() {
  static SoundThread* thread = new SoundThread;
  return *thread;
}

} // namespace

bool PlayOnSoundThread(const std::string& path) {
  return TheSoundThread().Play(path);
}

void PrepareOnSoundThread() {
  TheSoundThread().Prepare();
}
