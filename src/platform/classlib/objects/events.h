// Event types of the class library. An event is a bound handler (an object
// together with one of its operations); an empty one is skipped by Fire.
#pragma once

#include <cstdint>
#include <functional>

class TObject;

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;

enum TMouseButton { mbLeft, mbRight, mbMiddle };
enum TShiftStateFlag : uint8_t {
  ssShift = 1,
  ssAlt = 2,
  ssCtrl = 4,
  ssLeft = 8,
  ssRight = 16,
  ssMiddle = 32,
  ssDouble = 64
};
using TShiftState = uint8_t;
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;

// Binds a member function of an object, as the class library's method references do.
template <class Target>
TNotifyEvent Bind(Target* target, void (Target::*method)(TObject*)) {
  return [target, method](TObject* sender) { (target->*method)(sender); };
}

template <class Target>
TKeyPressEvent Bind(Target* target, void (Target::*method)(TObject*, char&)) {
  return [target, method](TObject* sender, char& key) { (target->*method)(sender, key); };
}

// Key codes as the device's virtual keys number them (VK_RETURN is 13).
using TKeyEvent = std::function<void(TObject* Sender, uint16_t& Key, TShiftState Shift)>;

template <class Target>
TKeyEvent Bind(Target* target, void (Target::*method)(TObject*, uint16_t&, TShiftState)) {
  return [target, method](TObject* sender, uint16_t& key, TShiftState shift) {
    (target->*method)(sender, key, shift);
  };
}

template <class Target>
TMouseEvent Bind(Target* target,
                 void (Target::*method)(TObject*, TMouseButton, TShiftState, int, int)) {
  return [target, method](TObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
    (target->*method)(sender, button, shift, x, y);
  };
}

inline void Fire(const TNotifyEvent& event, TObject* sender) {
  if (event)
    event(sender);
}

inline void Fire(const TKeyPressEvent& event, TObject* sender, char& key) {
  if (event)
    event(sender, key);
}

inline void Fire(const TMouseEvent& event, TObject* sender, TMouseButton button, TShiftState shift,
                 int x, int y) {
  if (event)
    event(sender, button, shift, x, y);
}

inline void Fire(const TKeyEvent& event, TObject* sender, uint16_t& key, TShiftState shift) {
  if (event)
    event(sender, key, shift);
}
