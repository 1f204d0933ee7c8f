#include "platform/mail/format/quoted_printable.h"

namespace {

// Room on a line before a soft break's "=" (76 with it).
constexpr size_t kLineRoom = 75;

bool IsLineBreak(std::string_view text, size_t at) {
  return at + 1 < text.size() && text[at] == '\r' && text[at + 1] == '\n';
}

// A blank at a line's end would be lost to transports that strip them.
bool Literal(std::string_view text, size_t at) {
  const char c = text[at];
  if (c == ' ' || c == '\t')
    return at + 1 < text.size() && !IsLineBreak(text, at + 1);
  return c >= '!' && c <= '~' && c != '=';
}

} // namespace

std::string QuotedPrintableBody(std::string_view text) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  size_t lineLength = 0;
  for (size_t at = 0; at < text.size(); ++at) {
    if (IsLineBreak(text, at)) {
      encoded += "\r\n";
      lineLength = 0;
      ++at;
      continue;
    }
    const auto byte = static_cast<unsigned char>(text[at]);
    const std::string piece = Literal(text, at)
                                  ? std::string(1, text[at])
                                  : std::string{'=', kHex[byte >> 4], kHex[byte & 0xF]};
    if (lineLength + piece.size() > kLineRoom) {
      encoded += "=\r\n";
      lineLength = 0;
    }
    encoded += piece;
    lineLength += piece.size();
  }
  if (lineLength > 0)
    encoded += "=\r\n";
  return encoded;
}
