// A call made once, a given time from now, by whichever event loop is
// running then (the main one or a modal one), between two events.
#pragma once

#include <functional>

class TOneShotTimer {
public:
  TOneShotTimer() = default;
  ~TOneShotTimer() { Stop(); }
  TOneShotTimer(const TOneShotTimer&) = delete;
  TOneShotTimer& operator=(const TOneShotTimer&) = delete;

  // Arms the timer; an armed one is armed again for the new time.
  void Start(double seconds, std::function<void()> call);
  void Stop();
  bool Armed() const { return armed_; }

private:
  static void Fire(void* timer);

  std::function<void()> call_;
  bool armed_ = false;
};
