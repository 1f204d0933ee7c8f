#include "platform/core/toolkit_variables.h"

#include <cstdlib>
#include <set>
#include <string_view>

extern char** environ;

namespace {

// The names set for the toolkit are kept in the environment itself, not in a
// variable of ours: the program and libPocketops.so each carry a copy of this
// code, and both start programs.
constexpr char kListName[] = "TALLYSTRIP_TOOLKIT_VARIABLES";

// Split by hand: a string stream here, read at every start, would set up
// the C++ library's locales and cost every start some 300 kB.
std::set<std::string> NamesSetHere() {
  std::set<std::string> names;
  const char* list = std::getenv(kListName);
  std::string_view rest = list ? list : "";
  while (!rest.empty()) {
    const size_t end = rest.find(' ');
    if (const std::string_view name = rest.substr(0, end); !name.empty())
      names.emplace(name);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
  }
  return names;
}

} // namespace

void SetToolkitVariables(const std::vector<std::pair<std::string, std::string>>& variables) {
  std::set<std::string> names = NamesSetHere();
  for (const auto& [name, value] : variables)
    if (std::getenv(name.c_str()) && !names.contains(name))
      return;
  for (const auto& [name, value] : variables) {
    setenv(name.c_str(), value.c_str(), 1);
    names.insert(name);
  }
  std::string list;
  for (const std::string& name : names)
    list += (list.empty() ? "" : " ") + name;
  setenv(kListName, list.c_str(), 1);
}

std::vector<std::string> EnvironmentForStartedPrograms() {
  std::set<std::string> leftOut = NamesSetHere();
  leftOut.insert(kListName);
  std::vector<std::string> entries;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    if (!leftOut.contains(text.substr(0, text.find('='))))
      entries.push_back(text);
  }
  return entries;
}
