// Root of the class library: every component and control is a TObject, so an
// event's Sender can be any of them and is checked with dynamic_cast.
#pragma once

class TObject {
public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;
};
