#include "platform/classlib/accessibility/spoken_names.h"

#include <array>
#include <utility>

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
