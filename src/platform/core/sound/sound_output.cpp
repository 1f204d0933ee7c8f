#include "platform/core/sound/sound_output.h"

#include "platform/core/sound/sound_alsa.h"
#include "platform/core/sound/sound_server.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Small enough that a sound starts at once, large enough to ride out a busy
// moment of the machine between two refills.
constexpr unsigned kBufferMicroseconds = 50000;
// The player's own bound on a sound that stops moving; its caller stops
// waiting much sooner.
constexpr auto kGraceTime = std::chrono::milliseconds(500);
// An output opened ahead of a sound is set up for 16-bit mono at 22050 Hz,
// the device's usual sound format; another format sets it up again.
constexpr unsigned kPreparedRate = 22050;
constexpr unsigned kPreparedChannels = 1;
// Finding no output can cost more than a click (a plugin may load a whole
// client library before its server turns out to be gone), so after a failed
// try the calls within this long return at once without trying again.
constexpr auto kRetryAfter = std::chrono::seconds(2);

// The open output, the sample format it was set up for, and a period of
// silence in that format.
struct Output {
  snd_pcm_t* pcm = nullptr;
  TServerSocket serverSocket; // see DefaultServerSocket
  unsigned rate = 0;
  unsigned channels = 0;
  std::vector<int16_t> silence;
};

void Close(const AlsaCalls& alsa, Output& output) {
  if (output.pcm)
    alsa.Close(output.pcm);
  output = {};
}

// Opened without blocking, so a busy or absent device answers at once.
bool Open(const AlsaCalls& alsa, Output& output, unsigned rate, unsigned channels) {
  if (!DefaultOutputMayAnswer(alsa))
    return false;
  snd_pcm_t* pcm = nullptr;
  if (alsa.Open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0)
    return false;
  snd_pcm_uframes_t bufferFrames = 0, periodFrames = 0;
  if (alsa.SetParams(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, channels, rate, 1,
                     kBufferMicroseconds) < 0 ||
      alsa.GetParams(pcm, &bufferFrames, &periodFrames) < 0) {
    alsa.Close(pcm);
    return false;
  }
  output = {pcm, DefaultServerSocket(alsa), rate, channels,
            std::vector<int16_t>(periodFrames * channels)};
  return true;
}

// Every wait is bounded by `deadline`, so an output that stops moving fails the
// call instead of holding the program.
bool WriteAll(const AlsaCalls& alsa, snd_pcm_t* pcm, const std::vector<int16_t>& samples,
              unsigned channels, Clock::time_point deadline, const SoundProgress& moved) {
  const snd_pcm_uframes_t frames = samples.size() / channels;
  snd_pcm_uframes_t done = 0;
  while (done < frames) {
    if (Clock::now() > deadline)
      return false;
    const snd_pcm_sframes_t written =
        alsa.Write(pcm, samples.data() + done * channels, frames - done);
    if (written == -EAGAIN)
      alsa.Wait(pcm, 10);
    else if (written == -EPIPE) // an underrun in a busy moment: go on from here
      alsa.Prepare(pcm);
    else if (written < 0)
      return false;
    else if (done += static_cast<snd_pcm_uframes_t>(written); !moved(SoundStep::MovedOn))
      return false;
  }
  return true;
}

// Waits until the output holds no more than the silence written after the
// sound: some outputs keep the last part of a period until more comes.
bool WaitPlayedOut(const AlsaCalls& alsa, const Output& output, Clock::time_point deadline,
                   const SoundProgress& moved) {
  const auto silenceFrames =
      static_cast<snd_pcm_sframes_t>(output.silence.size() / output.channels);
  snd_pcm_sframes_t lastDelay = std::numeric_limits<snd_pcm_sframes_t>::max();
  for (;;) {
    snd_pcm_sframes_t delay = 0;
    const int result = alsa.Delay(output.pcm, &delay);
    // An underrun: the output has played everything it was given.
    if (result == -EPIPE || (result == 0 && delay <= silenceFrames))
      return true;
    if (result < 0 || Clock::now() > deadline)
      return false;
    if (delay < lastDelay && !moved(SoundStep::MovedOn))
      return false;
    lastDelay = delay;
    const auto left = std::chrono::microseconds((delay - silenceFrames) * 1000000LL / output.rate);
    std::this_thread::sleep_for(std::clamp<std::chrono::microseconds>(
        left, std::chrono::microseconds(500), std::chrono::milliseconds(10)));
  }
}

bool PlayOn(const AlsaCalls& alsa, const Output& output, const DecodedSound& sound,
            const SoundProgress& moved) {
  const auto length =
      std::chrono::microseconds(sound.samples.size() / sound.channels * 1000000ULL / sound.rate);
  const Clock::time_point deadline = Clock::now() + length + kGraceTime;
  if (alsa.Prepare(output.pcm) < 0)
    return false;
  bool played = WriteAll(alsa, output.pcm, sound.samples, sound.channels, deadline, moved) &&
                WriteAll(alsa, output.pcm, output.silence, sound.channels, deadline, moved);
  // A sound shorter than the start threshold would otherwise wait for more.
  if (played && alsa.State(output.pcm) == SND_PCM_STATE_PREPARED)
    played = alsa.Start(output.pcm) == 0;
  played = played && WaitPlayedOut(alsa, output, deadline, moved);
  alsa.Drop(output.pcm);
  return played;
}

// The output, open from the first sound on, and when to look for one again
// after a failed try.
Output output;
Clock::time_point nextTry;

} // namespace

bool DefaultOutputMayPlay() {
  if (output.pcm)
    return true;
  const AlsaCalls* alsa = Alsa();
  if (!alsa || Clock::now() < nextTry)
    return false;
  if (DefaultOutputMayAnswer(*alsa))
    return true;
  nextTry = Clock::now() + kRetryAfter;
  return false;
}

bool DefaultOutputReadyFor(const DecodedSound& sound) {
  const AlsaCalls* alsa = Alsa();
  return alsa && output.pcm && output.rate == sound.rate && output.channels == sound.channels &&
         DefaultServerSocket(*alsa) == output.serverSocket;
}

bool PrepareDefaultOutput() {
  if (output.pcm)
    return true;
  const AlsaCalls* alsa = Alsa();
  if (!alsa || Clock::now() < nextTry)
    return false;
  if (Open(*alsa, output, kPreparedRate, kPreparedChannels))
    return true;
  nextTry = Clock::now() + kRetryAfter;
  return false;
}

bool PlayOnDefaultOutput(const DecodedSound& sound, const SoundProgress& moved) {
  const AlsaCalls* alsa = Alsa();
  if (!alsa)
    return false;
  // Another format, or a server that has been restarted since: a new connection.
  if (output.pcm && !DefaultOutputReadyFor(sound))
    Close(*alsa, output);
  const bool wasOpen = output.pcm != nullptr;
  if (!wasOpen && Clock::now() < nextTry)
    return false;
  if (!wasOpen && !Open(*alsa, output, sound.rate, sound.channels)) {
    nextTry = Clock::now() + kRetryAfter;
    return false;
  }
  if (PlayOn(*alsa, output, sound, moved))
    return true;
  Close(*alsa, output);
  if (!moved(SoundStep::Reconnecting))
    return false;
  // The output of an earlier sound has gone away (a server restarted, a card
  // unplugged) or stopped answering: one new connection, which waits for a
  // stopped server to go on, then give up for this sound unless it is still wanted.
  if (Open(*alsa, output, sound.rate, sound.channels) && PlayOn(*alsa, output, sound, moved))
    return true;
  nextTry = Clock::now() + kRetryAfter;
  return false;
}
