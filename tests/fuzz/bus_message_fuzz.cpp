// Messages from the session bus: whatever the bytes, reading them ends, and a
// message read whole is exactly as long as its header says.
#include "platform/classlib/accessibility/bus_message.h"

#include "fuzz_check.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::optional<TBusMessage> message = ParseMessage(bytes);
  if (!message)
    return 0;
  FuzzCheck(MessageLength(bytes) == size, "a message read whole is as long as its header says");
  ReadArguments(*message);
  ReadProperties(*message);
  return 0;
}
