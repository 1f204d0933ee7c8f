/*
 * Gives string lists their shared behaviour on top of a few virtual calls, and TStringList its
 * storage of string and object pairs. TStringList changes items_ first, then calls the Inserted,
 * Deleted or Cleared hook, and deletes owned objects last, so a hook sees the new list while those
 * objects still exist.
 */
#include "platform/classlib/objects/strings.h"

#include <algorithm>
#include <stdexcept>

TObject* TStrings::Objects(int) const {
  return nullptr;
}

// A list without object slots ignores the object, so AddObject still works on it.
void TStrings::SetObjects(int, TObject*) {}

int TStrings::AddObject(const std::string& s, TObject* object) {
  const int index = Count();
  Insert(index, s);
  SetObjects(index, object);
  return index;
}

int TStrings::IndexOf(const std::string& s) const {
  for (int i = 0; i < Count(); ++i)
    if (Strings(i) == s)
      return i;
  return -1;
}

std::string TStrings::Text() const {
  std::string text;
  for (int i = 0; i < Count(); ++i)
    text += Strings(i) + "\r\n";
  return text;
}

void TStrings::SetText(const std::string& text) {
  Clear();
  for (const std::string& line : SplitLines(text))
    Add(line);
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n')
      continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
      ++i;
    start = i + 1;
  }
  // Only text after the last line end is left: "a\n" gives one line, "a\n\nb" three, and an empty
  // text none.
  if (start < text.size())
    lines.push_back(text.substr(start));
  return lines;
}

TStringList::~TStringList() {
  if (ownsObjects_)
    for (auto& item : items_)
      delete item.second;
}

void TStringList::SetObjects(int index, TObject* object) {
  items_.at(index).second = object;
}

int TStringList::AddObject(const std::string& s, TObject* object) {
  // Inserts string and object together, so Inserted already finds the object in its slot.
  InsertObject(Count(), s, object);
  return Count() - 1;
}

void TStringList::Insert(int index, const std::string& s) {
  InsertObject(index, s, nullptr);
}

void TStringList::InsertObject(int index, const std::string& s, TObject* object) {
  // An index equal to Count() is allowed and appends.
  if (index < 0 || index > Count())
    throw std::out_of_range("List index out of bounds");
  items_.insert(items_.begin() + index, {s, object});
  Inserted(index);
}

void TStringList::Delete(int index) {
  TObject* object = items_.at(index).second;
  items_.erase(items_.begin() + index);
  Deleted(index);
  if (ownsObjects_)
    delete object;
}

void TStringList::Clear() {
  // The entries are moved aside, so the list is already empty when Cleared runs.
  auto items = std::move(items_);
  items_.clear();
  Cleared();
  if (ownsObjects_)
    for (auto& item : items)
      delete item.second;
}
