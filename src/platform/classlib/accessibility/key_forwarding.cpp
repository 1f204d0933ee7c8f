#include "platform/classlib/accessibility/key_forwarding.h"

#include "platform/classlib/host/x_key_event.h"
#include "platform/classlib/windows/event_dispatch.h"
#include "platform/core/unicode.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

namespace {

constexpr char kRegistry[] = "org.a11y.atspi.Registry";
constexpr char kControllerPath[] = "/org/a11y/atspi/registry/deviceeventcontroller";
constexpr char kController[] = "org.a11y.atspi.DeviceEventController";
constexpr char kListenerSignals[] = "org.a11y.atspi.DeviceEventListener";
constexpr char kListenerList[] = "(souua(iisi)u(bbb))";
// The longest a key waits for the listeners' answer before it goes to the
// program anyway: short enough that typing never feels it.
constexpr double kKeyWait = 0.020;

enum class TFate { Waiting, Dispatch, Drop };

// An input event held back, with FLTK's state as it was when the event came.
struct THeldEvent {
  uint64_t Id;
  int Event;
  Fl_Window* Window;
  int X, Y, XRoot, YRoot, Dx, Dy, State, Clicks, IsClick, Keysym, OriginalKeysym;
  std::string Text;
  TFate Fate;
};

// The forwarding's state outlives it: the events it still holds when it ends
// go on in order, and a dispatch that ends it leaves the queue in place.
struct TForwarding {
  const TSdBusLibrary* Sd = nullptr;
  sd_bus* Bus = nullptr; // none once the forwarding has ended
  std::function<void()> Sent;
  bool Listening = false;
  std::deque<THeldEvent> Held;
};

// Made at first use, not at start, so that without a screen reader nothing of
// it runs; never destroyed, as the bridge that uses it may end later at exit.
TForwarding& Forwarding() {
  static TForwarding* forwarding = new TForwarding;
  return *forwarding;
}

uint64_t lastId = 0;

THeldEvent Snapshot(int event, Fl_Window* window, TFate fate) {
  return {++lastId,
          event,
          window,
          Fl::e_x,
          Fl::e_y,
          Fl::e_x_root,
          Fl::e_y_root,
          Fl::e_dx,
          Fl::e_dy,
          Fl::e_state,
          Fl::e_clicks,
          Fl::e_is_click,
          Fl::e_keysym,
          Fl::e_original_keysym,
          std::string(Fl::e_text ? Fl::e_text : "", Fl::e_text ? Fl::e_length : 0),
          fate};
}

bool Shown(Fl_Window* window) {
  for (Fl_Window* w = Fl::first_window(); w; w = Fl::next_window(w))
    if (w == window)
      return true;
  return false;
}

void Redispatch(THeldEvent& held) {
  if (!Shown(held.Window))
    return;
  Fl::e_x = held.X;
  Fl::e_y = held.Y;
  Fl::e_x_root = held.XRoot;
  Fl::e_y_root = held.YRoot;
  Fl::e_dx = held.Dx;
  Fl::e_dy = held.Dy;
  Fl::e_state = held.State;
  Fl::e_clicks = held.Clicks;
  Fl::e_is_click = held.IsClick;
  Fl::e_keysym = held.Keysym;
  Fl::e_original_keysym = held.OriginalKeysym;
  Fl::e_text = held.Text.data();
  Fl::e_length = static_cast<int>(held.Text.size());
  DispatchHeldEvent(held.Event, held.Window);
  Fl::e_text = const_cast<char*>("");
  Fl::e_length = 0;
}

// Dispatches the held events from the front while their fate is known. A
// dispatch may run a modal loop that drains the rest, or end the forwarding.
void Drain() {
  TForwarding& forwarding = Forwarding();
  while (!forwarding.Held.empty() && forwarding.Held.front().Fate != TFate::Waiting) {
    THeldEvent held = std::move(forwarding.Held.front());
    forwarding.Held.pop_front();
    if (held.Fate == TFate::Dispatch)
      Redispatch(held);
  }
  if (forwarding.Held.empty() && !forwarding.Bus)
    SetEventHold(nullptr);
}

void DrainLater(void*) {
  Drain();
}

void Decide(uint64_t id, TFate fate) {
  for (THeldEvent& held : Forwarding().Held)
    if (held.Id == id && held.Fate == TFate::Waiting)
      held.Fate = fate;
}

void WaitedLongEnough(void* id) {
  Decide(reinterpret_cast<uintptr_t>(id), TFate::Dispatch);
  Drain();
}

int Answered(sd_bus_message* reply, void* id, sd_bus_error*) {
  int consumed = 0;
  // An error, the registry's or the bus's, reads as not consumed.
  Forwarding().Sd->MessageRead(reply, "b", &consumed);
  Fl::remove_timeout(WaitedLongEnough, id);
  Decide(reinterpret_cast<uintptr_t>(id), consumed ? TFate::Drop : TFate::Dispatch);
  // Dispatched at the loop's next turn, not inside the bus's processing: a key
  // may open a modal window, whose loop must keep serving the bus.
  Fl::add_timeout(0, DrainLater);
  return 0;
}

// The character a keysym types when it is a printable one, UTF-8 encoded.
std::string PrintedCharacter(uint32_t keysym) {
  uint32_t c = 0;
  if ((keysym >= 0x21 && keysym <= 0x7e) || (keysym >= 0xa1 && keysym <= 0xff))
    c = keysym;
  else if (keysym >= 0x010000a0 && keysym <= 0x0110ffff)
    c = keysym - 0x01000000;
  std::string s;
  if (c != 0)
    AppendUtf8(s, c);
  return s;
}

// Tells the listeners of the key; false when the bus would not take the call.
bool Forward(const TXKeyEvent& key, uint64_t id) {
  // Screen readers know a key by the character it prints, else by its
  // keysym's name ("space", "Insert", "KP_Up"), as toolkits report keys.
  std::string text = PrintedCharacter(key.Keysym);
  const bool isText = !text.empty();
  if (!isText)
    text = key.Name;
  TForwarding& forwarding = Forwarding();
  const int r = forwarding.Sd->CallMethodAsync(
      forwarding.Bus, nullptr, kRegistry, kControllerPath, kController, "NotifyListenersSync",
      Answered, reinterpret_cast<void*>(static_cast<uintptr_t>(id)), "(uiiiisb)",
      key.Pressed ? 0u : 1u, static_cast<int32_t>(key.Keysym), static_cast<int32_t>(key.Keycode),
      static_cast<int32_t>(key.State & 0xffff), static_cast<int32_t>(key.Time), text.c_str(),
      isText ? 1 : 0);
  if (r < 0)
    return false;
  forwarding.Sent();
  return true;
}

bool IsInput(int event) {
  switch (event) {
  case FL_KEYBOARD:
  case FL_KEYUP:
  case FL_PUSH:
  case FL_DRAG:
  case FL_RELEASE:
  case FL_MOUSEWHEEL:
    return true;
  default:
    return false;
  }
}

bool Hold(int event, Fl_Window* window) {
  if (!IsInput(event))
    return false;
  TForwarding& forwarding = Forwarding();
  const bool isKey = event == FL_KEYBOARD || event == FL_KEYUP;
  const std::optional<TXKeyEvent> key =
      isKey && forwarding.Listening ? CurrentXKeyEvent() : std::nullopt;
  if (!key && forwarding.Held.empty())
    return false;
  THeldEvent held = Snapshot(event, window, key ? TFate::Waiting : TFate::Dispatch);
  if (key && !Forward(*key, held.Id))
    held.Fate = TFate::Dispatch;
  if (held.Fate == TFate::Waiting)
    Fl::add_timeout(kKeyWait, WaitedLongEnough, reinterpret_cast<void*>(held.Id));
  forwarding.Held.push_back(std::move(held));
  return true;
}

} // namespace

TKeyForwarding::TKeyForwarding(const TSdBusLibrary& sd, sd_bus* bus, std::function<void()> sent)
    : sd_(sd), bus_(bus), sent_(std::move(sent)) {
  TForwarding& forwarding = Forwarding();
  forwarding.Sd = &sd;
  forwarding.Bus = bus;
  forwarding.Sent = sent_;
  forwarding.Listening = false;
  SetEventHold(Hold);
  sd_.MatchSignalAsync(bus_, &changes_, kRegistry, kControllerPath, kListenerSignals, nullptr,
                       ListenersChanged, nullptr, this);
  AskForListeners();
}

TKeyForwarding::~TKeyForwarding() {
  sd_.SlotUnref(changes_);
  sd_.SlotUnref(question_);
  TForwarding& forwarding = Forwarding();
  forwarding.Bus = nullptr;
  forwarding.Sent = {};
  forwarding.Listening = false;
  Fl::remove_timeout(WaitedLongEnough);
  for (THeldEvent& held : forwarding.Held)
    if (held.Fate == TFate::Waiting)
      held.Fate = TFate::Dispatch;
  // Dispatched at the loop's next turn: a dispatch may run a modal loop, which
  // must not run inside the bridge's stop.
  Fl::add_timeout(0, DrainLater);
}

void TKeyForwarding::AskForListeners() {
  if (question_) {
    askAgain_ = true;
    return;
  }
  sd_.CallMethodAsync(bus_, &question_, kRegistry, kControllerPath, kController,
                      "GetKeystrokeListeners", ListenersAnswered, this, "");
  sent_();
}

int TKeyForwarding::ListenersChanged(sd_bus_message*, void* self, sd_bus_error*) {
  static_cast<TKeyForwarding*>(self)->AskForListeners();
  return 0;
}

int TKeyForwarding::ListenersAnswered(sd_bus_message* reply, void* self, sd_bus_error*) {
  auto& f = *static_cast<TKeyForwarding*>(self);
  f.question_ = f.sd_.SlotUnref(f.question_);
  int listeners = 0;
  if (f.sd_.MessageEnterContainer(reply, 'a', kListenerList) > 0)
    while (f.sd_.MessageSkip(reply, kListenerList) > 0)
      ++listeners;
  Forwarding().Listening = listeners > 0;
  if (f.askAgain_) {
    f.askAgain_ = false;
    f.AskForListeners();
  }
  return 0;
}
