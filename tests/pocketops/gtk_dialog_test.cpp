// The open and save dialogs as GTK shows them: read back while they are up,
// from the X display (the title a window manager shows) and from GTK itself
// (the filter and folder its widgets show), then cancelled.
#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/core/unicode.h"
#include "pocketops/pocketops.h"
#include "process_record.h"
#include "run_command.h"

namespace {

// The GTK that FLTK's chooser loads, 2 before 3 as FLTK 1.3 tries them; null
// when the machine has neither and the chooser is FLTK's own.
void* Gtk(int mode) {
  for (const char* name : {"libgtk-x11-2.0.so.0", "libgtk-3.so.0"})
    if (void* library = dlopen(name, RTLD_LAZY | mode))
      return library;
  return nullptr;
}

template <class Function>
Function Symbol(void* library, const char* name) {
  return reinterpret_cast<Function>(dlsym(library, name));
}

// What the user sees of the dialog.
struct ShownDialog {
  bool seen = false;
  std::set<std::string> windowTitles;
  std::string filter;
  std::string folder;
};

std::set<std::string> VisibleWindowTitles() {
  std::istringstream names(
      RunCommand("xdotool search --onlyvisible --name . getwindowname %@").output);
  std::set<std::string> titles;
  for (std::string name; std::getline(names, name);)
    titles.insert(name);
  return titles;
}

// The mapped file chooser among GTK's windows, or null.
void* ShownChooser(void* gtk) {
  using List = void*;
  auto toplevels = Symbol<List (*)()>(gtk, "gtk_window_list_toplevels");
  auto length = Symbol<unsigned (*)(List)>(gtk, "g_list_length");
  auto nth = Symbol<void* (*)(List, unsigned)>(gtk, "g_list_nth_data");
  auto freeList = Symbol<void (*)(List)>(gtk, "g_list_free");
  auto chooserType = Symbol<unsigned long (*)()>(gtk, "gtk_file_chooser_get_type");
  auto isA = Symbol<int (*)(void*, unsigned long)>(gtk, "g_type_check_instance_is_a");
  auto mapped = Symbol<int (*)(void*)>(gtk, "gtk_widget_get_mapped");
  List windows = toplevels();
  void* chooser = nullptr;
  for (unsigned i = 0; i < length(windows); ++i)
    if (void* window = nth(windows, i); isA(window, chooserType()) && mapped(window))
      chooser = window;
  freeList(windows);
  return chooser;
}

// Runs in GTK's loop, which turns while its chooser is up and FLTK's does not.
// It cancels the chooser at every turn until the chooser goes: FLTK listens
// for the answer only once the chooser is mapped, so a first one can be lost.
int Inspect(void* data) {
  auto& shown = *static_cast<ShownDialog*>(data);
  void* gtk = Gtk(RTLD_NOLOAD);
  void* chooser = ShownChooser(gtk);
  if (!chooser)
    return true; // call again
  if (!shown.seen) {
    // Mapped for GTK before the X server has it on screen.
    shown.windowTitles = VisibleWindowTitles();
    if (shown.windowTitles.empty())
      return true;
    shown.seen = true;
    auto currentFilter = Symbol<void* (*)(void*)>(gtk, "gtk_file_chooser_get_filter");
    auto filterName = Symbol<const char* (*)(void*)>(gtk, "gtk_file_filter_get_name");
    auto currentFolder = Symbol<char* (*)(void*)>(gtk, "gtk_file_chooser_get_current_folder");
    auto freeText = Symbol<void (*)(void*)>(gtk, "g_free");
    if (void* filter = currentFilter(chooser))
      shown.filter = filterName(filter);
    if (char* folder = currentFolder(chooser)) {
      shown.folder = folder;
      freeText(folder);
    }
  }
  constexpr int responseCancel = -6;
  Symbol<void (*)(void*, int)>(gtk, "gtk_dialog_response")(chooser, responseCancel);
  return true;
}

// Should FLTK show its own chooser after all, ends it instead of waiting for ever.
void EndFltkChooser(void*) {
  while (Fl_Window* window = Fl::first_window())
    window->hide();
}

class GtkDialog : public testing::Test {
protected:
  void SetUp() override {
    if (!Gtk(0))
      GTEST_SKIP() << "no GTK here: FLTK's own chooser is shown, which the other tests cover";
    Fl::option(Fl::OPTION_FNFC_USES_GTK, true);
    std::filesystem::create_directories(home / ".config");
    std::filesystem::create_directories(home / "Belege");
    std::ofstream(home / ".config/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Belege\"\n";
    savedHome = getenv("HOME");
    setenv("HOME", home.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
  }
  void TearDown() override {
    if (!savedHome.empty())
      setenv("HOME", savedHome.c_str(), 1);
    std::filesystem::remove_all(home);
  }

  // Shows the dialog the way the receipt does, and what the user saw of it.
  ShownDialog Show(int32_t mode) {
    ShownDialog shown;
    void* gtk = Gtk(RTLD_NOLOAD);
    using Poll = int (*)(void*);
    const unsigned poll =
        Symbol<unsigned (*)(unsigned, Poll, void*)>(gtk, "g_timeout_add")(100, Inspect, &shown);
    Fl::add_timeout(20, EndFltkChooser);
    const std::string result =
        Utf16ToUtf8(myOpenSaveDialog(mode, u"", u"Text files (*.txt)\0*.txt\0\0", u"txt"));
    Fl::remove_timeout(EndFltkChooser);
    Symbol<int (*)(unsigned)>(gtk, "g_source_remove")(poll);
    EXPECT_EQ(result, "CANCEL");
    return shown;
  }

  const std::filesystem::path home = MakeTempFolder();
  std::string savedHome;
};

TEST_F(GtkDialog, ShowsTheDesktopsTitleTheFilterOnceAndStartsInDocuments) {
  struct Case {
    int32_t mode;
    std::string title;
  } cases[] = {{0, "Open"}, {1, "Save As"}};
  for (const Case& c : cases) {
    const ShownDialog shown = Show(c.mode);
    ASSERT_TRUE(shown.seen) << "GTK's chooser did not show";
    EXPECT_EQ(shown.windowTitles, std::set<std::string>{c.title});
    EXPECT_EQ(shown.filter, "Text files (*.txt)");
    EXPECT_EQ(shown.folder, (home / "Belege").string());
  }
}

} // namespace
