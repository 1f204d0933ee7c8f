// The folders of src/ form layers: a file includes headers of its own folder
// and of the folders below it, never of one above or beside it, and no two
// source units (a header and the source of the same name) include each
// other's headers. The table below is the order; a new folder must be placed
// in it before it can hold code.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct TLayer {
  const char* folder;
  std::vector<const char*> below; // the folders it may include, besides its own
};

// Each folder lists only the layers right beneath it; what those may include,
// it may include too.
const std::vector<TLayer> kLayers = {
    // The platform: the core system calls, then what speaks to the host.
    {"platform/core", {}},
    {"platform/core/x11", {"platform/core"}},
    {"platform/core/sound", {"platform/core"}},
    {"platform/core/dialogs", {"platform/core"}},
    {"platform/core/testing", {"platform/core"}},
    {"platform/connmgr", {"platform/core"}},
    {"platform/mail/format", {"platform/core"}},
    {"platform/mail/handover", {"platform/mail/format"}},
    {"platform/mail", {"platform/mail/handover"}},
    // The class library, bottom to top.
    {"platform/classlib/objects", {"platform/core"}},
    {"platform/classlib/forms", {"platform/classlib/objects"}},
    {"platform/classlib/fltk_tuning", {"platform/classlib/forms"}},
    {"platform/classlib/host", {"platform/classlib/fltk_tuning", "platform/core/x11"}},
    {"platform/classlib/pictures", {"platform/classlib/host"}},
    {"platform/classlib/controls", {"platform/classlib/pictures", "platform/core/sound"}},
    {"platform/classlib/windows", {"platform/classlib/controls"}},
    {"platform/classlib/accessibility", {"platform/classlib/windows"}},
    {"platform/classlib/form_text", {"platform/classlib/windows"}},
    {"platform/classlib/testing", {"platform/classlib/windows"}},
    // The program: the calculator and the companion library side by side,
    // the receipt over both, the program's entry over all.
    // The engine raises the class library's conversion error, a header of its
    // own; the engine's link test keeps the class library's code out of it.
    {"calculator/engine", {"platform/classlib/objects"}},
    {"calculator", {"calculator/engine", "platform/classlib/windows"}},
    {"pocketops", {"platform/core/dialogs", "platform/connmgr"}},
    {"receipt/journal", {"platform/core"}},
    {"receipt",
     {"calculator", "pocketops", "receipt/journal", "platform/core/sound",
      "platform/classlib/windows"}},
    {"app", {"receipt", "platform/core/x11"}},
};

const TLayer* FindLayer(const std::string& folder) {
  for (const TLayer& layer : kLayers)
    if (folder == layer.folder)
      return &layer;
  return nullptr;
}

// Every folder a layer may include: itself and all it stands on.
std::set<std::string> Reach(const std::string& folder) {
  std::set<std::string> reach{folder};
  std::vector<std::string> open{folder};
  while (!open.empty()) {
    const TLayer* layer = FindLayer(open.back());
    open.pop_back();
    if (!layer)
      continue;
    for (const char* below : layer->below)
      if (reach.insert(below).second)
        open.push_back(below);
  }
  return reach;
}

struct TSourceFile {
  std::string path;                  // relative to src/, as includes name it
  std::vector<std::string> includes; // quoted includes that name a file of src/
};

std::string FolderOf(const std::string& path) {
  return fs::path(path).parent_path().generic_string();
}

std::string UnitOf(const std::string& path) {
  return fs::path(path).replace_extension().generic_string();
}

std::vector<TSourceFile> ReadSources(const fs::path& root) {
  static const std::regex include(R"(^\s*#\s*include\s*\"([^\"]+)\")");
  std::vector<TSourceFile> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string extension = entry.path().extension().string();
    if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp"))
      continue;
    TSourceFile file{fs::relative(entry.path(), root).generic_string(), {}};
    std::ifstream in(entry.path());
    std::smatch match;
    for (std::string line; std::getline(in, line);)
      if (std::regex_search(line, match, include) && fs::exists(root / match[1].str()))
        file.includes.push_back(match[1].str());
    files.push_back(std::move(file));
  }
  return files;
}

// What the checks find wrong, one line per fault.
std::vector<std::string> LayerFaults(const fs::path& root) {
  const std::vector<TSourceFile> files = ReadSources(root);
  std::vector<std::string> faults;
  std::map<std::string, std::set<std::string>> unitIncludes;
  for (const TSourceFile& file : files) {
    const std::string folder = FolderOf(file.path);
    if (!FindLayer(folder)) {
      faults.push_back(file.path + ": its folder has no place among the layers");
      continue;
    }
    const std::set<std::string> reach = Reach(folder);
    for (const std::string& header : file.includes) {
      if (!reach.count(FolderOf(header)))
        faults.push_back(file.path + " includes " + header + ", which is not beneath it");
      if (UnitOf(header) != UnitOf(file.path))
        unitIncludes[UnitOf(file.path)].insert(UnitOf(header));
    }
  }
  for (const auto& [unit, included] : unitIncludes)
    for (const std::string& other : included)
      if (unit < other && unitIncludes[other].count(unit))
        faults.push_back(unit + " and " + other + " include each other's headers");
  return faults;
}

std::string Lines(const std::vector<std::string>& faults) {
  std::string text;
  for (const std::string& fault : faults)
    text += fault + "\n";
  return text;
}

TEST(IncludeLayers, EveryIncludeOfTheSourcesPointsDownAndNoTwoUnitsIncludeEachOther) {
  const std::vector<std::string> faults = LayerFaults(fs::path(TALLYSTRIP_SOURCE_DIR) / "src");
  EXPECT_TRUE(faults.empty()) << Lines(faults);
}

// The checks catch what they are for: on a small tree of their own, an
// include upwards, one sideways, a pair of units in a loop and a folder with
// no place are each reported, and a clean tree is not.
class IncludeLayersOnATree : public ::testing::Test {
protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("include-layers-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    Write("platform/core/unicode.h", "");
    Write("platform/classlib/objects/component.h", "#include \"platform/core/unicode.h\"\n");
    Write("calculator/engine/number_format.h", "");
    Write("pocketops/pocketops.h", "");
  }
  void TearDown() override { fs::remove_all(root_); }

  void Write(const std::string& path, const std::string& text) {
    fs::create_directories((root_ / path).parent_path());
    std::ofstream(root_ / path) << text;
  }

  fs::path root_;
};

TEST_F(IncludeLayersOnATree, ACleanTreePasses) {
  EXPECT_EQ(Lines(LayerFaults(root_)), "");
}

TEST_F(IncludeLayersOnATree, EachKindOfFaultIsReported) {
  using TFiles = std::vector<std::pair<std::string, std::string>>;
  const struct {
    TFiles planted;
    const char* fault;
  } cases[] = {
      {{{"platform/core/unicode.cpp", "#include \"platform/classlib/objects/component.h\"\n"}},
       "platform/core/unicode.cpp includes platform/classlib/objects/component.h, which is not "
       "beneath it"},
      {{{"calculator/engine/number_format.cpp", "#include \"pocketops/pocketops.h\"\n"}},
       "calculator/engine/number_format.cpp includes pocketops/pocketops.h, which is not "
       "beneath it"},
      {{{"platform/core/last_error.h", "#include \"platform/core/unicode.h\"\n"},
        {"platform/core/unicode.cpp", "#include \"platform/core/last_error.h\"\n"}},
       "platform/core/last_error and platform/core/unicode include each other's headers"},
      {{{"platform/nowhere/thing.h", ""}}, "platform/nowhere/thing.h: its folder has no place"},
  };
  for (const auto& fault : cases) {
    SCOPED_TRACE(fault.fault);
    for (const auto& [path, text] : fault.planted)
      Write(path, text);
    const std::string found = Lines(LayerFaults(root_));
    EXPECT_NE(found.find(fault.fault), std::string::npos) << found;
    for (const auto& [path, text] : fault.planted)
      fs::remove(root_ / path);
  }
}

} // namespace
