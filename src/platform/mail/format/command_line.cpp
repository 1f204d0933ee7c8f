/*
 * Reads the line in one left-to-right pass: LineReader keeps a position, at_, that only moves
 * forward, while Read takes a switch name and ReadValue the value behind it, until nothing but
 * blanks is left. The first error ends the pass, so the result holds either fields or an error
 * text. A switch that is not given leaves its field empty, and an empty line therefore reads as a
 * message with three empty fields.
 */
#include "platform/mail/format/command_line.h"

namespace {

struct Switch {
  std::string_view name;
  // A pointer to member, so that Read can store the value of whichever switch it found with a
  // single statement.
  std::string MailFields::*field;
};

constexpr Switch kSwitches[] = {
    {"TO", &MailFields::to},
    {"SUBJECT", &MailFields::subject},
    {"BODY", &MailFields::body},
};

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// ASCII letters alone, whatever the locale.
bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Upper(a[i]) != Upper(b[i]))
      return false;
  return true;
}

const Switch* FindSwitch(std::string_view name) {
  for (const Switch& candidate : kSwitches)
    if (SameLetters(candidate.name, name))
      return &candidate;
  return nullptr;
}

class LineReader {
public:
  explicit LineReader(std::string_view line) : line_(line) {}

  ParsedCommandLine Read() {
    MailFields fields;
    bool seen[std::size(kSwitches)] = {};
    for (SkipBlanks(); !AtEnd(); SkipBlanks()) {
      if (line_[at_] != '-')
        return Failure("expected -TO, -SUBJECT or -BODY at \"" + Rest() + "\"");
      // The name ends at the first non-letter, so -TO"a b" reads as TO with its value right behind
      // it. A lone "-" gives an empty name, which FindSwitch does not find.
      const size_t nameStart = ++at_;
      while (!AtEnd() && IsLetter(line_[at_]))
        ++at_;
      const std::string name(line_.substr(nameStart, at_ - nameStart));
      const Switch* found = FindSwitch(name);
      if (!found)
        return Failure("unknown switch -" + name + " (expected -TO, -SUBJECT or -BODY)");
      // The switch's place in kSwitches is also its slot in seen, which is sized from that table.
      const size_t index = static_cast<size_t>(found - kSwitches);
      if (seen[index])
        return Failure("-" + name + " is given more than once");
      seen[index] = true;
      std::optional<std::string> value = ReadValue(name);
      if (!value)
        return Failure(error_);
      fields.*(found->field) = std::move(*value);
    }
    return {std::move(fields), {}};
  }

private:
  bool AtEnd() const { return at_ >= line_.size(); }

  void SkipBlanks() {
    while (!AtEnd() && IsBlank(line_[at_]))
      ++at_;
  }

  // A little of what follows, to point at the trouble.
  std::string Rest() const {
    constexpr size_t kShown = 20;
    const std::string_view rest = line_.substr(at_);
    return std::string(rest.substr(0, kShown)) + (rest.size() > kShown ? "..." : "");
  }

  ParsedCommandLine Failure(std::string message) { return {std::nullopt, std::move(message)}; }

  // ReadValue can only return a value or nothing, so the reason waits in error_ until Read passes
  // it on.
  std::optional<std::string> Fail(std::string message) {
    error_ = std::move(message);
    return std::nullopt;
  }

  std::optional<std::string> ReadValue(const std::string& name) {
    SkipBlanks();
    // In "-TO -SUBJECT x" this keeps the second switch from being taken as the recipient; a value
    // that starts with "-" has to be quoted.
    if (AtEnd() || line_[at_] == '-')
      return Fail("-" + name + " has no value");
    if (line_[at_] != '"') {
      const size_t start = at_;
      while (!AtEnd() && !IsBlank(line_[at_]))
        ++at_;
      return std::string(line_.substr(start, at_ - start));
    }
    std::string value;
    for (++at_;; ++at_) {
      if (AtEnd())
        return Fail("the value of -" + name + " has no closing double quote");
      if (line_[at_] != '"') {
        value += line_[at_];
        continue;
      }
      // On a doubled quote at_ moves to the second one and the loop's own step passes it: "say
      // ""hi""" gives say "hi". An empty pair of quotes gives an empty value, which counts as
      // given.
      if (at_ + 1 < line_.size() && line_[at_ + 1] == '"') {
        value += '"';
        ++at_;
        continue;
      }
      break;
    }
    ++at_;
    // The next switch may follow the closing quote at once.
    if (!AtEnd() && !IsBlank(line_[at_]) && line_[at_] != '-')
      return Fail("unexpected text after the value of -" + name + " at \"" + Rest() + "\"");
    return value;
  }

  // Only a view, so the caller's text must outlive the reader; the parsed fields are copies.
  std::string_view line_;
  size_t at_ = 0;
  std::string error_;
};

} // namespace

ParsedCommandLine ParseMailCommandLine(std::string_view line) {
  return LineReader(line).Read();
}

std::string JoinedArguments(int argc, const char* const* argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1)
      line += ' ';
    line += argv[i];
  }
  return line;
}
