// The exceptions the class library and its runtime raise. An exception that
// escapes an event handler reaches the application's general error report,
// which shows Message().
#pragma once

#include <stdexcept>
#include <string>

class Exception : public std::runtime_error {
public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  std::string Message() const { return what(); }
};

// A text that does not read as the number or value asked for.
class EConvertError : public Exception {
public:
  using Exception::Exception;
};
