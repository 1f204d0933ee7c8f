/*
 * Builds the URI by encoding each text byte by byte, independently of its neighbours. The encoded
 * sizes of pieces therefore add up to that of the whole, which ReceiptPointer relies on when it
 * counts line by line.
 */
#include "platform/mail/format/mailto_uri.h"

namespace {

// ASCII alone, whatever the locale.
bool IsUnreserved(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

std::string PercentEncoded(std::string_view text) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(text.size() * 3);
  for (const char c : text) {
    if (IsUnreserved(c)) {
      encoded += c;
      continue;
    }
    // char may be signed, and a negative value would give a wrong index after the shift. Byte 0xE9
    // becomes %E9.
    const auto byte = static_cast<unsigned char>(c);
    encoded += '%';
    encoded += kHex[byte >> 4];
    encoded += kHex[byte & 0xF];
  }
  return encoded;
}

} // namespace

// Must count exactly what PercentEncoded writes, hence the shared IsUnreserved test.
size_t PercentEncodedSize(std::string_view text) {
  size_t size = 0;
  for (const char c : text)
    size += IsUnreserved(c) ? 1 : 3;
  return size;
}

std::string MailtoUri(const MailFields& fields) {
  std::string uri = "mailto:" + PercentEncoded(fields.to);
  const std::pair<const char*, const std::string*> headers[] = {{"subject", &fields.subject},
                                                                {"body", &fields.body}};
  // Turns to "&" only once a header is written: an empty subject with the body "a b" gives
  // ?body=a%20b.
  char joiner = '?';
  for (const auto& [name, value] : headers) {
    if (value->empty())
      continue;
    uri += joiner + std::string(name) + "=" + PercentEncoded(*value);
    joiner = '&';
  }
  return uri;
}
