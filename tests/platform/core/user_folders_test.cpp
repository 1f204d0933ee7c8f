/*
 * Checks where UserDocumentsFolder finds the documents folder. Each case builds a temporary home,
 * writes a user-dirs.dirs into its settings folder, points HOME and XDG_CONFIG_HOME there for the
 * length of the call, and compares the path returned. The variables belong to the whole process,
 * so ScopedVariable puts them back before the folder is removed.
 */
#include "platform/core/user_folders.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "process_record.h"

namespace {

// Sets a variable for one scope, then puts back what was there.
class ScopedVariable {
public:
  // The old value is copied before Set, since setenv may invalidate the pointer getenv returned. A
  // nullopt value unsets the variable for the scope. The name is kept as a pointer and must
  // outlive the object, as the literals used here do.
  ScopedVariable(const char* name, const std::optional<std::string>& value) : name(name) {
    if (const char* old = std::getenv(name))
      saved = old;
    Set(value);
  }
  ~ScopedVariable() { Set(saved); }

private:
  void Set(const std::optional<std::string>& value) {
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  const char* name;
  std::optional<std::string> saved;
};

struct DocumentsCase {
  const char* name;
  std::string userDirs;   // the file's text, @HOME@ standing for home; empty for no file
  const char* folderMade; // relative to home; null for none
  const char* expected;   // relative to home; null for home itself
};

// The search begins again at the start after each replacement, so the new text must not contain
// the old one, or the loop would never end.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (size_t at; (at = text.find(from)) != std::string::npos;)
    text.replace(at, from.size(), to);
  return text;
}

class DocumentsFolder : public testing::TestWithParam<DocumentsCase> {
protected:
  void TearDown() override { std::filesystem::remove_all(home); }
  // Created with the fixture object, so each case has a home of its own.
  const std::filesystem::path home = MakeTempFolder();
};

TEST_P(DocumentsFolder, IsTheDesktopsDocumentsFolderWhenItExistsElseHome) {
  const DocumentsCase& c = GetParam();
  const std::filesystem::path config = home / "settings";
  std::filesystem::create_directories(config);
  // The temporary stream closes at the end of this statement, so the text is in the file before
  // UserDocumentsFolder reads it.
  if (!c.userDirs.empty())
    std::ofstream(config / "user-dirs.dirs") << Replaced(c.userDirs, "@HOME@", home.string());
  if (c.folderMade)
    std::filesystem::create_directories(home / c.folderMade);
  ScopedVariable homeVariable("HOME", home.string());
  ScopedVariable configVariable("XDG_CONFIG_HOME", config.string());
  EXPECT_EQ(UserDocumentsFolder(), c.expected ? (home / c.expected).string() : home.string());
}

// NoFile and NoVariable show that an existing folder is not enough without an entry naming it,
// FolderMissing that an entry is not enough without the folder. HomeItself expects the home path
// without the slash that "$HOME/" ends in.
INSTANTIATE_TEST_SUITE_P(
    Table, DocumentsFolder,
    testing::Values(
        DocumentsCase{"NoFile", "", "Documents", nullptr},
        DocumentsCase{"HomeRelative",
                      "# written by xdg-user-dirs-update\n"
                      "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                      "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"
                      "XDG_MUSIC_DIR=\"$HOME/Music\"\n",
                      "Dokumente", "Dokumente"},
        DocumentsCase{"FolderMissing", "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n", nullptr, nullptr},
        DocumentsCase{"Absolute", "XDG_DOCUMENTS_DIR=\"@HOME@/papers\"\n", "papers", "papers"},
        DocumentsCase{"RelativeIsToHome", "XDG_DOCUMENTS_DIR=\"my docs\"\n", "my docs", "my docs"},
        DocumentsCase{"NoVariable", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n", "Desktop", nullptr},
        DocumentsCase{"CommentedOut", "#XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n", "Documents",
                      nullptr},
        DocumentsCase{"HomeItself", "XDG_DOCUMENTS_DIR=\"$HOME/\"\n", nullptr, nullptr}),
    [](const testing::TestParamInfo<DocumentsCase>& info) { return info.param.name; });

TEST(DocumentsFolder, SettingsFolderDefaultsToDotConfigAndNoHomeMeansTheRoot) {
  const std::filesystem::path home = MakeTempFolder();
  std::filesystem::create_directories(home / ".config");
  std::filesystem::create_directories(home / "Papers");
  std::ofstream(home / ".config/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n";
  {
    ScopedVariable homeVariable("HOME", home.string());
    // With this variable unset, the file must be found under .config in the home.
    ScopedVariable configVariable("XDG_CONFIG_HOME", std::nullopt);
    EXPECT_EQ(UserDocumentsFolder(), (home / "Papers").string());
  }
  {
    // The settings file can still be reached here, but there is no home to put in place of $HOME,
    // and the answer is the root.
    ScopedVariable homeVariable("HOME", std::nullopt);
    ScopedVariable configVariable("XDG_CONFIG_HOME", (home / ".config").string());
    EXPECT_EQ(UserDocumentsFolder(), "/");
  }
  std::filesystem::remove_all(home);
}

} // namespace
