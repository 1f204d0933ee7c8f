#include "platform/core/filter_list.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/core/unicode.h"

namespace {

std::string Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos)
    return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

std::string FltkPattern(const std::string& devicePattern) {
  std::vector<std::string> patterns;
  for (size_t start = 0; start <= devicePattern.size();) {
    size_t end = devicePattern.find(';', start);
    if (end == std::string::npos)
      end = devicePattern.size();
    std::string pattern = Trimmed(std::string_view(devicePattern).substr(start, end - start));
    if (pattern == "*.*")
      pattern = "*";
    if (!pattern.empty())
      patterns.push_back(pattern);
    start = end + 1;
  }
  if (patterns.size() < 2)
    return patterns.empty() ? std::string() : patterns.front();
  std::string alternatives = "{";
  for (const std::string& pattern : patterns)
    alternatives += pattern + ",";
  alternatives.back() = '}';
  return alternatives;
}

// FLTK shows a filter as "description(pattern)", and both its choosers read
// the pattern back from the first "(". So a description that names its
// pattern in brackets at its end, as the device's lists do, leaves them to
// FLTK, and other round brackets become square ones. Tabs and line ends would
// split FLTK's lines.
std::string FltkDescription(std::string text) {
  for (char& c : text)
    if (c == '\t' || c == '\n' || c == '\r')
      c = ' ';
  text = Trimmed(text);
  if (const size_t open = text.rfind('('); open != std::string::npos && text.back() == ')')
    text = Trimmed(text.substr(0, open));
  std::replace(text.begin(), text.end(), '(', '[');
  std::replace(text.begin(), text.end(), ')', ']');
  return text.empty() ? text : text + ' ';
}

} // namespace

std::string FltkFilterFromList(const char16_t* list) {
  std::string filter;
  if (!list)
    return filter;
  while (*list) {
    const std::u16string_view description(list);
    list += description.size() + 1;
    if (!*list)
      break;
    const std::u16string_view pattern(list);
    list += pattern.size() + 1;
    const std::string fltkPattern = FltkPattern(Utf16ToUtf8(pattern));
    if (fltkPattern.empty())
      continue;
    if (!filter.empty())
      filter += '\n';
    filter += FltkDescription(Utf16ToUtf8(description)) + '\t' + fltkPattern;
  }
  return filter;
}
