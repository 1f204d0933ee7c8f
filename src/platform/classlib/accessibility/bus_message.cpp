/*
 * Writes D-Bus method calls and reads the messages that come back. MarshalCall lays out a
 * little-endian call. For input, MessageLength tells from the first 16 bytes how long a message
 * is, ParseMessage takes exactly that many bytes, and ReadArguments or ReadProperties then decodes
 * the body in the byte order noted in the message. Reading goes through TReader, whose failure
 * mark stays set once raised, so the functions can read on and test it at the end.
 */
#include "platform/classlib/accessibility/bus_message.h"

namespace {

// The numbers go out on the wire, and ParseMessage also uses them as indexes into its table of
// texts, so neither may be renumbered alone.
enum THeaderField : uint8_t {
  kPathField = 1,
  kInterfaceField = 2,
  kMemberField = 3,
  kErrorNameField = 4,
  kReplySerialField = 5,
  kDestinationField = 6,
  kSenderField = 7,
  kSignatureField = 8,
};

// Far above any answer the switch asks for; a longer message ends the connection.
constexpr size_t kLongestMessage = 1 << 20;
// Variants may nest; a message cannot make the reading recurse deeper than this.
constexpr int kDeepestNesting = 32;
// Byte order, type, flags and version take a byte each; body length, serial and the length of the
// header fields take four each.
constexpr size_t kFixedHeaderBytes = 16;

// Gives the next multiple of the alignment, or the offset itself when it is one already: 13 to 8
// gives 16, and 16 stays 16.
size_t RoundUp(size_t offset, size_t alignment) {
  return (offset + alignment - 1) / alignment * alignment;
}

// For the fixed-size types this is their size as well, which TReader::Value uses to skip those it
// does not keep.
size_t AlignmentOf(char type) {
  switch (type) {
  case 'n':
  case 'q':
    return 2;
  case 'b':
  case 'i':
  case 'u':
  case 'h':
  case 's':
  case 'o':
  case 'a':
    return 4;
  case 'x':
  case 't':
  case 'd':
  case '(':
  case '{':
    return 8;
  default:
    return 1;
  }
}

// Where the complete type that starts at `at` of the signature ends; npos when
// it is not one.
size_t CompleteTypeEnd(std::string_view signature, size_t at, int depth = 0) {
  if (depth > kDeepestNesting || at >= signature.size())
    return std::string_view::npos;
  switch (signature[at]) {
  case 'a':
    return CompleteTypeEnd(signature, at + 1, depth + 1);
  case '(': {
    if (++at < signature.size() && signature[at] == ')')
      return std::string_view::npos;
    while (at < signature.size() && signature[at] != ')')
      at = CompleteTypeEnd(signature, at, depth + 1);
    return at < signature.size() ? at + 1 : std::string_view::npos;
  }
  case '{': {
    at = CompleteTypeEnd(signature, at + 1, depth + 1);
    at = CompleteTypeEnd(signature, at, depth + 1);
    return at < signature.size() && signature[at] == '}' ? at + 1 : std::string_view::npos;
  }
  default:
    return std::string_view("ybnqiuxtdhsogv").find(signature[at]) != std::string_view::npos
               ? at + 1
               : std::string_view::npos;
  }
}

class TWriter {
public:
  // Alignment counts from the start of this writer's own bytes, so a body written apart from its
  // header is aligned only if it is put at a multiple of 8.
  void Align(size_t alignment) { bytes_.resize(RoundUp(bytes_.size(), alignment), '\0'); }
  void Byte(uint8_t value) { bytes_ += static_cast<char>(value); }
  void Uint32(uint32_t value) {
    Align(4);
    for (int shift = 0; shift < 32; shift += 8)
      Byte(static_cast<uint8_t>(value >> shift));
  }
  void String(std::string_view text) {
    Uint32(static_cast<uint32_t>(text.size()));
    bytes_.append(text);
    Byte(0);
  }
  void Signature(std::string_view text) {
    Byte(static_cast<uint8_t>(text.size()));
    bytes_.append(text);
    Byte(0);
  }
  // A header field holding a string (s), an object path (o) or a signature (g).
  void Field(THeaderField code, char type, std::string_view value) {
    Align(8);
    Byte(code);
    Signature(std::string_view(&type, 1));
    if (type == 'g')
      Signature(value);
    else
      String(value);
  }
  // Overwrites four bytes that must have been written already; it neither aligns nor grows the
  // buffer.
  void PatchUint32(size_t offset, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
      bytes_[offset++] = static_cast<char>(value >> shift);
  }
  std::string& Bytes() { return bytes_; }

private:
  std::string bytes_;
};

// Reads from bytes whose offset 0 is 8-aligned; any fault marks the reader
// failed, and what it reads after that is worthless.
class TReader {
public:
  TReader(std::string_view bytes, bool bigEndian) : bytes_(bytes), bigEndian_(bigEndian) {}

  bool Failed() const { return failed_; }
  size_t Offset() const { return offset_; }
  void Fail() { failed_ = true; }

  void Align(size_t alignment) { Skip(RoundUp(offset_, alignment) - offset_); }
  void Skip(size_t count) {
    // offset_ never passes the size, so the subtraction cannot wrap, and a huge count is caught
    // where offset_ + count might overflow.
    if (count > bytes_.size() - offset_)
      failed_ = true;
    else
      offset_ += count;
  }
  uint8_t Byte() {
    if (offset_ >= bytes_.size()) {
      failed_ = true;
      return 0;
    }
    return static_cast<uint8_t>(bytes_[offset_++]);
  }
  uint32_t Uint32() {
    Align(4);
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      const uint32_t byte = Byte();
      value |= bigEndian_ ? byte << (24 - 8 * i) : byte << (8 * i);
    }
    return value;
  }
  std::string String() { return Text(Uint32()); }
  std::string Signature() { return Text(Byte()); }

  // One value of the complete type at `at` of the signature; `at` moves past it.
  TBusValue Value(std::string_view signature, size_t& at, int depth = 0) {
    const size_t end = CompleteTypeEnd(signature, at);
    if (end == std::string_view::npos || depth > kDeepestNesting) {
      failed_ = true;
      return {};
    }
    const char type = signature[at];
    Align(AlignmentOf(type));
    TBusValue value;
    switch (type) {
    case 'b': {
      const uint32_t truth = Uint32();
      failed_ = failed_ || truth > 1;
      value = truth == 1;
      break;
    }
    case 'u':
      value = Uint32();
      break;
    case 's':
    case 'o':
      value = String();
      break;
    case 'g':
      value = Signature();
      break;
    case 'v': {
      const std::string inner = Signature();
      size_t innerAt = 0;
      value = Value(inner, innerAt, depth + 1);
      // A variant's signature must be exactly one complete type; "ss" would leave innerAt at 1 of
      // 2 and fails.
      failed_ = failed_ || innerAt != inner.size();
      break;
    }
    case 'a':
      Elements(signature, at + 1, depth);
      break;
    case '(':
    case '{':
      // Members run from after the opening bracket to before the closing one: 1 and 2 for "(su)",
      // whose end is 4. The test of failed_ also ends the loop, since a failed Value may leave
      // `member` where it was.
      for (size_t member = at + 1; !failed_ && member < end - 1;)
        Value(signature, member, depth + 1);
      break;
    default:
      Skip(AlignmentOf(type));
    }
    at = end;
    return value;
  }

private:
  // An array's elements, read and dropped: only their bounds are checked.
  void Elements(std::string_view signature, size_t elementAt, int depth) {
    const uint32_t length = Uint32();
    // The length does not count the padding before the first element, so the alignment must come
    // before the end is worked out, even for an empty array.
    Align(AlignmentOf(signature[elementAt]));
    if (failed_ || length > bytes_.size() - offset_) {
      failed_ = true;
      return;
    }
    const size_t end = offset_ + length;
    while (!failed_ && offset_ < end) {
      size_t at = elementAt;
      Value(signature, at, depth + 1);
    }
    failed_ = failed_ || offset_ != end;
  }

  // `length` bytes and the NUL after them.
  std::string Text(size_t length) {
    // The length must be smaller than what is left, not equal to it, to leave room for the NUL.
    if (failed_ || length >= bytes_.size() - offset_ || bytes_[offset_ + length] != '\0') {
      failed_ = true;
      return {};
    }
    std::string text(bytes_.substr(offset_, length));
    offset_ += length + 1;
    return text;
  }

  std::string_view bytes_;
  bool bigEndian_;
  size_t offset_ = 0;
  bool failed_ = false;
};

// The bytes must not be empty; both callers have checked for a whole fixed header before they ask.
bool BigEndian(std::string_view bytes) {
  return bytes[0] == 'B';
}

} // namespace

std::string MarshalCall(const TBusCall& call, uint32_t serial) {
  TWriter body;
  for (const std::string& argument : call.Arguments)
    body.String(argument);
  TWriter message;
  for (uint8_t byte : {uint8_t('l'), uint8_t(TBusMessageType::MethodCall), call.Flags, uint8_t(1)})
    message.Byte(byte);
  message.Uint32(static_cast<uint32_t>(body.Bytes().size()));
  message.Uint32(serial);
  // Holds the place of the fields' length, known only once the fields are written; it ends where
  // fieldsStart begins, hence the patch at fieldsStart - 4.
  message.Uint32(0);
  const size_t fieldsStart = message.Bytes().size();
  message.Field(kPathField, 'o', call.Path);
  if (!call.Interface.empty())
    message.Field(kInterfaceField, 's', call.Interface);
  message.Field(kMemberField, 's', call.Member);
  message.Field(kDestinationField, 's', call.Destination);
  if (!call.Arguments.empty())
    message.Field(kSignatureField, 'g', std::string(call.Arguments.size(), 's'));
  // Patched before the padding is added, because the length must not include it. The padding then
  // puts the body at a multiple of 8, as its own writer assumed.
  message.PatchUint32(fieldsStart - 4, static_cast<uint32_t>(message.Bytes().size() - fieldsStart));
  message.Align(8);
  return message.Bytes() + body.Bytes();
}

// 0 asks for more bytes, since the fixed header is not complete yet; nothing means that the bytes
// cannot be a message to accept. Fields of 61 bytes and a body of 10 give 16 + 64 + 10 = 90.
std::optional<size_t> MessageLength(std::string_view bytes) {
  if (bytes.size() < kFixedHeaderBytes)
    return 0;
  if (bytes[0] != 'l' && bytes[0] != 'B')
    return std::nullopt;
  TReader reader(bytes.substr(0, kFixedHeaderBytes), BigEndian(bytes));
  reader.Skip(4);
  const size_t bodyLength = reader.Uint32();
  reader.Skip(4);
  const size_t fieldsLength = reader.Uint32();
  // Each length is checked before the sum, so that adding them cannot overflow.
  if (bodyLength > kLongestMessage || fieldsLength > kLongestMessage)
    return std::nullopt;
  const size_t length = kFixedHeaderBytes + RoundUp(fieldsLength, 8) + bodyLength;
  if (length > kLongestMessage)
    return std::nullopt;
  return length;
}

std::optional<TBusMessage> ParseMessage(std::string_view bytes) {
  const std::optional<size_t> length = MessageLength(bytes);
  // The last test matters for empty input, where MessageLength gives 0 and so equals the size.
  if (!length || *length != bytes.size() || bytes.size() < kFixedHeaderBytes)
    return std::nullopt;
  TBusMessage message;
  message.BigEndian = BigEndian(bytes);
  TReader reader(bytes, message.BigEndian);
  reader.Skip(1);
  const uint8_t type = reader.Byte();
  message.Flags = reader.Byte();
  const uint8_t version = reader.Byte();
  if (type < 1 || type > 4 || version != 1)
    return std::nullopt;
  message.Type = static_cast<TBusMessageType>(type);
  reader.Skip(4);
  message.Serial = reader.Uint32();
  const size_t fieldsEnd = kFixedHeaderBytes + reader.Uint32();
  while (!reader.Failed() && reader.Offset() < fieldsEnd) {
    reader.Align(8);
    const uint8_t code = reader.Byte();
    size_t at = 0;
    const TBusValue value = reader.Value("v", at);
    const std::string* text = std::get_if<std::string>(&value);
    const uint32_t* number = std::get_if<uint32_t>(&value);
    // Indexed by field code. The reply serial has no text here because it is a number, and the
    // destination is not kept. Codes without a place are read past, while a known field with a
    // value of the wrong type fails the message.
    std::string* const texts[] = {nullptr,         &message.Path,      &message.Interface,
                                  &message.Member, &message.ErrorName, nullptr,
                                  nullptr,         &message.Sender,    &message.Signature};
    if (code == kReplySerialField && number)
      message.ReplySerial = *number;
    else if (code < std::size(texts) && texts[code] && text)
      *texts[code] = *text;
    else if (code == kReplySerialField || (code < std::size(texts) && texts[code]))
      reader.Fail();
  }
  // The last field must end exactly where the header said; one that runs over would have eaten
  // into the padding or the body.
  if (reader.Offset() != fieldsEnd)
    reader.Fail();
  reader.Align(8);
  if (reader.Failed() || message.Serial == 0)
    return std::nullopt;
  message.Body = std::string(bytes.substr(reader.Offset()));
  return message;
}

std::optional<std::vector<TBusValue>> ReadArguments(const TBusMessage& message) {
  TReader reader(message.Body, message.BigEndian);
  std::vector<TBusValue> values;
  for (size_t at = 0; !reader.Failed() && at < message.Signature.size();)
    values.push_back(reader.Value(message.Signature, at));
  // The signature must account for the whole body, so leftover bytes are refused. An empty
  // signature with an empty body gives an empty list.
  if (reader.Failed() || reader.Offset() != message.Body.size())
    return std::nullopt;
  return values;
}

std::optional<TBusProperties> ReadProperties(const TBusMessage& message) {
  // Searching backwards from 0 tests only the start of the signature. Arguments after the
  // dictionary are allowed and left unread, so the end is checked against the dictionary's, not
  // the body's.
  if (message.Signature.rfind("a{sv}", 0) != 0)
    return std::nullopt;
  TReader reader(message.Body, message.BigEndian);
  const uint32_t length = reader.Uint32();
  reader.Align(8);
  const size_t end = reader.Offset() + length;
  TBusProperties properties;
  while (!reader.Failed() && reader.Offset() < end) {
    reader.Align(8);
    std::string name = reader.String();
    size_t at = 0;
    // If a name comes twice, the later value replaces the earlier one.
    properties[std::move(name)] = reader.Value("v", at);
  }
  if (reader.Failed() || reader.Offset() != end)
    return std::nullopt;
  return properties;
}
