/*
 * Follows the accessibility status on the session bus and turns it into paired start and stop
 * callbacks. Follow opens the connection, subscribes to the watched signals and asks for the
 * status; a signal later makes it ask again. The answer leads to TurnOn, which fetches the
 * accessibility bus's address before calling start_, or to TurnOff, which calls stop_ if serving
 * had begun. on_ holds the latest status acted on, while serving_ tells whether start_ has been
 * called without a stop_ since.
 */
#include "platform/classlib/accessibility/accessibility_switch.h"

namespace {

constexpr const char* kBusName = "org.a11y.Bus";
constexpr const char* kBusPath = "/org/a11y/bus";
constexpr const char* kStatusInterface = "org.a11y.Status";
constexpr const char* kProperties = "org.freedesktop.DBus.Properties";

// The accessibility bus's launcher coming and going, and its status changing.
const char* const kWatchedSignals[] = {
    "type='signal',sender='org.freedesktop.DBus',interface='org.freedesktop.DBus',"
    "member='NameOwnerChanged',arg0='org.a11y.Bus'",
    "type='signal',sender='org.a11y.Bus',interface='org.freedesktop.DBus.Properties',"
    "member='PropertiesChanged',path='/org/a11y/bus',arg0='org.a11y.Status'",
};

// A property that is missing, or that holds something other than a boolean, counts as false.
bool IsTrue(const TBusProperties& properties, const char* name) {
  const auto property = properties.find(name);
  return property != properties.end() && property->second == TBusValue(true);
}

} // namespace

TAccessibilitySwitch::TAccessibilitySwitch(TStart start, TStop stop)
    : start_(std::move(start)), stop_(std::move(stop)) {}

void TAccessibilitySwitch::Follow(const char* sessionBusAddress) {
  const std::optional<TBusSocketAddress> socket =
      BusSocketAddress(sessionBusAddress ? sessionBusAddress : "");
  if (!socket)
    return;
  // The handlers capture this, so the switch must stay at the same address while the connection
  // can deliver to them.
  bus_ = TSessionBusConnection::Open(*socket,
                                     [this](const TBusMessage& signal) { SignalReceived(signal); });
  if (!bus_)
    return;
  // The subscriptions go out before the first question, so that a change right after the answer
  // still brings a signal.
  for (const char* rule : kWatchedSignals)
    bus_->Call({"org.freedesktop.DBus",
                "/org/freedesktop/DBus",
                "org.freedesktop.DBus",
                "AddMatch",
                {rule}});
  Ask();
}

void TAccessibilitySwitch::Ask() {
  const unsigned question = ++question_;
  bus_->Call({kBusName, kBusPath, kProperties, "GetAll", {kStatusInterface}},
             [this, question](const TBusMessage& reply) { Answered(reply, question); });
}

// No launcher on the bus answers with an error: then nothing is on.
void TAccessibilitySwitch::Answered(const TBusMessage& reply, unsigned question) {
  // Signals can come faster than replies: with questions 1 and 2 both pending, question_ is 2 and
  // the reply to 1 is dropped.
  if (question != question_)
    return;
  const std::optional<TBusProperties> status =
      reply.Type == TBusMessageType::MethodReturn ? ReadProperties(reply) : std::nullopt;
  if (status && (IsTrue(*status, "IsEnabled") || IsTrue(*status, "ScreenReaderEnabled")))
    TurnOn();
  else
    TurnOff();
}

// A launcher that comes or goes, or a status that changes: the answer is asked again.
void TAccessibilitySwitch::SignalReceived(const TBusMessage& signal) {
  if (signal.Member == "NameOwnerChanged" || signal.Member == "PropertiesChanged")
    Ask();
}

void TAccessibilitySwitch::TurnOn() {
  if (on_)
    return;
  on_ = true;
  bus_->Call({kBusName, kBusPath, kBusName, "GetAddress", {}}, [this](const TBusMessage& reply) {
    const auto address = ReadArguments(reply);
    // The status may have changed while the address was awaited. After an off, on_ is false and
    // the reply is dropped; after off and on again two requests are pending, and serving_ keeps
    // the second reply from calling start_ twice.
    if (!on_ || serving_ || reply.Type != TBusMessageType::MethodReturn || !address ||
        address->size() != 1 || !std::holds_alternative<std::string>(address->front()))
      return;
    serving_ = true;
    start_(std::get<std::string>(address->front()));
  });
}

void TAccessibilitySwitch::TurnOff() {
  // Cleared even when not serving, so that an address reply still on its way starts nothing.
  on_ = false;
  if (!serving_)
    return;
  serving_ = false;
  stop_();
}
