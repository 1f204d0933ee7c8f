#include "platform/classlib/accessibility/spoken_names.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>
#include <vector>

namespace {

constexpr std::array<std::pair<const char*, const char*>, 17> kSpokenNames{{
    {".", "decimal point"},
    {",", "decimal comma"},
    {"+", "plus"},
    {"-", "minus"},
    {"*", "times"},
    {"/", "divided by"},
    {"=", "equals"},
    {"sqrt", "square root"},
    {"%", "percent"},
    {"1/x", "reciprocal"},
    {"\xC2\xB1", "change sign"},
    {"<-", "backspace"},
    {"C", "clear"},
    {"MC", "memory clear"},
    {"MR", "memory recall"},
    {"MS", "memory store"},
    {"MP", "memory add"},
}};

constexpr std::array<std::pair<const char*, const char*>, 7> kPictureNames{{
    {"btncalcpmin", "change sign"},
    {"btncalcmul", "times"},
    {"btncalcmin", "minus"},
    {"btncalcplus", "plus"},
    {"btncalcok", "OK"},
    {"btncalccancel", "Cancel"},
    {"close", "exit"},
}};

// An indicator's letter is spoken as its word. The calculator's memory
// indicator is the only label that shows nothing, while memory is empty.
constexpr std::array<std::pair<const char*, const char*>, 2> kLabelNames{{
    {"M", "memory"},
    {"", "memory empty"},
}};

// Words a component name ends in to say what kind of control it is.
constexpr std::array<const char*, 3> kKindWords{"list", "box", "edit"};

// A capital starts a word after a small letter ("FolderList"), and ends a run
// of capitals before a small letter ("URLBox").
bool StartsWord(const std::string& name, size_t at) {
  const auto isUpper = [&](size_t i) { return std::isupper(static_cast<unsigned char>(name[i])); };
  const auto isLower = [&](size_t i) { return std::islower(static_cast<unsigned char>(name[i])); };
  if (at == 0)
    return true;
  return isUpper(at) &&
         (isLower(at - 1) || (isUpper(at - 1) && at + 1 < name.size() && isLower(at + 1)));
}

} // namespace

std::string SpokenName(const std::string& caption) {
  for (const auto& [symbol, name] : kSpokenNames)
    if (caption == symbol)
      return name;
  return caption;
}

std::string SpokenPictureName(const std::string& pictureSource) {
  const std::string picture = pictureSource.substr(pictureSource.find('/') + 1);
  for (const auto& [name, spoken] : kPictureNames)
    if (picture == name)
      return spoken;
  return "";
}

std::string SpokenLabelName(const std::string& caption) {
  for (const auto& [shown, name] : kLabelNames)
    if (caption == shown)
      return name;
  return caption;
}

std::string SpokenComponentName(const std::string& componentName) {
  if (componentName.empty() || std::isdigit(static_cast<unsigned char>(componentName.back())))
    return "";
  std::vector<std::string> words;
  for (size_t i = 0; i < componentName.size(); ++i) {
    if (StartsWord(componentName, i))
      words.emplace_back();
    words.back() += static_cast<char>(std::tolower(static_cast<unsigned char>(componentName[i])));
  }
  if (std::find(kKindWords.begin(), kKindWords.end(), words.back()) != kKindWords.end())
    words.pop_back();
  std::string name;
  for (const std::string& word : words)
    name += (name.empty() ? "" : " ") + word;
  return name;
}
