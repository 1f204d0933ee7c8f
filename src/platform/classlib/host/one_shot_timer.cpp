/*
 * Keeps at most one FLTK timeout pending per object: Start cancels the earlier one, and armed_
 * tells whether one is waiting.
 */
#include "platform/classlib/host/one_shot_timer.h"

#include <FL/Fl.H>

void TOneShotTimer::Start(double seconds, std::function<void()> call) {
  Stop();
  call_ = std::move(call);
  armed_ = true;
  Fl::add_timeout(seconds, Fire, this);
}

void TOneShotTimer::Stop() {
  if (armed_)
    Fl::remove_timeout(Fire, this);
  armed_ = false;
}

void TOneShotTimer::Fire(void* data) {
  auto& timer = *static_cast<TOneShotTimer*>(data);
  timer.armed_ = false;
  // The call may arm the timer again.
  const std::function<void()> call = timer.call_;
  // The timer is not touched after this, so the call may even destroy it.
  call();
}
