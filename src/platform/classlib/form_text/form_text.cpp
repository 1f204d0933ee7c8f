/*
 * Parses the text of one form into an object tree and prints such a tree as text. Root reads the
 * outermost object; Object calls itself for nested ones and Value for what follows an equals sign.
 * They share the position at_, and white space between words is skipped, so indentation and line
 * breaks carry no meaning. Printing walks the tree with free functions, properties first and then
 * children.
 */
#include "platform/classlib/form_text/form_text.h"

#include "platform/classlib/controls/memo_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace {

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
    int line = 1;
    // The bound on the text's size keeps this valid when the failure is at the very end of the
    // text.
    for (size_t i = 0; i < at_ && i < text_.size(); ++i)
      line += text_[i] == '\n';
    throw EReadError("Form text line " + std::to_string(line) + ": " + what);
  }
  void SkipSpace() {
    while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_])))
      ++at_;
  }
  // Moves past white space even when the answer is no, but leaves the character itself for the
  // caller to consume.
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
    // The text gives the name before the class, as in "object Button1: TButton".
    object.Name = Ident();
    Expect(':');
    object.ClassName = Ident();
    while (true) {
      const size_t mark = at_;
      const std::string word = Ident();
      // "end" and "object" are tested before the equals sign is expected, so neither can serve as
      // a property name.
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
    const char c = text_[at_];
    if (c == '\'' || c == '#')
      return String();
    if (c == '[')
      return Set();
    if (c == '-' || c == '+' || std::isdigit(static_cast<unsigned char>(c)))
      return Number();
    const std::string word = Ident();
    // The match is exact: true in lower case becomes an identifier, not a boolean.
    if (word == "True" || word == "False")
      return word == "True";
    return TFormIdent{word};
  }
  std::string String() {
    std::string s;
    while (true) {
      SkipSpace();
      if (at_ < text_.size() && text_[at_] == '\'') {
        for (++at_;; ++at_) {
          if (at_ >= text_.size())
            Fail("unterminated string");
          if (text_[at_] == '\'') {
            // A doubled quote stands for one quote. The extra step here and the loop's own step
            // pass both characters; a single quote ends the piece.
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
        // The code is one byte in decimal, so #256 fails, as does a # without digits.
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
      // A name is required after each comma, so [a, b] is accepted but [a, ] fails.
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
    ++at_;
    // Signs are taken inside the run for exponents such as 1e-5; whether they stand in a valid
    // place is left to from_chars.
    while (at_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[at_])) ||
                                  text_[at_] == '.' || text_[at_] == '-' || text_[at_] == '+'))
      ++at_;
    const std::string word = text_.substr(start, at_ - start);
    const char* first = word.data() + (word[0] == '+' ? 1 : 0);
    const char* last = word.data() + word.size();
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
    // A length of 0 sends the byte to the # branch. A longer sequence is copied whole, and i then
    // skips its remaining bytes.
    const size_t sequence = c >= 0x80 ? Utf8SequenceLength(s, i) : 0;
    if ((c >= 0x20 && c < 0x7F) || sequence > 0) {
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
      // A digit that follows is itself printable and so goes inside quotes: a line feed and 5
      // become #10'5', which cannot be mistaken for #105.
      out += '#' + std::to_string(c);
    }
  }
  if (quoted)
    out += '\'';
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
          char buffer[32];
          auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
          std::string s(buffer, end);
          // Keeps a whole double apart from an integer: 3 becomes 3.0, while 1e+20 already shows
          // its type.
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
  // Two spaces per level, with properties one step further in, level with the child objects.
  const std::string pad(indent * 2, ' ');
  out += pad + "object " + object.Name + ": " + object.ClassName + "\n";
  for (const auto& [name, value] : object.Properties)
    out += pad + "  " + name + " = " + FormatValue(value) + "\n";
  for (const TFormObject& child : object.Children)
    FormatObject(child, indent + 1, out);
  out += pad + "end\n";
}

} // namespace

TFormObject ParseFormText(const std::string& text) {
  return TTextParser(text).Root();
}

std::string FormatFormText(const TFormObject& root) {
  std::string out;
  FormatObject(root, 0, out);
  return out;
}
