/*
 * Turns a tree of form objects into bytes or indented text, and back. The binary writer and reader
 * mirror each other field by field, so a change to one needs the same change in the other. The
 * text side pairs a recursive descent parser with free functions that append to one string. Both
 * readers keep a position, at_, which their methods move forward, so the order of calls is itself
 * the format. Broken structure is thrown as EReadError, with a line number when the input is text.
 */
#include "platform/classlib/form_stream.h"

#include "platform/classlib/memo_text.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>
#include <cstring>

namespace {

// The writer doesn't use these names: it stores the variant's index plus one. They must therefore
// stay in the order of TFormValue's alternatives, and reordering either side would change the
// meaning of forms already stored.
enum TValueTag : uint8_t { vtInteger = 1, vtBoolean, vtFloat, vtString, vtIdent, vtSet };

constexpr char magic[] = "TSF1";

class TBinaryWriter {
public:
  void U8(uint8_t v) { out_.push_back(v); }
  void U32(uint32_t v) { Le(v, 4); }
  // Lowest byte first, whatever the host's byte order: 0x0102 in four bytes is 02 01 00 00.
  void Le(uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
      out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  // The length counts bytes, not characters, and no terminator follows, so a string may hold zero
  // bytes.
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
  // An empty string closes the property list and another closes the child list, so property names
  // and the class names of children must not be empty. An object of class A named b, without
  // properties or children, takes 18 bytes: 5 for each name and 4 for each of the two closing
  // lengths.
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

  // Compares with what is left instead of adding to at_, so a huge count cannot wrap round. The
  // subtraction holds because at_ moves forward only over bytes already checked here.
  void Need(size_t count) const {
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
      // Each name takes at least the four bytes of its length, so a count the rest of the data
      // cannot hold is refused before the loop. The ull keeps the product from wrapping at 32
      // bits.
      Need(count * 4ull);
      for (uint32_t i = 0; i < count; ++i)
        set.Names.push_back(String());
      return set;
    }
    default:
      throw EReadError("Error reading form data: unknown value");
    }
  }
  // The root is depth 0, so 65 levels are accepted and the next one throws. This bounds the
  // recursion, which the data would otherwise control.
  TFormObject Object(int depth) {
    if (depth > 64)
      throw EReadError("Error reading form data: nested too deeply");
    TFormObject object;
    object.ClassName = String();
    object.Name = String();
    for (std::string name = String(); !name.empty(); name = String())
      object.Properties.emplace_back(name, Value());
    while (true) {
      // The next string is either the empty end mark or the class name of a child. It is read to
      // find out, and for a child the position goes back so that Object reads the name itself.
      const size_t mark = at_;
      if (String().empty())
        break;
      at_ = mark;
      object.Children.push_back(Object(depth + 1));
    }
    return object;
  }
  bool AtEnd() const { return at_ == in_.size(); }
  // Compares from the start of the data and sets the position outright, so it has to come before
  // any other read.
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

// Holds a reference to the text, which must outlive the parser. Root is the only way in and is
// meant for one use, since at_ is not reset.
class TTextParser {
public:
  explicit TTextParser(const std::string& text) : text_(text) {}

  TFormObject Root() {
    TFormObject root = Object();
    SkipSpace();
    if (at_ != text_.size())
      Fail("text after the last end");
    return root;
  }

private:
  [[noreturn]] void Fail(const std::string& what) const {
    // The line is counted only on failure, from the newlines before at_, so it names where reading
    // stopped, which can be after the offending word.
    int line = 1;
    for (size_t i = 0; i < at_ && i < text_.size(); ++i)
      line += text_[i] == '\n';
    throw EReadError("Form text line " + std::to_string(line) + ": " + what);
  }
  void SkipSpace() {
    while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_])))
      ++at_;
  }
  bool Peek(char c) {
    SkipSpace();
    return at_ < text_.size() && text_[at_] == c;
  }
  void Expect(char c) {
    if (!Peek(c))
      Fail(std::string("'") + c + "' expected");
    ++at_;
  }
  static bool IdentChar(char c) {
    // The dot lets a dotted name such as Font.Size be one property name. The cast matters because
    // isalnum is undefined for negative char values.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
  }
  std::string Ident() {
    SkipSpace();
    const size_t start = at_;
    while (at_ < text_.size() && IdentChar(text_[at_]))
      ++at_;
    if (start == at_)
      Fail("name expected");
    return text_.substr(start, at_ - start);
  }
  TFormObject Object() {
    if (Ident() != "object")
      Fail("'object' expected");
    TFormObject object;
    object.Name = Ident();
    Expect(':');
    object.ClassName = Ident();
    while (true) {
      // Saved before the word is read, because a nested object's own call expects to meet the word
      // "object" again.
      const size_t mark = at_;
      const std::string word = Ident();
      if (word == "end")
        return object;
      if (word == "object") {
        at_ = mark;
        object.Children.push_back(Object());
        continue;
      }
      Expect('=');
      object.Properties.emplace_back(word, Value());
    }
  }
  TFormValue Value() {
    SkipSpace();
    if (at_ >= text_.size())
      Fail("value expected");
    // The first character settles the kind of value. Digits must be tested before Ident, which
    // would accept them as a name.
    const char c = text_[at_];
    if (c == '\'' || c == '#')
      return String();
    if (c == '[')
      return Set();
    if (c == '-' || c == '+' || std::isdigit(static_cast<unsigned char>(c)))
      return Number();
    const std::string word = Ident();
    if (word == "True" || word == "False")
      return word == "True";
    return TFormIdent{word};
  }
  // Joins quoted pieces and # codes until something else follows, skipping white space and line
  // breaks between them. 'It''s'#33 gives It's!, while 'a' 'b' with a gap gives ab.
  std::string String() {
    std::string s;
    while (true) {
      SkipSpace();
      if (at_ < text_.size() && text_[at_] == '\'') {
        for (++at_;; ++at_) {
          if (at_ >= text_.size())
            Fail("unterminated string");
          if (text_[at_] == '\'') {
            if (at_ + 1 < text_.size() && text_[at_ + 1] == '\'')
              s += '\'', ++at_;
            else
              break;
          } else {
            s += text_[at_];
          }
        }
        ++at_;
      } else if (at_ < text_.size() && text_[at_] == '#') {
        ++at_;
        int code = 0;
        const auto [end, error] =
            std::from_chars(text_.data() + at_, text_.data() + text_.size(), code);
        if (error != std::errc() || code < 0 || code > 255)
          Fail("byte code expected");
        at_ = end - text_.data();
        s += static_cast<char>(code);
      } else {
        return s;
      }
    }
  }
  TFormSet Set() {
    Expect('[');
    TFormSet set;
    if (Peek(']')) {
      ++at_;
      return set;
    }
    while (true) {
      set.Names.push_back(Ident());
      if (Peek(']')) {
        ++at_;
        return set;
      }
      Expect(',');
    }
  }
  TFormValue Number() {
    const size_t start = at_;
    // Takes the first character, a sign or digit, unseen, then the whole run of letters, digits,
    // dots and signs. 12abc thus fails as one word instead of leaving abc to be read as a property
    // name.
    ++at_;
    while (at_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[at_])) ||
                                  text_[at_] == '.' || text_[at_] == '-' || text_[at_] == '+'))
      ++at_;
    const std::string word = text_.substr(start, at_ - start);
    // std::from_chars takes a leading minus but not a plus, so the plus is stepped over.
    const char* first = word.data() + (word[0] == '+' ? 1 : 0);
    const char* last = word.data() + word.size();
    // A dot or exponent makes the value a double: 2 is an integer, 2.0 and 2e3 are doubles.
    if (word.find_first_of(".eE") != std::string::npos) {
      double d = 0;
      if (std::from_chars(first, last, d).ptr != last)
        Fail("number expected");
      return d;
    }
    int64_t i = 0;
    if (std::from_chars(first, last, i).ptr != last)
      Fail("number expected");
    return i;
  }

  const std::string& text_;
  size_t at_ = 0;
};

// Quoted runs hold printable ASCII and well-formed UTF-8; every other byte is a #code.
std::string QuoteString(const std::string& s) {
  std::string out;
  bool quoted = false;
  for (size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    const size_t sequence = c >= 0x80 ? Utf8SequenceLength(s, i) : 0;
    if ((c >= 0x20 && c < 0x7F) || sequence > 0) {
      // Quotes open and close only when the kind of byte changes. It's followed by a line feed
      // becomes 'It''s'#10, with the inner quote doubled.
      if (!quoted)
        out += '\'', quoted = true;
      const size_t length = std::max<size_t>(sequence, 1);
      out.append(s, i, length);
      i += length - 1;
      if (c == '\'')
        out += '\'';
    } else {
      if (quoted)
        out += '\'', quoted = false;
      out += '#' + std::to_string(c);
    }
  }
  if (quoted)
    out += '\'';
  // An empty string still needs a pair of quotes, or nothing would stand after the equals sign.
  return out.empty() ? "''" : out;
}

std::string FormatValue(const TFormValue& value) {
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, int64_t>)
          return std::to_string(v);
        else if constexpr (std::is_same_v<T, bool>)
          return v ? "True" : "False";
        else if constexpr (std::is_same_v<T, double>) {
          // The shortest form that reads back to the same double has at most 24 characters, so the
          // buffer always suffices.
          char buffer[32];
          auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
          std::string s(buffer, end);
          // 5.0 is printed as 5, which would be read back as an integer, so .0 is added. The n in
          // the set leaves inf and nan as they are.
          if (s.find_first_of(".eEn") == std::string::npos)
            s += ".0";
          return s;
        } else if constexpr (std::is_same_v<T, std::string>)
          return QuoteString(v);
        else if constexpr (std::is_same_v<T, TFormIdent>)
          return v.Name;
        else {
          std::string s = "[";
          for (size_t i = 0; i < v.Names.size(); ++i)
            s += (i ? ", " : "") + v.Names[i];
          return s + "]";
        }
      },
      value);
}

void FormatObject(const TFormObject& object, int indent, std::string& out) {
  const std::string pad(indent * 2, ' ');
  out += pad + "object " + object.Name + ": " + object.ClassName + "\n";
  for (const auto& [name, value] : object.Properties)
    out += pad + "  " + name + " = " + FormatValue(value) + "\n";
  for (const TFormObject& child : object.Children)
    FormatObject(child, indent + 1, out);
  out += pad + "end\n";
}

} // namespace

std::vector<uint8_t> WriteFormBinary(const TFormObject& root) {
  TBinaryWriter writer;
  for (int i = 0; i < 4; ++i)
    writer.U8(static_cast<uint8_t>(magic[i]));
  writer.Object(root);
  // Bytes returns a reference to the writer's buffer; the move hands that buffer over instead of
  // copying it.
  return std::move(writer.Bytes());
}

TFormObject ReadFormBinary(std::span<const uint8_t> bytes) {
  TBinaryReader reader(bytes);
  reader.Magic();
  TFormObject root = reader.Object(0);
  // A complete root object must use up the data exactly; leftover bytes mean it is not a single
  // form.
  if (!reader.AtEnd())
    throw EReadError("Error reading form data: bytes after the form");
  return root;
}

TFormObject ParseFormText(const std::string& text) {
  return TTextParser(text).Root();
}

std::string FormatFormText(const TFormObject& root) {
  std::string out;
  FormatObject(root, 0, out);
  return out;
}
