// Session bus messages: the method calls the accessibility switch makes, and
// the reading of the messages the bus sends back.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

enum class TBusMessageType : uint8_t { MethodCall = 1, MethodReturn = 2, Error = 3, Signal = 4 };

// Flags of a message's header.
constexpr uint8_t kNoReplyExpected = 0x1;
// Asking a name that has no owner must not start the service that would own it.
constexpr uint8_t kNoAutoStart = 0x2;

// A method call whose arguments are all strings, as every call the switch makes is.
struct TBusCall {
  std::string Destination, Path, Interface, Member;
  std::vector<std::string> Arguments;
  uint8_t Flags = kNoAutoStart;
};

// The bytes of the call, little-endian, numbered `serial`.
std::string MarshalCall(const TBusCall& call, uint32_t serial);

// A value read from the bus: a boolean, an unsigned number, or a string, object
// path or signature; a value of any other type reads as nothing. A variant
// reads as the value it holds.
using TBusValue = std::variant<std::monostate, bool, uint32_t, std::string>;
using TBusProperties = std::map<std::string, TBusValue>;

struct TBusMessage {
  TBusMessageType Type = TBusMessageType::MethodCall;
  uint8_t Flags = 0;
  uint32_t Serial = 0, ReplySerial = 0;
  std::string Path, Interface, Member, ErrorName, Sender, Signature;
  bool BigEndian = false;
  std::string Body;
};

// The whole length of the message that `bytes` begin with, once its first 16
// bytes are there (0 before); nothing when those bytes cannot begin one.
std::optional<size_t> MessageLength(std::string_view bytes);
// The message that is exactly `bytes`; nothing when it is malformed.
std::optional<TBusMessage> ParseMessage(std::string_view bytes);

// The message's arguments, one value each; nothing when the body does not
// hold what its signature says.
std::optional<std::vector<TBusValue>> ReadArguments(const TBusMessage& message);
// The message's first argument when it is a{sv}, as a property list.
std::optional<TBusProperties> ReadProperties(const TBusMessage& message);
