// The key strings keytrace reads: each character is a typed key, with a few
// escapes for control keys and bracketed names for the buttons without keys.
#pragma once

#include "calculator/engine/calc_button_kind.h"

#include <optional>
#include <string>
#include <vector>

struct KeyToken {
  char key = 0;                   // the typed key, when click is bkNone
  TCalcButtonKind click = bkNone; // a button clicked through the engine's ClickButton
  std::string written;            // as it stood in the key string
};

// Tokens of a key string, or none with `error` set for a malformed escape or
// an unknown button name.
std::optional<std::vector<KeyToken>> ParseKeyScript(const std::string& script, std::string& error);
