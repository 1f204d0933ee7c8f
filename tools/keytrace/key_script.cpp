/*
 * Turns a key string into tokens, reading from left to right and choosing by the next character: a
 * space is dropped, a backslash starts an escape, an opening bracket starts a button name, and any
 * other character is a key by itself. ReadEscape returns the length of an escape, which moves the
 * position on. The first malformed piece ends the reading with a message and no tokens, so a
 * caller never runs half a string.
 */
#include "key_script.h"

#include <array>
#include <string_view>

namespace {

struct ButtonName {
  std::string_view name;
  TCalcButtonKind kind;
};

// Names are compared exactly, so [ms] is not a button.
constexpr std::array<ButtonName, 6> kButtons{{
    {"MS", bkMemoryStore},
    {"MR", bkMemoryRecall},
    {"M+", bkMemoryAdd},
    {"MC", bkMemoryClear},
    {"OK", bkOk},
    {"CANCEL", bkCancel},
}};

int HexValue(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

// Reads the escape starting at script[i] == '\\'; returns its length, 0 if malformed.
size_t ReadEscape(const std::string& script, size_t i, char& key) {
  if (i + 1 >= script.size())
    return 0;
  switch (script[i + 1]) {
  case 'b':
    key = '\b';
    return 2;
  case 'r':
    key = '\r';
    return 2;
  case 'e':
    key = '\x1b';
    return 2;
  case '\\':
    key = '\\';
    return 2;
  case 'x': {
    // Both digits must be there: in 1\x4 the string ends after one, so the escape is malformed.
    if (i + 3 >= script.size())
      return 0;
    const int high = HexValue(script[i + 2]), low = HexValue(script[i + 3]);
    if (high < 0 || low < 0)
      return 0;
    // \x31 gives 3 * 16 + 1 = 49, the digit 1.
    key = static_cast<char>(high * 16 + low);
    return 4;
  }
  default:
    return 0;
  }
}

} // namespace

std::optional<std::vector<KeyToken>> ParseKeyScript(const std::string& script, std::string& error) {
  std::vector<KeyToken> tokens;
  for (size_t i = 0; i < script.size();) {
    const char c = script[i];
    if (c == ' ') {
      ++i;
      continue;
    }
    if (c == '\\') {
      KeyToken token;
      const size_t length = ReadEscape(script, i, token.key);
      if (length == 0) {
        // Positions in messages count from 1.
        error = "malformed escape at position " + std::to_string(i + 1) + " (use \\b, \\r, \\e, " +
                "\\\\ or \\xHH)";
        return std::nullopt;
      }
      token.written = script.substr(i, length);
      tokens.push_back(token);
      i += length;
      continue;
    }
    if (c == '[') {
      const size_t end = script.find(']', i);
      // Without a closing bracket the name is empty and matches no button, so end is a real
      // position wherever it is used below.
      const std::string name = end == std::string::npos ? "" : script.substr(i + 1, end - i - 1);
      const ButtonName* found = nullptr;
      for (const ButtonName& button : kButtons)
        if (button.name == name)
          found = &button;
      if (!found) {
        error = "unknown button at position " + std::to_string(i + 1) +
                " (use [MS], [MR], [M+], [MC], [OK] or [CANCEL]; \\x5B types a bracket)";
        return std::nullopt;
      }
      tokens.push_back({0, found->kind, script.substr(i, end - i + 1)});
      i = end + 1;
      continue;
    }
    tokens.push_back({c, bkNone, std::string(1, c)});
    ++i;
  }
  return tokens;
}
