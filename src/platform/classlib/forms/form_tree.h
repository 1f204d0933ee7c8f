// The tree that form data describes: an object with its class, name,
// published property values and nested objects (controls inside their parent,
// menu entries inside their menu). Text and binary form data both read into
// it and write from it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// An identifier: an enumeration value, a handler name or a component name.
struct TFormIdent {
  std::string Name;
  bool operator==(const TFormIdent&) const = default;
};

// A set of identifiers, such as [biSystemMenu, biMinimize].
struct TFormSet {
  std::vector<std::string> Names;
  bool operator==(const TFormSet&) const = default;
};

using TFormValue = std::variant<int64_t, bool, double, std::string, TFormIdent, TFormSet>;

struct TFormObject {
  std::string ClassName;
  std::string Name;
  std::vector<std::pair<std::string, TFormValue>> Properties;
  std::vector<TFormObject> Children;
  bool operator==(const TFormObject&) const = default;
};
