/*
 * Converts a TFormObject tree to bytes and back. The writer appends to a growing buffer, while the
 * reader moves a position through the input and checks the remaining length before taking
 * anything. Both recurse object by object and must agree on field order, since the stream carries
 * no field markers beyond value tags and the empty strings that close lists.
 */
#include "platform/classlib/forms/form_stream.h"

#include <bit>
#include <cstring>

namespace {

// The tags follow the order of the alternatives in TFormValue, plus one: int64_t at index 0 is 1,
// TFormSet at index 5 is 6. Reordering the variant would change the stream.
enum TValueTag : uint8_t { vtInteger = 1, vtBoolean, vtFloat, vtString, vtIdent, vtSet };

constexpr char magic[] = "TSF1";

class TBinaryWriter {
public:
  void U8(uint8_t v) { out_.push_back(v); }
  void U32(uint32_t v) { Le(v, 4); }
  // Lowest byte first, whatever the machine's own order: 0x0102 in four bytes becomes 02 01 00 00.
  void Le(uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
      out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  void String(const std::string& s) {
    U32(static_cast<uint32_t>(s.size()));
    out_.insert(out_.end(), s.begin(), s.end());
  }
  void Value(const TFormValue& value) {
    U8(static_cast<uint8_t>(value.index() + 1));
    std::visit(
        [this](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, int64_t>)
            Le(static_cast<uint64_t>(v), 8);
          else if constexpr (std::is_same_v<T, bool>)
            U8(v ? 1 : 0);
          else if constexpr (std::is_same_v<T, double>)
            Le(std::bit_cast<uint64_t>(v), 8);
          else if constexpr (std::is_same_v<T, std::string>)
            String(v);
          else if constexpr (std::is_same_v<T, TFormIdent>)
            String(v.Name);
          else {
            U32(static_cast<uint32_t>(v.Names.size()));
            for (const std::string& name : v.Names)
              String(name);
          }
        },
        value);
  }
  // Property names and child class names must not be empty, as the reader takes an empty string
  // there for the end of the list.
  void Object(const TFormObject& object) {
    String(object.ClassName);
    String(object.Name);
    for (const auto& [name, value] : object.Properties) {
      String(name);
      Value(value);
    }
    String("");
    for (const TFormObject& child : object.Children)
      Object(child);
    String("");
  }
  std::vector<uint8_t>& Bytes() { return out_; }

private:
  std::vector<uint8_t> out_;
};

class TBinaryReader {
public:
  explicit TBinaryReader(std::span<const uint8_t> bytes) : in_(bytes) {}

  void Need(size_t count) const {
    // Comparing with what is left, rather than adding to the position, cannot overflow: at 8 of 10
    // bytes, a request for 4 fails because 4 > 2.
    if (count > in_.size() - at_)
      throw EReadError("Error reading form data: unexpected end");
  }
  uint64_t Le(int bytes) {
    Need(bytes);
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i)
      v |= static_cast<uint64_t>(in_[at_ + i]) << (8 * i);
    at_ += bytes;
    return v;
  }
  uint8_t U8() { return static_cast<uint8_t>(Le(1)); }
  uint32_t U32() { return static_cast<uint32_t>(Le(4)); }
  std::string String() {
    const uint32_t size = U32();
    Need(size);
    std::string s(reinterpret_cast<const char*>(in_.data() + at_), size);
    at_ += size;
    return s;
  }
  TFormValue Value() {
    switch (U8()) {
    case vtInteger:
      return static_cast<int64_t>(Le(8));
    case vtBoolean:
      return U8() != 0;
    case vtFloat:
      return std::bit_cast<double>(Le(8));
    case vtString:
      return String();
    case vtIdent:
      return TFormIdent{String()};
    case vtSet: {
      TFormSet set;
      const uint32_t count = U32();
      // Each string takes at least the 4 bytes of its length, so an impossible count is refused
      // before the loop; 4ull keeps the product in 64 bits.
      Need(count * 4ull);
      for (uint32_t i = 0; i < count; ++i)
        set.Names.push_back(String());
      return set;
    }
    default:
      throw EReadError("Error reading form data: unknown value");
    }
  }
  TFormObject Object(int depth) {
    // Bounds the recursion: the root is depth 0, and an object at depth 65 is refused.
    if (depth > 64)
      throw EReadError("Error reading form data: nested too deeply");
    TFormObject object;
    object.ClassName = String();
    object.Name = String();
    for (std::string name = String(); !name.empty(); name = String())
      object.Properties.emplace_back(name, Value());
    while (true) {
      // Looks ahead at the next class name. If it is not empty, the position goes back so that the
      // nested call reads it itself; if empty, it stays consumed as the end of the list.
      const size_t mark = at_;
      if (String().empty())
        break;
      at_ = mark;
      object.Children.push_back(Object(depth + 1));
    }
    return object;
  }
  bool AtEnd() const { return at_ == in_.size(); }
  void Magic() {
    Need(4);
    if (std::memcmp(in_.data(), magic, 4) != 0)
      throw EReadError("Error reading form data: not form data");
    at_ = 4;
  }

private:
  std::span<const uint8_t> in_;
  size_t at_ = 0;
};

} // namespace

std::vector<uint8_t> WriteFormBinary(const TFormObject& root) {
  TBinaryWriter writer;
  for (int i = 0; i < 4; ++i)
    writer.U8(static_cast<uint8_t>(magic[i]));
  writer.Object(root);
  // Bytes() returns a reference, so without the move the whole buffer would be copied.
  return std::move(writer.Bytes());
}

TFormObject ReadFormBinary(std::span<const uint8_t> bytes) {
  TBinaryReader reader(bytes);
  reader.Magic();
  TFormObject root = reader.Object(0);
  if (!reader.AtEnd())
    throw EReadError("Error reading form data: bytes after the form");
  return root;
}
