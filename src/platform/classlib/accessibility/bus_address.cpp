#include "platform/classlib/accessibility/bus_address.h"

#include <sys/un.h>

#include <algorithm>

namespace {

// A value with its %XX escapes decoded; nothing when an escape is malformed.
std::optional<std::string> Unescaped(std::string_view value) {
  std::string text;
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '%') {
      text += value[i];
      continue;
    }
    if (i + 2 >= value.size())
      return std::nullopt;
    const std::string digits(value.substr(i + 1, 2));
    if (digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
      return std::nullopt;
    text += static_cast<char>(std::stoi(digits, nullptr, 16));
    i += 2;
  }
  return text;
}

// One entry, "unix:key=value,...": its socket when it names one by path or abstract name.
std::optional<TBusSocketAddress> EntrySocket(std::string_view entry) {
  constexpr std::string_view kTransport = "unix:";
  if (entry.substr(0, kTransport.size()) != kTransport)
    return std::nullopt;
  entry.remove_prefix(kTransport.size());
  while (!entry.empty()) {
    const std::string_view pair = entry.substr(0, entry.find(','));
    entry.remove_prefix(std::min(entry.size(), pair.size() + 1));
    const size_t equals = pair.find('=');
    const std::string_view key = pair.substr(0, equals);
    if (equals == std::string_view::npos || (key != "path" && key != "abstract"))
      continue;
    const std::optional<std::string> name = Unescaped(pair.substr(equals + 1));
    // An abstract name takes the path's first byte (a NUL) for itself.
    const size_t room = sizeof(sockaddr_un::sun_path) - 1;
    if (!name || name->empty() || name->size() > room)
      return std::nullopt;
    return TBusSocketAddress{*name, key == "abstract"};
  }
  return std::nullopt;
}

} // namespace

std::optional<TBusSocketAddress> BusSocketAddress(std::string_view address) {
  while (!address.empty()) {
    const std::string_view entry = address.substr(0, address.find(';'));
    address.remove_prefix(std::min(address.size(), entry.size() + 1));
    if (std::optional<TBusSocketAddress> socket = EntrySocket(entry))
      return socket;
  }
  return std::nullopt;
}
