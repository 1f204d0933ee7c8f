/*
 * Runs both dialogs as one loop around FLTK's chooser. ShowFileDialog converts the record's UTF-16
 * text, then shows a chooser, completes the chosen name and checks it, until a name passes or the
 * user cancels. A refused name changes nothing but the folder the next chooser starts in. The
 * record is written in one place, after the checks, so a FALSE return leaves lpstrFile as it was.
 */
#include "platform/core/dialogs/file_dialogs.h"

#include <FL/Fl_Native_File_Chooser.H>
#include <FL/fl_ask.H>
#include <optional>
#include <string>
#include <sys/stat.h>

#include "platform/core/filter_list.h"
#include "platform/core/last_error.h"
#include "platform/core/unicode.h"
#include "platform/core/user_folders.h"

namespace {

std::string WithDefaultExtension(const std::string& name, const std::string& extension) {
  const size_t nameStart = name.rfind('/') + 1; // 0 when there is no "/"
  // The search starts after the name's first character, so a leading dot is no extension: with
  // "txt", "/a/.notes" becomes "/a/.notes.txt" and "/a/b.c" stays. Dots in folder names lie before
  // nameStart and do not count.
  if (extension.empty() || name.find('.', nameStart + 1) != std::string::npos)
    return name;
  return name + "." + extension;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos)
    return ".";
  // The root keeps its slash: "/a.txt" gives "/", where the substring would be empty.
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool IsFolder(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool Exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

std::string StartFolder(const char16_t* initialFolder) {
  const std::string folder = Utf16ToUtf8(initialFolder);
  return folder.empty() ? UserDocumentsFolder() : folder;
}

// Whether the user may have this name, asking where the flags say so.
bool Acceptable(const std::string& path, DWORD flags, bool saving) {
  if ((flags & OFN_PATHMUSTEXIST) && !IsFolder(FolderOf(path))) {
    fl_message_title(saving ? "Save As" : "Open");
    fl_alert("%s\nThe folder does not exist. Check the path and try again.", path.c_str());
    return false;
  }
  if (saving && (flags & OFN_OVERWRITEPROMPT) && Exists(path)) {
    fl_message_title("Confirm Save As");
    // fl_choice returns the index of the button, so 1 is "Yes". "No" and Escape give 0, which
    // refuses the name and brings the chooser back.
    return fl_choice("%s already exists.\nDo you want to replace it?", "No", "Yes", nullptr,
                     path.c_str()) == 1;
  }
  return true;
}

// One showing of the chooser: the chosen name, or nothing when cancelled.
// A fresh chooser each time; one shown again would start from its last
// name's folder, which may be the missing one just refused.
std::optional<std::string> Choose(bool saving, const char16_t* title, const std::string& filter,
                                  const std::string& folder) {
  Fl_Native_File_Chooser chooser(saving ? Fl_Native_File_Chooser::BROWSE_SAVE_FILE
                                        : Fl_Native_File_Chooser::BROWSE_FILE);
  // Without a title of the caller's, the desktop's usual ones; GTK would show
  // the program's name.
  const std::string titleText = Utf16ToUtf8(title);
  chooser.title(!titleText.empty() ? titleText.c_str() : saving ? "Save As" : "Open");
  chooser.filter(filter.c_str());
  chooser.directory(folder.c_str());
  // FLTK returns 1 for a cancel and -1 for an error; both end the dialog without a name.
  if (chooser.show() != 0)
    return std::nullopt;
  return std::string(chooser.filename());
}

BOOL ShowFileDialog(OPENFILENAMEW* record, bool saving) {
  if (!record || record->lStructSize != sizeof(OPENFILENAMEW) || !record->lpstrFile ||
      record->nMaxFile == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::string filter = FltkFilterFromList(record->lpstrFilter);
  const std::string extension = Utf16ToUtf8(record->lpstrDefExt);
  std::string folder = StartFolder(record->lpstrInitialDir);
  for (;;) {
    const std::optional<std::string> chosen = Choose(saving, record->lpstrTitle, filter, folder);
    if (!chosen)
      return FALSE;
    const std::string path = WithDefaultExtension(*chosen, extension);
    if (!Acceptable(path, record->Flags, saving)) {
      // After a declined overwrite of "/home/a/b.txt" the next chooser opens in "/home/a". When
      // the name's folder is missing, the last start folder is kept.
      if (IsFolder(FolderOf(path)))
        folder = FolderOf(path);
      continue;
    }
    const std::optional<std::u16string> wide = Utf8ToUtf16(path);
    // nMaxFile counts UTF-16 units with the terminator, so a buffer of 260 takes a path of at most
    // 259. The copy below relies on this, as it writes size() + 1 units.
    if (!wide || wide->size() >= record->nMaxFile)
      return FALSE;
    std::char_traits<char16_t>::copy(record->lpstrFile, wide->c_str(), wide->size() + 1);
    return TRUE;
  }
}

} // namespace

BOOL GetOpenFileNameW(OPENFILENAMEW* record) {
  return ShowFileDialog(record, false);
}

BOOL GetSaveFileNameW(OPENFILENAMEW* record) {
  return ShowFileDialog(record, true);
}
