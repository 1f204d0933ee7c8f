/*
 * Turns memo bytes into the bus's text and converts offsets between the two. One routine decides,
 * character by character, how many bytes are taken and what stands for them. The rendering and
 * both offset conversions step through it, so they agree on the count.
 */
#include "platform/classlib/accessibility/bus_text.h"

#include "platform/classlib/controls/memo_text.h"
#include "platform/core/unicode.h"

#include <cstdint>

namespace {

// The bytes of the character at `at`, and how it is rendered.
size_t RenderOne(std::string_view bytes, size_t at, std::string* out) {
  const auto c = static_cast<uint8_t>(bytes[at]);
  if (c == '\r' || c == '\n' || c == '\t' || (c >= 0x20 && c < 0x7F)) {
    if (out)
      *out += static_cast<char>(c);
    return 1;
  }
  if (c < 0x20 || c == 0x7F) {
    if (out)
      AppendUtf8(*out, c == 0x7F ? 0x2421 : 0x2400 + c);
    return 1;
  }
  // Zero means no well-formed sequence starts here; then one byte alone is replaced and the next
  // is tried afresh.
  if (const size_t length = Utf8SequenceLength(bytes, at)) {
    if (out)
      out->append(bytes.substr(at, length));
    return length;
  }
  if (out)
    AppendUtf8(*out, 0xFFFD);
  return 1;
}

} // namespace

std::string BusText(std::string_view bytes) {
  std::string out;
  for (size_t at = 0; at < bytes.size();)
    at += RenderOne(bytes, at, &out);
  return out;
}

// An offset inside a character counts that character: in "é", two bytes, byte offset 1 gives 1.
size_t BusOffset(std::string_view bytes, size_t byteOffset) {
  size_t chars = 0;
  for (size_t at = 0; at < bytes.size() && at < byteOffset; ++chars)
    at += RenderOne(bytes, at, nullptr);
  return chars;
}

size_t ByteOffset(std::string_view bytes, size_t busOffset) {
  size_t at = 0;
  for (size_t chars = 0; at < bytes.size() && chars < busOffset; ++chars)
    at += RenderOne(bytes, at, nullptr);
  return at;
}
