/*
 * Checks the Win32-style file search and attribute calls against a real folder on disk, together
 * with the name matching they rely on for patterns. The fixture fills a temporary folder with
 * files, folders, links and a FIFO, and its List helper runs a whole search from first match to
 * close. Tests compare the names, attributes and sizes found, and the last error where a call
 * fails. Permission tests run their calls in an unprivileged child, because root passes most
 * permission checks.
 */
#include "platform/core/file_attributes.h"
#include "platform/core/file_find.h"
#include "platform/core/last_error.h"
#include "platform/core/name_pattern.h"
#include "platform/core/unicode.h"

#include "unprivileged_child.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct PatternCase {
  const char* name;
  const char* pattern;
  bool matches;
};

TEST(NamePattern, MatchesAsOnTheDevice) {
  // "*.*" matches names without a dot too, as "notes" shows. For "abcbc" against "a*bc" the star
  // must not settle for the first "bc": that would leave "bc" over, so it has to stretch and match
  // the last one. '?' stands for one byte, and the accented letter is two bytes in UTF-8, so
  // "?.txt" does not match it.
  const PatternCase cases[] = {
      {"notes", "*.*", true},
      {"a.txt", "*.*", true},
      {".profile", "*.*", true},
      {"a.txt", "*.txt", true},
      {"A.TXT", "*.txt", true},
      {"a.txt", "*.TxT", true},
      {"a.txt ", "*.txt", false},
      {"a.txt.bak", "*.txt", false},
      {"txt", "*.txt", false},
      {".txt", "*.txt", true},
      {"ab.txt", "?.txt", false},
      {"a.txt", "?.txt", true},
      {"abc", "a*c", true},
      {"abcbc", "a*bc", true},
      {"abcb", "a*bc", false},
      {"", "*", true},
      {"x", "", false},
      {"\xC3\xA9.txt", "?.txt", false},
      {"\xC3\x89.txt", "\xC3\xA9.txt", false}, // letter case folds for ASCII only
  };
  for (const PatternCase& c : cases)
    EXPECT_EQ(NameMatchesPattern(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
}

class FolderFixture : public testing::Test {
protected:
  void SetUp() override {
    // A writable array, since mkdtemp replaces the X characters in place.
    char tmpl[] = "/tmp/tallystrip-find-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    folder = tmpl;
    fs::create_directory(folder / "notes");
    fs::create_directory(folder / "Archive.2024");
    std::ofstream(folder / "b.TXT") << "bb";
    std::ofstream(folder / "a.txt") << "a";
    std::ofstream(folder / ".hidden.txt") << "";
    std::ofstream(folder / "readme") << "r";
    // The links and the FIFO are there for the listing rules: links count as what they lead to,
    // while the dangling link and the FIFO must not be listed, even though both names match
    // "*.txt".
    fs::create_symlink(folder / "notes", folder / "linked");
    fs::create_symlink(folder / "a.txt", folder / "link.txt");
    fs::create_symlink(folder / "gone", folder / "dangling.txt");
    ASSERT_EQ(mkfifo((folder / "pipe.txt").c_str(), 0644), 0);
  }
  void TearDown() override { fs::remove_all(folder); }

  struct Found {
    std::string name;
    DWORD attributes;
    DWORD size;
  };

  // Every match of the pattern in the fixture, in the order reported.
  std::vector<Found> List(const std::string& pattern) const {
    std::vector<Found> found;
    WIN32_FIND_DATAW data;
    const std::u16string wide = *Utf8ToUtf16((folder / pattern).string());
    HANDLE search = FindFirstFileW(wide.c_str(), &data);
    if (search == INVALID_HANDLE_VALUE)
      return found;
    // FindFirstFileW has already filled data with the first match, so it is recorded before the
    // search moves on.
    do
      found.push_back({Utf16ToUtf8(data.cFileName), data.dwFileAttributes, data.nFileSizeLow});
    while (FindNextFileW(search, &data));
    // FindNextFileW returns false both at the end and on an error, and only the last error tells
    // them apart. It is read before FindClose, which might change it.
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
    EXPECT_TRUE(FindClose(search));
    return found;
  }

  static std::vector<std::string> Names(const std::vector<Found>& found) {
    std::vector<std::string> names;
    for (const Found& f : found)
      names.push_back(f.name);
    return names;
  }

  DWORD Attributes(const std::string& name) const {
    const std::u16string wide = *Utf8ToUtf16((folder / name).string());
    return GetFileAttributesW(wide.c_str());
  }

  fs::path folder;
};

TEST_F(FolderFixture, EveryNameListsFoldersAndRegularFilesInByteOrder) {
  // Capitals sort before small letters, and "link.txt" comes before "linked" because '.' (2E) is
  // below 'e' (65).
  const std::vector<std::string> expected = {".hidden.txt", "Archive.2024", "a.txt", "b.TXT",
                                             "link.txt",    "linked",       "notes", "readme"};
  EXPECT_EQ(Names(List("*.*")), expected);
}

TEST_F(FolderFixture, PatternKeepsMatchingNamesWhateverTheirCase) {
  const std::vector<Found> found = List("*.txt");
  EXPECT_EQ(Names(found), (std::vector<std::string>{".hidden.txt", "a.txt", "b.TXT", "link.txt"}));
  EXPECT_EQ(found[2].size, 2u);
  EXPECT_EQ(found[3].size, 1u); // the linked file's size
}

TEST_F(FolderFixture, AttributesTellFoldersHiddenAndNormalEntries) {
  for (const Found& f : List("*.*")) {
    const bool folderEntry = f.name == "Archive.2024" || f.name == "linked" || f.name == "notes";
    EXPECT_EQ((f.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0, folderEntry) << f.name;
    EXPECT_EQ((f.attributes & FILE_ATTRIBUTE_HIDDEN) != 0, f.name[0] == '.') << f.name;
    // NORMAL is compared with == because it stands alone: an entry that is hidden or a folder must
    // not carry it.
    EXPECT_EQ(f.attributes == FILE_ATTRIBUTE_NORMAL, !folderEntry && f.name[0] != '.') << f.name;
    EXPECT_EQ(f.attributes, Attributes(f.name)) << f.name;
  }
}

TEST_F(FolderFixture, FailuresTellAMissingFolderFromNoMatch) {
  WIN32_FIND_DATAW data;
  struct Case {
    std::string pattern;
    DWORD error;
  } cases[] = {{(folder / "*.doc").string(), ERROR_FILE_NOT_FOUND},
               {(folder / "missing" / "*.*").string(), ERROR_PATH_NOT_FOUND},
               {(folder / "a.txt" / "*.*").string(), ERROR_PATH_NOT_FOUND},
               {"no-folder-part", ERROR_PATH_NOT_FOUND}};
  for (const Case& c : cases) {
    // Clears the code of the case before, so a call that set no error could not pass on a leftover
    // value.
    SetLastError(0);
    EXPECT_EQ(FindFirstFileW(Utf8ToUtf16(c.pattern)->c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), c.error) << c.pattern;
  }
}

TEST_F(FolderFixture, MissingAndDanglingPathsHaveNoAttributes) {
  // The last name goes through a regular file as if it were a folder, so the lookup fails on the
  // way and not at the final name.
  for (const char* name : {"missing", "dangling.txt", "a.txt/below"}) {
    SetLastError(0);
    EXPECT_EQ(Attributes(name), INVALID_FILE_ATTRIBUTES) << name;
    EXPECT_NE(GetLastError(), 0u) << name;
  }
  EXPECT_EQ(GetFileAttributesW(u""), INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(GetFileAttributesW(u"/") & FILE_ATTRIBUTE_DIRECTORY);
}

TEST_F(FolderFixture, ReadOnlyMeansThisUserMayNotWrite) {
  if (!UnprivilegedIds())
    GTEST_SKIP() << "no unprivileged user to run as";
  // mkdtemp makes the folder accessible to its owner only, so it is opened up for the child, which
  // runs as another user. "a.txt" then gets read permission alone and "mine.txt" full permissions.
  fs::permissions(folder, fs::perms::all);
  std::ofstream(folder / "mine.txt") << "m";
  fs::permissions(folder / "a.txt",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(folder / "mine.txt", fs::perms::all);
  // The child hands its findings back as text and the comparison is made here, in the test
  // process.
  const auto attributes = RunUnprivileged([&] {
    return std::to_string(Attributes("a.txt")) + " " + std::to_string(Attributes("mine.txt"));
  });
  ASSERT_TRUE(attributes);
  EXPECT_EQ(*attributes,
            std::to_string(FILE_ATTRIBUTE_READONLY) + " " + std::to_string(FILE_ATTRIBUTE_NORMAL));
}

TEST_F(FolderFixture, AnUnreadableFolderListsNothing) {
  if (!UnprivilegedIds())
    GTEST_SKIP() << "no unprivileged user to run as";
  fs::permissions(folder, fs::perms::owner_all);
  // Leaves others with execute but not read permission: the child can pass through the folder but
  // cannot list its names, so the expected error is access denied and not a missing path.
  fs::permissions(folder, fs::perms::others_exec, fs::perm_options::add);
  const auto listed = RunUnprivileged([&] {
    WIN32_FIND_DATAW data;
    const HANDLE search = FindFirstFileW(Utf8ToUtf16((folder / "*.*").string())->c_str(), &data);
    return std::to_string(search == INVALID_HANDLE_VALUE) + " " + std::to_string(GetLastError());
  });
  ASSERT_TRUE(listed);
  EXPECT_EQ(*listed, "1 " + std::to_string(ERROR_ACCESS_DENIED));
}

} // namespace
