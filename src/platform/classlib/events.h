// Event types of the class library. An event is a bound handler (an object
// together with one of its operations); an empty one is skipped by Fire.
#pragma once

#include <functional>

class TObject;

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;

// Binds a member function of an object, as the class library's method references do.
template <class Target>
TNotifyEvent Bind(Target* target, void (Target::*method)(TObject*)) {
  return [target, method](TObject* sender) { (target->*method)(sender); };
}

template <class Target>
TKeyPressEvent Bind(Target* target, void (Target::*method)(TObject*, char&)) {
  return [target, method](TObject* sender, char& key) { (target->*method)(sender, key); };
}

inline void Fire(const TNotifyEvent& event, TObject* sender) {
  if (event)
    event(sender);
}

inline void Fire(const TKeyPressEvent& event, TObject* sender, char& key) {
  if (event)
    event(sender, key);
}
