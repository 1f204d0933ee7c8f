// Session bus messages: the calls the switch writes read back as they were
// made, and the replies and signals it reads, well-formed or not, written here
// byte by byte as a bus would send them.
#include "platform/classlib/accessibility/bus_message.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Message bytes written by hand, in either byte order.
class Bytes {
public:
  explicit Bytes(bool bigEndian = false) : bigEndian_(bigEndian) {}
  // Pads with zeros up to the next multiple of n, so 5 bytes aligned to 4 become 8, and a size
  // already on a multiple stays. Offsets count from the start of this buffer: a part built on its
  // own must later be placed at a multiple of its largest alignment, or its padding is wrong.
  Bytes& Align(size_t n) {
    text_.resize((text_.size() + n - 1) / n * n, '\0');
    return *this;
  }
  Bytes& Byte(uint8_t value) {
    text_ += static_cast<char>(value);
    return *this;
  }
  // Aligns to 4 before writing. The value 7 becomes 07 00 00 00 in little-endian order and 00 00
  // 00 07 in big-endian order.
  Bytes& Uint32(uint32_t value) {
    Align(4);
    for (int i = 0; i < 4; ++i)
      Byte(static_cast<uint8_t>(value >> (bigEndian_ ? 24 - 8 * i : 8 * i)));
    return *this;
  }
  // The length written leaves out the closing NUL.
  Bytes& String(const std::string& text) {
    Uint32(static_cast<uint32_t>(text.size()));
    text_ += text;
    return Byte(0);
  }
  // Unlike String, the length is a single byte, so nothing is aligned.
  Bytes& Signature(const std::string& text) {
    Byte(static_cast<uint8_t>(text.size()));
    text_ += text;
    return Byte(0);
  }
  Bytes& Raw(const std::string& text) {
    text_ += text;
    return *this;
  }
  size_t Size() const { return text_.size(); }
  const std::string& Text() const { return text_; }
  bool BigEndian() const { return bigEndian_; }

private:
  bool bigEndian_;
  std::string text_;
};

// A reply (to serial 1) with the body given, in the body's byte order.
std::string Reply(const std::string& signature, const Bytes& body,
                  TBusMessageType type = TBusMessageType::MethodReturn) {
  // Each header field is a code, a signature and a value, and starts on a multiple of 8. The
  // fields are built from offset 0 and pasted at offset 16 of the message, so their padding still
  // holds.
  Bytes fields(body.BigEndian());
  fields.Byte(5).Signature("u").Uint32(1);
  if (!signature.empty())
    fields.Align(8).Byte(8).Signature("g").Signature(signature);
  Bytes message(body.BigEndian());
  message.Byte(body.BigEndian() ? 'B' : 'l').Byte(static_cast<uint8_t>(type)).Byte(0).Byte(1);
  message.Uint32(static_cast<uint32_t>(body.Size())).Uint32(7);
  // The length is taken before the padding that brings the body to a multiple of 8. With the
  // signature a{sv} the fields take 19 bytes and end at offset 35, and the body starts at 40.
  message.Uint32(static_cast<uint32_t>(fields.Size())).Raw(fields.Text()).Align(8);
  return message.Raw(body.Text()).Text();
}

// The status a launcher answers, with values of other types beside it and variants in variants.
Bytes StatusBody(bool bigEndian) {
  Bytes body(bigEndian);
  Bytes entries(bigEndian);
  entries.Align(8).String("IsEnabled").Signature("b").Uint32(1);
  // The entry's value is a variant holding a variant holding a variant with the string; the reader
  // is expected to unwrap them all and give "deep".
  entries.Align(8).String("Nested").Signature("v").Signature("v").Signature("s").String("deep");
  entries.Align(8).String("Count").Signature("u").Uint32(7);
  // The array's length counts its inner padding: "ab" takes 4 + 2 + 1 = 7 bytes, one zero aligns
  // the next string, and "c" takes 6, which makes 14.
  entries.Align(8).String("Names").Signature("as").Uint32(14).String("ab").String("c");
  // The 64-bit member is written as two 32-bit halves, so its value differs between the byte
  // orders; the test does not compare it, only that the reader gets past it.
  entries.Align(8).String("Pair").Signature("(yx)").Align(8).Byte(1).Align(8).Uint32(2).Uint32(0);
  entries.Align(8).String("ScreenReaderEnabled").Signature("b").Uint32(0);
  // The entries were written from offset 0; after the array's length they start at 8.
  return body.Uint32(static_cast<uint32_t>(entries.Size())).Align(8).Raw(entries.Text());
}

TEST(BusMessage, CallsReadBackAsTheyWereMade) {
  const TBusCall calls[] = {
      {"org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "Hello", {}},
      {"org.a11y.Bus",
       "/org/a11y/bus",
       "org.freedesktop.DBus.Properties",
       "GetAll",
       {"org.a11y.Status"}},
      {"org.freedesktop.DBus",
       "/org/freedesktop/DBus",
       "org.freedesktop.DBus",
       "AddMatch",
       {"type='signal'", "", "an argument of some length, past the next alignment"},
       kNoAutoStart | kNoReplyExpected},
      {"org.a11y.Bus", "/", "", "GetAddress", {}},
  };
  uint32_t serial = 0;
  for (const TBusCall& call : calls) {
    // Counting up before use makes the first serial 1, since a message with serial 0 is refused by
    // ParseMessage.
    const std::string bytes = MarshalCall(call, ++serial);
    ASSERT_EQ(MessageLength(bytes), bytes.size()) << call.Member;
    const std::optional<TBusMessage> message = ParseMessage(bytes);
    ASSERT_TRUE(message) << call.Member;
    EXPECT_EQ(message->Type, TBusMessageType::MethodCall);
    EXPECT_EQ(message->Flags, call.Flags);
    EXPECT_EQ(message->Serial, serial);
    EXPECT_EQ(message->Path, call.Path);
    EXPECT_EQ(message->Interface, call.Interface);
    EXPECT_EQ(message->Member, call.Member);
    const std::optional<std::vector<TBusValue>> arguments = ReadArguments(*message);
    ASSERT_TRUE(arguments) << call.Member;
    EXPECT_EQ(*arguments, std::vector<TBusValue>(call.Arguments.begin(), call.Arguments.end()));
  }
}

TEST(BusMessage, PropertiesReadInEitherByteOrderWithNestedVariantsAndOtherTypes) {
  for (bool bigEndian : {false, true}) {
    const std::optional<TBusMessage> reply = ParseMessage(Reply("a{sv}", StatusBody(bigEndian)));
    ASSERT_TRUE(reply) << bigEndian;
    EXPECT_EQ(reply->ReplySerial, 1u);
    const std::optional<TBusProperties> properties = ReadProperties(*reply);
    ASSERT_TRUE(properties) << bigEndian;
    // Names and Pair have types the reader does not keep: their entries stay in the result with an
    // empty value, and the entries after them must still be read correctly.
    const TBusProperties expected = {{"IsEnabled", true}, {"Nested", std::string("deep")},
                                     {"Count", 7u},       {"Names", {}},
                                     {"Pair", {}},        {"ScreenReaderEnabled", false}};
    EXPECT_EQ(*properties, expected) << bigEndian;
  }
}

TEST(BusMessage, AnErrorAndASignalReadWithTheirNames) {
  Bytes fields;
  fields.Byte(1).Signature("o").String("/org/a11y/bus");
  fields.Align(8).Byte(2).Signature("s").String("org.freedesktop.DBus.Properties");
  fields.Align(8).Byte(3).Signature("s").String("PropertiesChanged");
  fields.Align(8).Byte(7).Signature("s").String(":1.4");
  fields.Align(8).Byte(8).Signature("g").Signature("s");
  Bytes body;
  body.String("org.a11y.Status");
  Bytes signal;
  // The fixed start of the header is the byte order, the type (4 is a signal), the flags and the
  // protocol version, then the body's length and the serial.
  signal.Raw("l").Byte(4).Byte(0).Byte(1).Uint32(static_cast<uint32_t>(body.Size())).Uint32(3);
  signal.Uint32(static_cast<uint32_t>(fields.Size())).Raw(fields.Text()).Align(8);
  const std::optional<TBusMessage> parsed = ParseMessage(signal.Raw(body.Text()).Text());
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->Type, TBusMessageType::Signal);
  EXPECT_EQ(parsed->Path, "/org/a11y/bus");
  EXPECT_EQ(parsed->Member, "PropertiesChanged");
  EXPECT_EQ(parsed->Sender, ":1.4");
  EXPECT_EQ(ReadArguments(*parsed), std::vector<TBusValue>{std::string("org.a11y.Status")});

  Bytes text;
  text.String("The name org.a11y.Bus was not provided by any .service files");
  const std::optional<TBusMessage> error = ParseMessage(Reply("s", text, TBusMessageType::Error));
  ASSERT_TRUE(error);
  EXPECT_EQ(error->Type, TBusMessageType::Error);
  // An error's body is a single string here, not a dictionary, so no properties come out of it.
  EXPECT_FALSE(ReadProperties(*error));
}

TEST(BusMessage, BadInputIsRejected) {
  const std::string good = Reply("a{sv}", StatusBody(false));
  // Every shorter piece of a good message is no message.
  for (size_t length = 0; length < good.size(); ++length) {
    const std::string piece = good.substr(0, length);
    EXPECT_FALSE(ParseMessage(piece)) << length;
    // MessageLength answers 0 while the 16 bytes that hold both lengths are incomplete. From then
    // on it gives the whole message's size, even though the rest has yet to arrive.
    EXPECT_EQ(MessageLength(piece), length < 16 ? std::optional<size_t>(0) : good.size());
  }

  Bytes nested;
  for (int level = 0; level < 100; ++level)
    nested.Signature("v");
  // The faults lie in the bodies, under headers that are well-formed. The boolean's array really
  // is 24 bytes long: 14 for the name, 3 for the signature, 3 of padding and 4 for the value, so
  // only the 2 is at fault.
  const struct {
    const char* fault;
    std::string signature;
    Bytes body;
  } bodies[] = {
      {"a boolean of 2", "a{sv}",
       Bytes().Uint32(24).Align(8).String("IsEnabled").Signature("b").Uint32(2)},
      {"a string without its NUL", "s", Bytes().Uint32(3).Raw("abcd")},
      {"an array longer than the body", "a{sv}", Bytes().Uint32(4000).Align(8)},
      {"variants nested past any need", "v", nested},
      {"an unknown type", "a{sv}",
       Bytes().Uint32(12).Align(8).String("X").Signature("z").Uint32(0)},
      {"a signature that ends early", "a{sv}",
       Bytes().Uint32(12).Align(8).String("X").Signature("(").Uint32(0)},
      {"bytes left over", "s", Bytes().String("a").Uint32(1)},
  };
  for (const auto& [fault, signature, body] : bodies) {
    const std::optional<TBusMessage> message = ParseMessage(Reply(signature, body));
    // ParseMessage must accept these, because a body's contents are judged only when its values
    // are read.
    ASSERT_TRUE(message) << fault;
    EXPECT_FALSE(ReadArguments(*message)) << fault;
    EXPECT_FALSE(ReadProperties(*message)) << fault;
  }

  // The first byte gives the byte order, without which no length can be read. The answer is then
  // nothing, unlike the 0 that asks for more bytes.
  std::string notAnEndianness = good;
  notAnEndianness[0] = 'x';
  EXPECT_EQ(MessageLength(notAnEndianness), std::nullopt);
  std::string huge = good;
  // Bytes 4 to 7 hold the body's length in little-endian order, so byte 7 is its highest.
  huge[7] = '\x7f'; // a body of some 2 GB
  EXPECT_EQ(MessageLength(huge), std::nullopt);
  std::string noSerial = good;
  // Bytes 8 to 11 hold the serial.
  noSerial.replace(8, 4, std::string(4, '\0'));
  EXPECT_FALSE(ParseMessage(noSerial));
  std::string unknownType = good;
  unknownType[1] = 9;
  EXPECT_FALSE(ParseMessage(unknownType));
}

} // namespace
