// What the X server said of the key event FLTK is handling, beyond what FLTK
// keeps: assistive technology identifies keys by these.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct TXKeyEvent {
  bool Pressed;
  uint32_t Keysym;  // with the modifiers applied, as the key types
  uint32_t Keycode; // the key on the keyboard
  uint32_t State;   // X's modifier and button mask
  uint32_t Time;    // the server's time in milliseconds
  std::string Name; // the keysym's name, "Insert", "KP_Up", "a"
};

// The key press or release FLTK is handling now; nothing while it handles another event.
std::optional<TXKeyEvent> CurrentXKeyEvent();
