// The file picker: a modal window built in code for choosing an existing file
// by browsing folders from the user's documents folder, with a filter box, a
// folder list, a list of the matching files, a read-only path box, OK and
// Cancel. One picker at a time: the window and its parts live in one
// unit-level object, and nothing is kept between showings.
#pragma once

#include "platform/classlib/objects/events.h"
#include "platform/classlib/objects/object.h"
#include "platform/classlib/objects/strings.h"

#include <cstdint>
#include <string>
#include <vector>

using StringArray = std::vector<std::string>;

// A list entry's folder, ending in "/" ("/" alone for the root). The ".."
// entry holds the folder it leads to instead, its parent ("/" at the root).
class TString : public TObject {
public:
  explicit TString(std::string str) : Str(std::move(str)) {}
  std::string Str;
};

// Shows the picker with the caption and a "description|pattern|..." filter.
// True with the chosen file's path; false with path empty when the user
// cancels, closes the window or accepts anything but an existing file.
bool PickFile(const std::string& caption, const std::string& filter, std::string& path);

// Cuts the text at each separator; a last part that is empty is dropped, so
// the count (separators + 1) can exceed parts.size() by one.
int SplitFilter(const std::string& filter, char separator, StringArray& parts);
// One level up, with a trailing "/"; "" when nothing is left.
std::string ParentFolder(const std::string& folder);
// Add the sub-folders, or the files matching the pattern, each with its
// folder, by name with the names starting with "." after the others; waiting
// input is handled after each entry, and a listing stops when the user starts
// another one or ends the picker meanwhile.
void ListFolders(const std::string& folder, TStrings& list);
void ListFiles(const std::string& folder, const std::string& pattern, TStrings& list);
// Frees every entry's TString and empties the list.
void ClearList(TStrings& list);

// The picker's event handlers; it lives as long as the window.
class TListevent : public TObject {
public:
  void OpenSelectedFolder(TObject* Sender);
  void FolderKeyUp(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void ShowSelectedFile(TObject* Sender);
  void AcceptSelectedFile(TObject* Sender);
  void FileKeyUp(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void FilterChanged(TObject* Sender);
};
