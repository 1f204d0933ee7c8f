/*
 * Tests PickFile both through its helper functions and as a whole window. RunPicker queues a
 * script and then calls PickFile, which blocks while the script works the controls through a
 * Picker; results are mostly collected in captured variables and checked once the window has gone.
 * UserHome redirects the home folder so that the starting point is known. RealKeys takes another
 * path: it sends keystrokes from outside to a window under a real window manager.
 */
#include "receipt/file_picker.h"

#include "list_tap.h"
#include "platform/classlib/controls/button.h"
#include "platform/classlib/controls/combo_box.h"
#include "platform/classlib/controls/edit.h"
#include "platform/classlib/controls/list_box.h"
#include "platform/classlib/testing/test_kit.h"
#include "platform/classlib/windows/application.h"
#include "platform/classlib/windows/form.h"
#include "temp_folder.h"
#include "unprivileged_child.h"

#include <FL/Fl.H>
#include <FL/Fl_Choice.H>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

// After gtest: Xlib's None and Bool macros would break its names.
#include "dialog_driver.h"

#include <functional>
#include <map>
#include <optional>

namespace {

// The count includes an empty last part even though that part is not stored: "Text|*.txt|" counts
// 3 but yields two parts, and an empty filter counts 1 and yields none. An empty part in the
// middle, as in "A||B", is kept.
TEST(SplitFilter, CutsAtEachBarAndDropsAnEmptyLastPart) {
  const struct {
    std::string filter;
    int count;
    StringArray parts;
  } cases[] = {
      {"Text files (*.txt)|*.txt", 2, {"Text files (*.txt)", "*.txt"}},
      {"Text|*.txt|All|*.*", 4, {"Text", "*.txt", "All", "*.*"}},
      {"Text|*.txt|", 3, {"Text", "*.txt"}},
      {"Lonely", 1, {"Lonely"}},
      {"A||B", 3, {"A", "", "B"}},
      {"", 1, {}},
      {"|", 2, {""}},
  };
  for (const auto& c : cases) {
    // Filled beforehand to show that old contents are cleared and not added to.
    StringArray parts{"left over"};
    EXPECT_EQ(SplitFilter(c.filter, '|', parts), c.count) << c.filter;
    EXPECT_EQ(parts, c.parts) << c.filter;
  }
}

// A trailing slash makes no difference: "/Notes/Sub/" and "/Notes/Sub" both lead to "/Notes/". The
// root, an empty path and a bare name have no parent and give an empty string.
TEST(ParentFolder, GoesOneLevelUpWithATrailingSlash) {
  const std::pair<std::string, std::string> cases[] = {
      {"/Notes/Sub/", "/Notes/"},
      {"/Notes/Sub", "/Notes/"},
      {"/Notes/", "/"},
      {"/Notes", "/"},
      {"/", ""},
      {"", ""},
      {"Notes", ""},
  };
  for (const auto& [folder, parent] : cases)
    EXPECT_EQ(ParentFolder(folder), parent) << folder;
}

TEST(ListFolders, AnUnreadableFolderListsNothing) {
  // The superuser may read any folder whatever its permissions, so the check means something only
  // under an ordinary user's id.
  if (!UnprivilegedIds())
    GTEST_SKIP() << "no unprivileged user to run as";
  TempFolder folder;
  std::filesystem::create_directories(folder / "open/inner");
  std::filesystem::create_directories(folder / "closed/inner");
  // The temp folder itself must be opened up as well, or the other user could not even reach the
  // two folders inside it.
  std::filesystem::permissions(folder.Path(), std::filesystem::perms::all);
  std::filesystem::permissions(folder / "open", std::filesystem::perms::all);
  std::filesystem::permissions(folder / "closed", std::filesystem::perms::owner_all);
  const auto counts = RunUnprivileged([&] {
    std::string counts;
    for (const char* name : {"open", "closed"}) {
      TStringList list;
      ListFolders(folder / name, list);
      counts += std::to_string(list.Count()) + " ";
      ClearList(list);
    }
    return counts;
  });
  // An empty result means the child delivered nothing, and must stop the test before the text is
  // read. Otherwise "open" contributes "1 " for its inner folder and "closed" contributes "0 ".
  ASSERT_TRUE(counts);
  EXPECT_EQ(*counts, "1 0 ");
}

// The picker's controls, found by name on its window.
struct Picker {
  // Only a reference, so a Picker must not be used after its form has gone.
  TCustomForm& form;
  template <class Control>
  Control& Find(const char* name) const {
    // The caller must name an existing control of the asked type, because the result of the cast
    // is turned into a reference directly.
    return *dynamic_cast<Control*>(form.FindComponent(name));
  }
  TListBox& Folders() const { return Find<TListBox>("FolderList"); }
  TListBox& Files() const { return Find<TListBox>("FileList"); }
  TEdit& PathBox() const { return Find<TEdit>("PathBox"); }
  TComboBox& FilterBox() const { return Find<TComboBox>("FilterBox"); }

  // Returns copies, so that a script can carry the names out and compare them after the window has
  // closed.
  static std::vector<std::string> Names(TListBox& list) {
    std::vector<std::string> names;
    for (int i = 0; i < list.Items().Count(); ++i)
      names.push_back(list.Items()[i]);
    return names;
  }

  static void Tap(TListBox& list, const std::string& name, bool twice = false) {
    TapEntry(list, name, twice);
  }

  // Goes up to the root, then opens each folder of an absolute path in turn.
  void Open(const std::filesystem::path& path) const {
    // For "/a/b" this taps ".." until the path box shows "/", then taps "a" and "b". The root has
    // an empty relative path, so Open("/") only climbs. Each part must be listed as a folder at
    // its turn.
    while (PathBox().Text() != "/")
      Tap(Folders(), "..");
    for (const auto& part : path.relative_path())
      Tap(Folders(), part.string());
  }

  // Where ".." leads.
  std::string Up() const { return dynamic_cast<TString*>(Folders().Items().Objects(0))->Str; }

  // The control with the keyboard focus, by name.
  std::string Focused() const {
    // Focus on anything else yields "none", which then shows up plainly in a compared list.
    for (const char* name :
         {"FolderList", "FileList", "FilterBox", "PathBox", "OkButton", "CancelButton"})
      if (Find<TControl>(name).Focused())
        return name;
    return "none";
  }

  // Sends both halves of a keystroke, because it matters which half a control acts on: the folder
  // list opens its selection when Enter is released.
  void Key(int key, const std::string& text = "", int state = 0) const {
    PressKey(form, key, text, state);
    ReleaseKey(form, key);
  }

  void ChooseFilter(int index) const {
    // picked() sets the item and runs the callback as a user's choice would, while value() alone
    // would leave the file list unchanged. The index counts label and pattern pairs from zero.
    auto& choice = static_cast<Fl_Choice&>(FilterBox().Widget());
    choice.picked(choice.menu() + index);
  }
};

// Runs the picker with a script that drives it; what PickFile gave back.
struct Picked {
  bool accepted;
  std::string path;
};

Picked RunPicker(const std::function<void(Picker&)>& script,
                 const std::string& filter = "Text files (*.txt)|*.txt") {
  // Queued before PickFile is called, because that call returns only once the window has ended. A
  // script may finish without closing the window; the picker then ends without a choice.
  PushModalScript([&](TCustomForm& form) {
    WaitUntilShown(form);
    Picker picker{form};
    script(picker);
  });
  // Starts with a text that no picker returns, so that an empty path afterwards proves PickFile
  // cleared it.
  Picked picked{false, "not cleared"};
  picked.accepted = PickFile("receipt.txt loading..", filter, picked.path);
  return picked;
}

// A home folder of the test's own, with the desktop's Documents folder set
// to "Papers" under it when asked; the settings it replaces come back after.
class UserHome {
public:
  // A variable that was not set gets no entry in saved_, which is how the destructor knows to
  // unset it again. The Papers folder is not created here; a test that wants it must make it.
  explicit UserHome(bool documentsSetting = true) {
    for (const char* name : {"HOME", "XDG_CONFIG_HOME"})
      if (const char* value = std::getenv(name))
        saved_[name] = value;
    std::filesystem::create_directories(home() / ".config");
    if (documentsSetting)
      WriteBytes(home() / ".config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
    setenv("HOME", home().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home() / ".config").c_str(), 1);
  }
  ~UserHome() {
    // The variables are put back in the destructor's body, before the members are destroyed and
    // the temp folder goes with them.
    for (const char* name : {"HOME", "XDG_CONFIG_HOME"})
      if (saved_.count(name))
        setenv(name, saved_[name].c_str(), 1);
      else
        unsetenv(name);
  }
  std::filesystem::path home() const { return folder_.Path() / "home"; }
  std::filesystem::path documents() const { return home() / "Papers"; }

private:
  TempFolder folder_;
  std::map<std::string, std::string> saved_;
};

class PickerFixture : public testing::Test {
protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    notes = folder.Path() / "Notes";
    fs::create_directories(notes / "sub");
    fs::create_directories(notes / "Sub.d");
    // The names probe the pattern *.txt: B.TXT matches because case is ignored, while "a.txt "
    // with its trailing blank does not.
    for (const char* name : {"a.txt", "a.txt ", "B.TXT", "c.log", "readme"})
      WriteBytes((notes / name).string(), name);
    // The pipe's name matches the pattern, but it is not a regular file, so it must not appear in
    // any list.
    ASSERT_EQ(mkfifo((notes / "pipe.txt").c_str(), 0600), 0);
  }

  UserHome user;
  TempFolder folder;
  std::filesystem::path notes;
};

TEST_F(PickerFixture, BrowsingToAFolderListsItsFoldersAndMatchingFiles) {
  std::vector<std::string> rootFolders, folders, files;
  std::string shownPath;
  const Picked picked = RunPicker([&](Picker& p) {
    p.Open("/");
    rootFolders = p.Names(p.Folders());
    p.Open(notes);
    folders = p.Names(p.Folders());
    files = p.Names(p.Files());
    shownPath = p.PathBox().Text();
  });
  ASSERT_FALSE(rootFolders.empty());
  EXPECT_EQ(rootFolders[0], "..");
  EXPECT_NE(std::find(rootFolders.begin(), rootFolders.end(), "tmp"), rootFolders.end());
  EXPECT_EQ(folders, (std::vector<std::string>{"..", "Sub.d", "sub"}));
  // Names sort by their bytes, so capitals come first: "B" is 0x42 and "a" is 0x61. The folders
  // "Sub.d" and "sub" follow the same order.
  EXPECT_EQ(files, (std::vector<std::string>{"B.TXT", "a.txt"}));
  EXPECT_EQ(shownPath, notes.string());
  EXPECT_FALSE(picked.accepted); // closed without a choice
  EXPECT_EQ(picked.path, "");
}

TEST_F(PickerFixture, TheEntryTappedIsReturnedAsItIsNamed) {
  // Two of these names differ only in a trailing blank. Trimming the name anywhere on its way
  // would return the wrong one of two existing files.
  for (const std::string name : {"a.txt ", "a.txt", "B.TXT"}) {
    std::string shown;
    const Picked picked = RunPicker(
        [&](Picker& p) {
          p.Open(notes);
          p.Tap(p.Files(), name);
          shown = p.PathBox().Text();
          ClickControl(p.Find<TButton>("OkButton"));
        },
        "All|*.*");
    EXPECT_EQ(shown, (notes / name).string());
    EXPECT_TRUE(picked.accepted) << name;
    EXPECT_EQ(picked.path, (notes / name).string());
  }
}

TEST_F(PickerFixture, ADoubleTapAcceptsTheFileAtOnce) {
  const Picked picked = RunPicker([&](Picker& p) {
    p.Open(notes);
    // The second tap ends the picker by itself, so no click on OK follows.
    p.Tap(p.Files(), "B.TXT", true);
  });
  EXPECT_TRUE(picked.accepted);
  EXPECT_EQ(picked.path, (notes / "B.TXT").string());
}

TEST_F(PickerFixture, EveryOtherEndingReturnsFalseWithAnEmptyPath) {
  // PickFile gets a path that holds text already, so each ending must clear it as well as return
  // false. In several of them a file has been selected first, to show that the selection does not
  // leak out.
  const std::pair<const char*, std::function<void(Picker&)>> endings[] = {
      {"OK on the start folder", [](Picker& p) { ClickControl(p.Find<TButton>("OkButton")); }},
      {"OK on a folder",
       [&](Picker& p) {
         p.Open(notes);
         ClickControl(p.Find<TButton>("OkButton"));
       }},
      {"Cancel",
       [&](Picker& p) {
         p.Open(notes);
         p.Tap(p.Files(), "a.txt");
         ClickControl(p.Find<TButton>("CancelButton"));
       }},
      {"Escape",
       [&](Picker& p) {
         p.Open(notes);
         p.Tap(p.Files(), "a.txt");
         PressKey(p.form, FL_Escape, "\x1b");
       }},
      {"closing the window",
       [&](Picker& p) {
         p.Open(notes);
         p.Tap(p.Files(), "a.txt");
         p.form.Close();
       }},
      {"a file gone before OK",
       [&](Picker& p) {
         p.Open(notes);
         p.Tap(p.Files(), "a.txt");
         // The file is still listed and selected at this point, so OK has to look at the disk
         // again and not trust the list.
         std::filesystem::remove(notes / "a.txt");
         ClickControl(p.Find<TButton>("OkButton"));
       }},
  };
  for (const auto& [name, ending] : endings) {
    const Picked picked = RunPicker(ending);
    EXPECT_FALSE(picked.accepted) << name;
    EXPECT_EQ(picked.path, "") << name;
  }
}

TEST_F(PickerFixture, UpLeadsToTheParentAndAtTheRootToTheRoot) {
  RunPicker([&](Picker& p) {
    p.Open("/");
    const std::vector<std::string> atRoot = p.Names(p.Folders());
    // ParentFolder("/") gives an empty string, yet the picker's entry must hold "/", so that going
    // up from the root stays there.
    EXPECT_EQ(p.Up(), "/");
    p.Tap(p.Folders(), "..");
    EXPECT_EQ(p.PathBox().Text(), "/");
    EXPECT_EQ(p.Names(p.Folders()), atRoot);
    p.Tap(p.Folders(), "tmp");
    EXPECT_EQ(p.PathBox().Text(), "/tmp");
    p.Tap(p.Folders(), "..");
    EXPECT_EQ(p.PathBox().Text(), "/");
    p.Open(notes / "sub");
    // The folder behind ".." carries a trailing slash, and the path box shows it after going up.
    // Tapping down into a folder shows the path without one, as with "/tmp" above.
    EXPECT_EQ(p.Up(), notes.string() + "/");
    p.Tap(p.Folders(), "..");
    EXPECT_EQ(p.PathBox().Text(), notes.string() + "/");
    EXPECT_EQ(p.Names(p.Folders()), (std::vector<std::string>{"..", "Sub.d", "sub"}));
  });
}

TEST(PickerStart, OpensOnTheDocumentsFolderElseHomeAndListsIt) {
  const struct {
    const char* name;
    bool setting, documentsThere;
    bool startsInDocuments;
  } cases[] = {
      {"Documents set and there", true, true, true},
      {"Documents set but missing", true, false, false},
      {"no Documents setting", false, true, false},
  };
  for (const auto& c : cases) {
    // Built anew for each case, so that one case's folders and variables are gone before the next
    // begins.
    UserHome user(c.setting);
    std::filesystem::create_directories(user.home() / "inhome");
    WriteBytes(user.home() / "h.txt", "h");
    if (c.documentsThere) {
      std::filesystem::create_directories(user.documents() / "sub");
      WriteBytes(user.documents() / "p.txt", "p");
      WriteBytes(user.documents() / "p.log", "p");
    }
    const std::filesystem::path start = c.startsInDocuments ? user.documents() : user.home();
    // Papers is listed only where the case created it. The .config folder comes from UserHome and
    // stands last because of its dot.
    const std::vector<std::string> folders =
        c.startsInDocuments ? std::vector<std::string>{"..", "sub"}
        : c.documentsThere  ? std::vector<std::string>{"..", "Papers", "inhome", ".config"}
                            : std::vector<std::string>{"..", "inhome", ".config"};
    const std::string file = c.startsInDocuments ? "p.txt" : "h.txt";
    // Twice: what the first showing browsed to is not kept.
    for (int showing = 0; showing < 2; ++showing)
      RunPicker(
          [&](Picker& p) {
            EXPECT_EQ(p.PathBox().Text(), start.string()) << c.name;
            EXPECT_EQ(p.Names(p.Folders()), folders) << c.name;
            EXPECT_EQ(p.Up(), start.parent_path().string() + "/") << c.name;
            EXPECT_EQ(p.Names(p.Files()), std::vector<std::string>{file}) << c.name;
            // The filter lists the folder shown.
            p.ChooseFilter(1);
            // The second filter takes every name: Documents then shows p.txt and p.log, while home
            // still has only h.txt.
            EXPECT_EQ(p.Names(p.Files()).size(), c.startsInDocuments ? 2u : 1u) << c.name;
            // Entry 0 is "..", so this enters the first real folder and leaves the picker
            // somewhere other than its start.
            p.Tap(p.Folders(), folders[1]);
          },
          "Text|*.txt|All|*.*");
  }
}

TEST_F(PickerFixture, NamesStartingWithADotComeLast) {
  for (const char* name : {"b", ".a", "A", ".z", "c"})
    std::filesystem::create_directories(notes / "mixed" / name);
  for (const char* name : {"b.txt", ".h.txt", "A.txt"})
    WriteBytes((notes / "mixed" / name).string(), name);
  RunPicker([&](Picker& p) {
    p.Open(notes / "mixed");
    // A dot sorts below the letters as a byte, so plain byte order would put .a first. Names with
    // a leading dot therefore form a second group, and each group is sorted within itself.
    EXPECT_EQ(p.Names(p.Folders()), (std::vector<std::string>{"..", "A", "b", "c", ".a", ".z"}));
    EXPECT_EQ(p.Names(p.Files()), (std::vector<std::string>{"A.txt", "b.txt", ".h.txt"}));
  });
}

TEST_F(PickerFixture, ANameWithControlCharactersIsPickedByItsRealName) {
  // A file name on Linux may hold any byte but a slash and NUL. However the list draws the line
  // break and the tab, the path returned must contain them unchanged.
  const std::string name = "two\nlines\t.txt";
  WriteBytes((notes / name).string(), "x");
  const Picked picked = RunPicker([&](Picker& p) {
    p.Open(notes);
    p.Tap(p.Files(), name);
    ClickControl(p.Find<TButton>("OkButton"));
  });
  EXPECT_TRUE(picked.accepted);
  EXPECT_EQ(picked.path, (notes / name).string());
}

TEST_F(PickerFixture, TabAndShiftTabGoRoundTheControlsInOrder) {
  std::vector<std::string> forwards, backwards;
  RunPicker([&](Picker& p) {
    // The focus on opening is recorded first, so six Tabs make seven entries and the last equals
    // the first. The way back starts from there and records only after each key, so it has six
    // entries.
    forwards.push_back(p.Focused());
    for (int i = 0; i < 6; ++i) {
      p.Key(FL_Tab, "\t");
      forwards.push_back(p.Focused());
    }
    for (int i = 0; i < 6; ++i) {
      p.Key(FL_Tab, "\t", FL_SHIFT);
      backwards.push_back(p.Focused());
    }
  });
  EXPECT_EQ(forwards, (std::vector<std::string>{"FolderList", "FileList", "FilterBox", "PathBox",
                                                "OkButton", "CancelButton", "FolderList"}));
  EXPECT_EQ(backwards, (std::vector<std::string>{"CancelButton", "OkButton", "PathBox", "FilterBox",
                                                 "FileList", "FolderList"}));
}

TEST_F(PickerFixture, KeysWalkTheFoldersAndPickAFile) {
  std::vector<std::string> shown;
  const Picked picked = RunPicker([&](Picker& p) {
    // Going into "sub" leaves one entry in the folder list, so the first Down can only select ".."
    // and Enter leads back to notes.
    p.Open(notes / "sub"); // empty: ".." alone
    p.Folders().SetFocus();
    p.Key(FL_Down);
    p.Key(FL_Enter, "\r");
    shown.push_back(p.PathBox().Text());
    p.Key('s', "s"); // type-ahead: the first name starting with "s", case aside
    // "Sub.d" stands before "sub" in the list, so the letter finds it first. It is empty too,
    // which is why the Up that follows lands on "..".
    p.Key(FL_Enter, "\r");
    shown.push_back(p.PathBox().Text());
    p.Key(FL_Up);
    p.Key(FL_Enter, "\r");
    shown.push_back(p.PathBox().Text());
    // Moves from the folder list to the file list, where each Down selects the next file and shows
    // its path: first B.TXT, then a.txt.
    p.Key(FL_Tab, "\t");
    p.Key(FL_Down);
    shown.push_back(p.PathBox().Text());
    p.Key(FL_Down);
    shown.push_back(p.PathBox().Text());
    p.Key(FL_Enter, "\r");
  });
  EXPECT_EQ(shown, (std::vector<std::string>{notes.string() + "/", notes.string() + "/Sub.d",
                                             notes.string() + "/", notes.string() + "/B.TXT",
                                             notes.string() + "/a.txt"}));
  EXPECT_TRUE(picked.accepted);
  EXPECT_EQ(picked.path, (notes / "a.txt").string());
}

// The keys as the X server sends them, with openbox managing the windows.
class RealKeys : public testing::Test {
protected:
  void SetUp() override {
    char* argv[] = {const_cast<char*>("openbox"), const_cast<char*>("--sm-disable"), nullptr};
    // The window manager runs beside the test and needs time to start, so the loop below asks up
    // to 100 times, a tenth of a second apart, and fails after about ten seconds.
    ASSERT_EQ(posix_spawnp(&windowManager, "openbox", nullptr, nullptr, argv, environ), 0);
    // openbox is ready once it has announced itself on the root window.
    ASSERT_EQ(RunCommand("for i in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK | "
                         "grep -q 'window id' && exit 0; sleep 0.1; done; exit 1")
                  .status,
              0);
    std::filesystem::create_directories(user.documents() / "sub");
    WriteBytes(user.documents() / "sub/inner.txt", "i");
    WriteBytes(user.documents() / "a.txt", "a");
    WriteBytes(user.documents() / "b.txt", "b");
  }
  void TearDown() override {
    // The id is still zero if nothing was started, and kill with zero would signal the test's own
    // process group.
    if (windowManager > 0) {
      kill(windowManager, SIGTERM);
      // Waits for the process to end, so that it is reaped and the next test's window manager does
      // not meet this one on the display.
      waitpid(windowManager, nullptr, 0);
    }
  }

  UserHome user;
  pid_t windowManager = 0;
};

TEST_F(RealKeys, PickAFileFromTheDocumentsFolder) {
  // The focus starts on the folder list. Five shift+Tabs go backwards over Cancel, OK, the path
  // box and the filter to the file list, where two Downs reach b.txt. In the last case "Down
  // Return" goes up to home, "P Return" comes back into Papers, six Tabs make a full round and the
  // seventh reaches the file list.
  const std::pair<const char*, const char*> cases[] = {
      {"Tab Down Return", "a.txt"},
      {"shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab Down Down Return", "b.txt"},
      {"Down Down Return Tab Down Return", "sub/inner.txt"},
      {"Down Return P Return Tab Tab Tab Tab Tab Tab Tab Down Return", "a.txt"},
  };
  for (const auto& [keys, file] : cases) {
    // The title must equal the one given to PickFile below, because the driver finds its window by
    // it.
    DialogDriver driver({{"receipt.txt loading..", {std::string("key --delay 40 ") + keys}}});
    std::string path;
    const bool accepted = PickFile("receipt.txt loading..", "Text|*.txt", path);
    EXPECT_TRUE(driver.Finished()) << keys;
    EXPECT_TRUE(accepted) << keys;
    EXPECT_EQ(path, (user.documents() / file).string()) << keys;
  }
}
TEST_F(PickerFixture, EnterOnTheFolderListOpensTheSelectedFolder) {
  RunPicker([&](Picker& p) {
    p.Open("/");
    p.Folders().SetItemIndex(p.Folders().Items().IndexOf("tmp"));
    p.Folders().SetFocus();
    // Only the release is sent, with no press before it, which pins down that this half of the
    // keystroke opens the folder.
    ReleaseKey(p.form, FL_Enter);
    EXPECT_EQ(p.PathBox().Text(), "/tmp");
  });
}

TEST_F(PickerFixture, ChangingTheFilterListsTheFolderAgainWithItsPattern) {
  std::vector<std::string> logs, afterTap;
  RunPicker(
      [&](Picker& p) {
        p.Open(notes);
        // The second pattern is written " *.LOG " and still finds c.log, so blanks around it and
        // its case do not count. The third label has no pattern after it, and then every file is
        // listed.
        p.ChooseFilter(1);
        logs = p.Names(p.Files());
        p.Tap(p.Files(), "c.log");
        // The tap has put a file's path into the path box. The new listing must still be of the
        // folder and not of that path.
        p.ChooseFilter(2);
        afterTap = p.Names(p.Files());
      },
      "Text|*.txt|Logs| *.LOG |Everything");
  EXPECT_EQ(logs, std::vector<std::string>{"c.log"});
  EXPECT_EQ(afterTap, (std::vector<std::string>{"B.TXT", "a.txt", "a.txt ", "c.log", "readme"}));
}

TEST(FilePicker, LaysItselfOutForTheDevicesScreen) {
  struct Bounds {
    int left, top, width, height;
    bool operator==(const Bounds&) const = default;
  };
  auto bounds = [](const TControl& c) { return Bounds{c.Left(), c.Top(), c.Width(), c.Height()}; };
  std::map<std::string, Bounds> seen;
  // One slot for each control, filled by its tab position below. at() throws on a position outside
  // 0 to 5, and a position used twice leaves an empty name that fails the comparison.
  std::vector<std::string> tabOrder(6);
  RunPicker([&](Picker& p) {
    for (const char* name :
         {"FilterBox", "FolderList", "FileList", "PathBox", "OkButton", "CancelButton"}) {
      auto& control = p.Find<TControl>(name);
      seen[name] = bounds(control);
      tabOrder.at(control.TabOrder()) = name;
    }
    seen["window"] = {0, 0, p.form.ClientWidth(), p.form.ClientHeight()};
    EXPECT_EQ(p.form.Caption(), "receipt.txt loading..");
    EXPECT_EQ(p.form.BorderStyle(), bsDialog);
    EXPECT_TRUE(p.PathBox().ReadOnly());
    EXPECT_EQ(p.FilterBox().Text(), "Text files (*.txt)");
  });
  EXPECT_EQ(tabOrder, (std::vector<std::string>{"FolderList", "FileList", "FilterBox", "PathBox",
                                                "OkButton", "CancelButton"}));
  // The filter box's height is not fixed here, so everything below is measured from it. With a
  // height h, the folder list starts at 4 + h, the file list 67 lower, the path box 67 lower
  // again, and the buttons 24 below that.
  const Bounds& filter = seen["FilterBox"];
  EXPECT_EQ(filter.left, 8);
  EXPECT_EQ(filter.top, 2);
  EXPECT_EQ(filter.width, 216);
  for (const char* name : {"FolderList", "FileList", "PathBox"}) {
    EXPECT_EQ(seen[name].left, 8) << name;
    EXPECT_EQ(seen[name].width, 216) << name;
  }
  EXPECT_EQ(seen["FolderList"].top, filter.top + filter.height + 2);
  EXPECT_EQ(seen["FolderList"].height, 65);
  EXPECT_EQ(seen["FileList"].top, seen["FolderList"].top + 65 + 2);
  EXPECT_EQ(seen["FileList"].height, 65);
  EXPECT_EQ(seen["PathBox"].top, seen["FileList"].top + 65 + 2);
  EXPECT_EQ(seen["PathBox"].height, 22);
  const Bounds& ok = seen["OkButton"];
  const Bounds& cancel = seen["CancelButton"];
  EXPECT_EQ(ok.left, 8);
  EXPECT_EQ(ok.top, seen["PathBox"].top + 22 + 2);
  EXPECT_EQ(cancel.top, ok.top);
  // The Cancel button's right edge falls at 224, in line with the boxes above it.
  EXPECT_EQ(cancel.left + cancel.width, 8 + 216);
  // Nothing is clipped: every control lies inside the window.
  const Bounds& window = seen["window"];
  for (const auto& [name, b] : seen)
    if (name != "window") {
      EXPECT_LE(b.left + b.width, window.width) << name;
      EXPECT_LE(b.top + b.height, window.height) << name;
    }
  // Auto size keeps the 8-pixel right margin, so the window comes out 232
  // wide rather than 228: the filter box is 216 wide from left 8.
  EXPECT_EQ(window.width, 232);
  EXPECT_EQ(window.height, 215);
}

// A folder of 20,000 matching files, with one sub-folder and two log files.
class BigFolder : public testing::Test {
protected:
  void SetUp() override {
    big = folder.Path() / "big";
    std::filesystem::create_directories(big / "other/inner");
    WriteBytes((big / "other/o.txt").string(), "o");
    // Starting at 100000 gives all names six digits, f100000.txt to f119999.txt. The number of
    // files keeps the listing busy long enough for a test to act in the middle of it.
    for (int i = 0; i < 20000; ++i)
      WriteBytes((big / ("f" + std::to_string(100000 + i) + ".txt")).string(), "");
    WriteBytes((big / "x.log").string(), "");
    WriteBytes((big / "y.log").string(), "");
  }

  // Runs the action once the file list holds some of the big folder's files.
  static void DuringListing(Picker& p, std::function<void(Picker&)> action) {
    // FLTK's timeouts take a plain function, so the lambdas handed to them cannot capture anything
    // and reach the poll through this static. Each call replaces the one before, so only one watch
    // can run at a time.
    static std::function<void()> poll;
    poll = [&p, action] {
      // The folder above holds no files, so 200 entries can only come from the big one, and with
      // 20,000 to list the work is then far from done. This relies on the listing letting FLTK's
      // timeouts run in between.
      if (p.Files().Items().Count() >= 200)
        action(p);
      else
        Fl::repeat_timeout(0.001, [](void*) { poll(); });
    };
    Fl::add_timeout(0.001, [](void*) { poll(); });
  }

  TempFolder folder;
  std::filesystem::path big;
};

TEST_F(BigFolder, ATapOnAnotherFolderStopsTheListingAndShowsOnlyTheNewest) {
  std::vector<std::string> folders, files;
  std::string shown;
  RunPicker([&](Picker& p) {
    p.Open(big.parent_path());
    DuringListing(p, [](Picker& q) { q.Tap(q.Folders(), "other"); });
    // The watch is set before this tap, because the tap returns only after the listing has
    // stopped. The tap on "other" happens inside this one, and the lists read next must show
    // nothing left over from "big".
    p.Tap(p.Folders(), "big");
    folders = p.Names(p.Folders());
    files = p.Names(p.Files());
    shown = p.PathBox().Text();
  });
  EXPECT_EQ(shown, (big / "other").string());
  EXPECT_EQ(folders, (std::vector<std::string>{"..", "inner"}));
  EXPECT_EQ(files, std::vector<std::string>{"o.txt"});
}

TEST_F(BigFolder, AFilterChangeStopsTheListingAndListsTheNewPattern) {
  std::vector<std::string> folders, files;
  RunPicker(
      [&](Picker& p) {
        p.Open(big.parent_path());
        // The change comes while .txt names are still being added, so a listing that went on would
        // mix them with the two log files.
        DuringListing(p, [](Picker& q) { q.ChooseFilter(1); });
        p.Tap(p.Folders(), "big");
        folders = p.Names(p.Folders());
        files = p.Names(p.Files());
      },
      "Text|*.txt|Logs|*.log");
  EXPECT_EQ(folders, (std::vector<std::string>{"..", "other"}));
  EXPECT_EQ(files, (std::vector<std::string>{"x.log", "y.log"}));
}

TEST_F(BigFolder, EscapeDuringTheListingEndsThePickerAtOnce) {
  int listedAtEscape = 0, listedAtEnd = 0;
  const Picked picked = RunPicker([&](Picker& p) {
    p.Open(big.parent_path());
    DuringListing(p, [&](Picker& q) {
      // Counted just before the key is sent. The equality at the end then shows that not one more
      // name was added after Escape.
      listedAtEscape = q.Files().Items().Count();
      PressKey(q.form, FL_Escape, "\x1b");
    });
    p.Tap(p.Folders(), "big");
    listedAtEnd = p.Files().Items().Count();
  });
  EXPECT_FALSE(picked.accepted);
  EXPECT_EQ(picked.path, "");
  EXPECT_GT(listedAtEscape, 0);
  EXPECT_EQ(listedAtEnd, listedAtEscape);
}

} // namespace
