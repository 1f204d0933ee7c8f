#include "receipt/file_picker.h"

#include "platform/classlib/controls/button.h"
#include "platform/classlib/controls/combo_box.h"
#include "platform/classlib/controls/edit.h"
#include "platform/classlib/controls/list_box.h"
#include "platform/classlib/windows/application.h"
#include "platform/classlib/windows/form.h"
#include "platform/classlib/windows/screen.h"
#include "platform/core/file_attributes.h"
#include "platform/core/file_find.h"
#include "platform/core/system_metrics.h"
#include "platform/core/unicode.h"
#include "platform/core/user_folders.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace {

// The one picker showing: its window, its parts and its listings.
struct TPicker {
  TForm* Form = nullptr;
  TComboBox* FilterBox = nullptr;
  TListBox* FolderList = nullptr;
  TListBox* FileList = nullptr;
  TEdit* PathBox = nullptr;
  StringArray FilterParts;
  TListevent* ListEvents = nullptr;
  // Bumped by every new listing of each list; a listing that sees its counter
  // change after handling waiting input knows a newer one has taken its list
  // over, and stops without touching it again.
  unsigned FolderGeneration = 0;
  unsigned FileGeneration = 0;
};

TPicker Picker;

constexpr uint16_t kEnterKey = 13;

// The device's rounding: to the nearest integer, halves to even.
int RoundEven(double value) {
  return static_cast<int>(std::nearbyint(value));
}

bool IsBlankOrControl(char c) {
  return static_cast<unsigned char>(c) <= ' ' || c == '\x7F';
}

std::string Trim(const std::string& text) {
  size_t first = 0, last = text.size();
  while (first < last && IsBlankOrControl(text[first]))
    ++first;
  while (last > first && IsBlankOrControl(text[last - 1]))
    --last;
  return text.substr(first, last - first);
}

std::optional<DWORD> Attributes(const std::string& path) {
  const std::optional<std::u16string> wide = Utf8ToUtf16(path);
  if (!wide)
    return std::nullopt;
  const DWORD attributes = GetFileAttributesW(wide->c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES)
    return std::nullopt;
  return attributes;
}

bool IsExistingFile(const std::string& path) {
  const std::optional<DWORD> attributes = Attributes(path);
  return attributes && !(*attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Outside a showing picker (a list filled directly) nothing can interrupt.
bool ListingGoesOn(const unsigned& counter, unsigned generation) {
  return counter == generation && (!Picker.Form || Picker.Form->ModalResult() == mrNone);
}

std::string WithSlash(const std::string& folder) {
  return folder.empty() || folder.back() != '/' ? folder + "/" : folder;
}

// Adds the entries of the folder that match the pattern and are folders (or
// are not), handling waiting input after each one.
void ListEntries(const std::string& folder, const std::string& pattern, bool folders,
                 TStrings& list) {
  const unsigned& counter = folders ? Picker.FolderGeneration : Picker.FileGeneration;
  const unsigned generation = counter;
  const std::string holder = WithSlash(folder);
  const std::optional<std::u16string> wide = Utf8ToUtf16(holder + pattern);
  WIN32_FIND_DATAW found;
  const HANDLE search = wide ? FindFirstFileW(wide->c_str(), &found) : INVALID_HANDLE_VALUE;
  if (search == INVALID_HANDLE_VALUE)
    return;
  // The search gives the names in byte order; the hidden ones go after the
  // others, before which the next visible name is inserted.
  int firstHidden = list.Count();
  do {
    const std::string name = Utf16ToUtf8(found.cFileName);
    const bool folder = found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
    if (folder == folders && name != "." && name != "..") {
      if (name.starts_with('.'))
        list.AddObject(name, new TString(holder));
      else {
        list.Insert(firstHidden, name);
        list.SetObjects(firstHidden++, new TString(holder));
      }
    }
    if (Picker.Form)
      Application->ProcessMessages();
  } while (ListingGoesOn(counter, generation) && FindNextFileW(search, &found));
  FindClose(search);
}

// The selected description's pattern; a description without one lists everything.
std::string SelectedPattern() {
  const size_t index = 2 * static_cast<size_t>(std::max(0, Picker.FilterBox->ItemIndex())) + 1;
  return index < Picker.FilterParts.size() ? Trim(Picker.FilterParts[index]) : "*.*";
}

struct Layout {
  int width; // of the filter box and everything below it
  int listHeight;
  int windowWidth;
};

Layout DeviceLayout() {
  RECT area;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  const int h =
      area.bottom - area.top - GetSystemMetrics(SM_CYMENU) - 2 * GetSystemMetrics(SM_CXBORDER);
  return {std::min(290, RoundEven(0.9 * Screen->Width())), std::max(35, (h - 110) / 2),
          std::min(300, RoundEven(0.95 * Screen->Width()))};
}

// Places a control of the column below the one before it, edges on the filter box's.
void PlaceBelow(TControl& control, TControl& above, int width, int height) {
  control.SetBounds(8, 0, width, height);
  control.SetConstraints({width, 0, 0, 0});
  control.SetBorderSpacing({0, 2, 0, 0, 0});
  control.SetAnchorSide(akTop, &above, asrBottom);
  control.SetAnchorSide(akLeft, Picker.FilterBox, asrLeft);
  control.SetAnchorSide(akRight, Picker.FilterBox, asrRight);
  control.SetAnchors(akTop | akLeft | akRight);
}

TButton* NewButton(const std::string& caption, TModalResult result) {
  auto* button = new TButton(Picker.Form);
  button->SetParent(Picker.Form);
  button->SetCaption(caption);
  button->SetModalResult(result);
  button->SetAutoSize(true);
  button->SetBorderSpacing({0, 2, 0, 0, 0});
  button->SetAnchorSide(akTop, Picker.PathBox, asrBottom);
  return button;
}

void BuildWindow(const std::string& caption, const std::string& filter) {
  const Layout layout = DeviceLayout();
  Picker.Form = new TForm(Application);
  Picker.Form->SetName("FilePicker");
  Picker.Form->SetBorderStyle(bsDialog);
  Picker.Form->SetCaption(caption);
  Picker.Form->SetPosition(poScreenCenter);

  Picker.FilterBox = new TComboBox(Picker.Form);
  Picker.FilterBox->SetName("FilterBox");
  Picker.FilterBox->SetParent(Picker.Form);
  Picker.FilterBox->SetBounds(8, 2, layout.width, Picker.FilterBox->Height());
  Picker.FilterBox->SetConstraints({layout.width, 0, 0, 0});
  SplitFilter(filter, '|', Picker.FilterParts);
  for (size_t i = 0; i < Picker.FilterParts.size(); i += 2)
    Picker.FilterBox->Items().Add(Picker.FilterParts[i]);
  Picker.FilterBox->SetItemIndex(0);

  Picker.FolderList = new TListBox(Picker.Form);
  Picker.FolderList->SetName("FolderList");
  Picker.FolderList->SetParent(Picker.Form);
  PlaceBelow(*Picker.FolderList, *Picker.FilterBox, layout.width, layout.listHeight);
  Picker.FileList = new TListBox(Picker.Form);
  Picker.FileList->SetName("FileList");
  Picker.FileList->SetParent(Picker.Form);
  PlaceBelow(*Picker.FileList, *Picker.FolderList, layout.width, layout.listHeight);
  Picker.PathBox = new TEdit(Picker.Form);
  Picker.PathBox->SetName("PathBox");
  Picker.PathBox->SetParent(Picker.Form);
  Picker.PathBox->SetReadOnly(true);
  PlaceBelow(*Picker.PathBox, *Picker.FileList, layout.width, 22);

  TButton* ok = NewButton("OK", mrOk);
  ok->SetName("OkButton");
  ok->SetAnchorSide(akLeft, Picker.FolderList, asrLeft);
  ok->SetAnchors(akTop | akLeft);
  TButton* cancel = NewButton("Cancel", mrCancel);
  cancel->SetName("CancelButton");
  cancel->SetCancel(true);
  cancel->SetAnchorSide(akRight, Picker.PathBox, asrRight);
  cancel->SetAnchors(akTop | akRight);

  TControl* const order[] = {
      Picker.FolderList, Picker.FileList, Picker.FilterBox, Picker.PathBox, ok, cancel};
  for (int i = 0; i < 6; ++i)
    order[i]->SetTabOrder(i);

  Picker.ListEvents = new TListevent;
  Picker.FolderList->OnClick = Bind(Picker.ListEvents, &TListevent::OpenSelectedFolder);
  Picker.FolderList->OnKeyUp = Bind(Picker.ListEvents, &TListevent::FolderKeyUp);
  // The arrow keys and type-ahead show a file as a tap does; the folder list
  // opens a folder only on a tap or Enter, so that arrows can walk it.
  Picker.FileList->OnSelectionChange = Bind(Picker.ListEvents, &TListevent::ShowSelectedFile);
  Picker.FileList->OnDblClick = Bind(Picker.ListEvents, &TListevent::AcceptSelectedFile);
  Picker.FileList->OnKeyUp = Bind(Picker.ListEvents, &TListevent::FileKeyUp);
  Picker.FilterBox->OnChange = Bind(Picker.ListEvents, &TListevent::FilterChanged);

  Picker.Form->SetChildSizing({8, 8});
  Picker.Form->SetAutoSize(true);
  Picker.Form->SetWidth(layout.windowWidth);
}

// The path box's text as the chosen file: as it stands when that names a
// file (a name may end in blanks here), else with blanks and control
// characters trimmed from both ends.
std::optional<std::string> ChosenFile() {
  const std::string text = Picker.PathBox->Text();
  if (IsExistingFile(text))
    return text;
  const std::string trimmed = Trim(text);
  if (!trimmed.empty() && IsExistingFile(trimmed))
    return trimmed;
  return std::nullopt;
}

void DestroyWindow() {
  ++Picker.FolderGeneration;
  ++Picker.FileGeneration;
  delete Picker.ListEvents;
  Picker.ListEvents = nullptr;
  ClearList(Picker.FolderList->Items());
  ClearList(Picker.FileList->Items());
  delete Picker.Form;
  Picker.Form = nullptr;
  Picker.FilterBox = nullptr;
  Picker.FolderList = nullptr;
  Picker.FileList = nullptr;
  Picker.PathBox = nullptr;
  Picker.FilterParts.clear();
}

// The folder ".." leads to: the parent, and the root itself at the root.
std::string UpFrom(const std::string& folder) {
  const std::string parent = ParentFolder(WithSlash(folder));
  return parent.empty() ? "/" : parent;
}

// Shows the folder in the path box and lists it: ".." and its sub-folders,
// and its files that match the selected pattern.
void OpenFolder(const std::string& folder) {
  const unsigned folders = ++Picker.FolderGeneration;
  const unsigned files = ++Picker.FileGeneration;
  ClearList(Picker.FolderList->Items());
  ClearList(Picker.FileList->Items());
  Picker.PathBox->SetText(folder);
  Picker.FolderList->Items().AddObject("..", new TString(UpFrom(folder)));
  ListFolders(folder, Picker.FolderList->Items());
  // A filter change meanwhile has listed this folder's files already.
  if (ListingGoesOn(Picker.FolderGeneration, folders) && Picker.FileGeneration == files)
    ListFiles(folder, SelectedPattern(), Picker.FileList->Items());
}

} // namespace

int SplitFilter(const std::string& filter, char separator, StringArray& parts) {
  const int count = static_cast<int>(std::count(filter.begin(), filter.end(), separator)) + 1;
  parts.assign(count, "");
  size_t start = 0;
  for (int i = 0; i < count; ++i) {
    const size_t end = std::min(filter.find(separator, start), filter.size());
    parts[i] = filter.substr(start, end - start);
    start = end + 1;
  }
  if (parts.back().empty())
    parts.pop_back();
  return count;
}

std::string ParentFolder(const std::string& folder) {
  if (folder.empty())
    return "";
  const std::string shorter = folder.substr(0, folder.size() - 1);
  const size_t slash = shorter.rfind('/');
  return slash == std::string::npos ? "" : shorter.substr(0, slash + 1);
}

void ListFolders(const std::string& folder, TStrings& list) {
  ListEntries(folder, "*.*", true, list);
}

void ListFiles(const std::string& folder, const std::string& pattern, TStrings& list) {
  ListEntries(folder, pattern, false, list);
}

void ClearList(TStrings& list) {
  for (int i = 0; i < list.Count(); ++i)
    delete list.Objects(i);
  list.Clear();
}

void TListevent::OpenSelectedFolder(TObject*) {
  const int index = Picker.FolderList->ItemIndex();
  if (index < 0)
    return;
  const std::string name = Picker.FolderList->Items()[index];
  const std::string held = static_cast<TString*>(Picker.FolderList->Items().Objects(index))->Str;
  OpenFolder(name == ".." ? held : held + name);
}

void TListevent::FolderKeyUp(TObject* Sender, uint16_t& Key, TShiftState) {
  if (Key == kEnterKey)
    OpenSelectedFolder(Sender);
}

void TListevent::ShowSelectedFile(TObject*) {
  const int index = Picker.FileList->ItemIndex();
  if (index < 0)
    return;
  Picker.PathBox->SetText(static_cast<TString*>(Picker.FileList->Items().Objects(index))->Str +
                          Picker.FileList->Items()[index]);
}

void TListevent::AcceptSelectedFile(TObject* Sender) {
  if (Picker.FileList->ItemIndex() < 0)
    return;
  ShowSelectedFile(Sender);
  Picker.Form->SetModalResult(mrOk);
}

void TListevent::FileKeyUp(TObject* Sender, uint16_t& Key, TShiftState) {
  if (Key == kEnterKey)
    AcceptSelectedFile(Sender);
}

void TListevent::FilterChanged(TObject*) {
  ++Picker.FileGeneration;
  ClearList(Picker.FileList->Items());
  const std::string text = Picker.PathBox->Text();
  const std::optional<DWORD> attributes = Attributes(text);
  std::string folder = text;
  if (!attributes || !(*attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    const size_t slash = text.rfind('/');
    folder = slash == std::string::npos ? "" : text.substr(0, slash);
  }
  ListFiles(folder, SelectedPattern(), Picker.FileList->Items());
}

bool PickFile(const std::string& caption, const std::string& filter, std::string& path) {
  path.clear();
  BuildWindow(caption, filter);
  // The window is not shown yet: the start folder is listed before it opens.
  OpenFolder(UserDocumentsFolder());
  std::optional<std::string> chosen;
  if (Picker.Form->ShowModal() == mrOk)
    chosen = ChosenFile();
  DestroyWindow();
  if (!chosen)
    return false;
  path = *chosen;
  return true;
}
