// What the built and the installed libPocketops.so are as ELF files, and how
// a program bound to it starts.
#include <cctype>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <vector>

#include "process_record.h"
#include "run_command.h"

namespace {

// The text of readelf's columns as printed. section is "UND" for a symbol the file imports and a
// section index for one it defines.
struct DynamicSymbol {
  std::string type, bind, visibility, section, name;
};

// Splits each line of readelf's table into its eight columns: number, value, size, type, bind,
// visibility, section and name. Lines with fewer words fail the extraction, among them the table's
// title and the nameless entry 0. The heading has eight words but starts with "Num:" instead of a
// digit. number[0] is read only after every extraction succeeded, so number is not empty there.
std::vector<DynamicSymbol> DynamicSymbols(const std::string& file) {
  const CommandResult result = RunCommand("readelf --dyn-syms -W " + Quoted(file));
  EXPECT_EQ(result.status, 0) << result.output;
  std::vector<DynamicSymbol> symbols;
  std::istringstream lines(result.output);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string number, value, size;
    DynamicSymbol symbol;
    if (fields >> number >> value >> size >> symbol.type >> symbol.bind >> symbol.visibility >>
            symbol.section >> symbol.name &&
        std::isdigit(static_cast<unsigned char>(number[0])))
      symbols.push_back(symbol);
  }
  return symbols;
}

void ExpectExactlyTheFourExports(const std::string& library) {
  std::set<std::string> defined;
  for (const DynamicSymbol& symbol : DynamicSymbols(library)) {
    // Imports from other libraries are in the same table and say nothing about what this one
    // offers.
    if (symbol.section == "UND")
      continue;
    defined.insert(symbol.name);
    EXPECT_EQ(symbol.type, "FUNC") << symbol.name;
    EXPECT_EQ(symbol.bind, "GLOBAL") << symbol.name;
    EXPECT_EQ(symbol.visibility, "DEFAULT") << symbol.name;
  }
  // Exact, unversioned (no "@") and unmangled names; nothing else defined.
  EXPECT_EQ(defined, (std::set<std::string>{"ConnectToNetwork", "WinExecCE", "cmdWinexec",
                                            "myOpenSaveDialog"}));
  // The linker copies this name into the NEEDED list of a program, and the loader looks for a file
  // of that name at start.
  EXPECT_EQ(DynamicEntries(library, "SONAME"), std::vector<std::string>{"libPocketops.so"});
  for (const std::string& needed : DynamicEntries(library, "NEEDED"))
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(BUILD_DIR) / "bin" / needed))
        << needed << " comes from the program's own folder";
  EXPECT_TRUE(DynamicEntries(library, "VERDEF").empty());
}

TEST(LibraryFile, BuiltLibraryExportsExactlyItsFourFunctions) {
  ExpectExactlyTheFourExports(POCKETOPS_LIBRARY);
}

TEST(LibraryFile, InstalledLibraryExportsExactlyItsFourFunctions) {
  // Installs into a temp prefix, because cmake's install step can rewrite the run path: the
  // installed file may differ from the built one and needs its own check.
  const std::filesystem::path prefix = MakeTempFolder();
  const CommandResult install =
      RunCommand("cmake --install " + Quoted(BUILD_DIR) + " --component pocketops --prefix " +
                 Quoted(prefix.string()));
  ASSERT_EQ(install.status, 0) << install.output;
  const std::filesystem::path installed = prefix / "lib/tallystrip/libPocketops.so";
  ASSERT_TRUE(std::filesystem::exists(installed));
  ExpectExactlyTheFourExports(installed.string());
  // A run path left over from the build would send the loader to folders of the build machine.
  EXPECT_TRUE(DynamicEntries(installed.string(), "RUNPATH").empty());
  std::filesystem::remove_all(prefix);
}

// The library carries the toolkit for its file dialog, but nothing of the
// program's sound: neither on its link line nor among what it loads.
TEST(LibraryFile, LinksNothingOfTheSoundLibraries) {
  // Matched as parts of names, so "asound" also finds libasound.so.2.
  const char* const sound[] = {"platform_core_sound", "asound", "sndfile", "pipewire", "pulse"};
  for (const std::string& needed : DynamicEntries(POCKETOPS_LIBRARY, "NEEDED"))
    for (const char* library : sound)
      EXPECT_EQ(needed.find(library), std::string::npos) << needed;
  // A static archive leaves no NEEDED entry, so the linker's map is searched too; it names each
  // input file on a line starting with "LOAD ".
  std::ifstream map(POCKETOPS_LINK_MAP);
  ASSERT_TRUE(map) << POCKETOPS_LINK_MAP;
  // Proves that the loop met real LOAD lines. With an empty map or another format, the checks for
  // sound libraries would pass without having looked at anything.
  bool coreLoaded = false;
  for (std::string line; std::getline(map, line);) {
    if (line.rfind("LOAD ", 0) != 0)
      continue;
    coreLoaded |= line.find("libplatform_core.a") != std::string::npos;
    for (const char* library : sound)
      EXPECT_EQ(line.find(library), std::string::npos) << line;
  }
  EXPECT_TRUE(coreLoaded);
}

// Without DISPLAY there is no default display for a load to reach. The helper prints only when
// something went wrong, so the output must be empty as well as the status 0.
TEST(LibraryFile, LoadAndUnloadDoNothingOfTheirOwn) {
  const CommandResult result =
      RunCommand("env -u DISPLAY " + Quoted(LOAD_UNLOAD) + " " + Quoted(POCKETOPS_LIBRARY));
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, "");
}

TEST(Binding, ProgramNeedsTheLibraryBesideItAndBindsEverythingAtStart) {
  // The loader replaces $ORIGIN with the program's own folder, so program and library can move
  // together.
  EXPECT_EQ(DynamicEntries(BINDING_PROBE, "RUNPATH"), std::vector<std::string>{"$ORIGIN"});
  EXPECT_TRUE(DynamicEntries(BINDING_PROBE, "RPATH").empty());
  const std::vector<std::string> needed = DynamicEntries(BINDING_PROBE, "NEEDED");
  EXPECT_NE(std::find(needed.begin(), needed.end(), "libPocketops.so"), needed.end());
  // With lazy binding a missing function would show only at its first call. BIND_NOW makes the
  // loader resolve them all before main.
  const std::vector<std::string> flags = DynamicEntries(BINDING_PROBE, "FLAGS");
  ASSERT_EQ(flags.size(), 1u);
  EXPECT_NE(flags[0].find("BIND_NOW"), std::string::npos) << flags[0];
  std::set<std::string> imports;
  // The probe calls these two only when given 99 or more arguments, so the import list, not a run,
  // shows that it refers to them.
  for (const DynamicSymbol& symbol : DynamicSymbols(BINDING_PROBE))
    if (symbol.section == "UND")
      imports.insert(symbol.name);
  EXPECT_TRUE(imports.count("ConnectToNetwork") && imports.count("myOpenSaveDialog"));

  const CommandResult inPlace = RunCommand(Quoted(BINDING_PROBE));
  EXPECT_EQ(inPlace.status, 0) << inPlace.output;
  EXPECT_EQ(inPlace.output, "started\n");
}

// A linker told to keep only needed libraries drops one that no symbol refers to. The bare probe
// refers to none, so it shows whether the entry is kept regardless.
TEST(Binding, LibraryStaysNeededBeforeTheProgramUsesAnyExport) {
  const std::vector<std::string> needed = DynamicEntries(BARE_PROBE, "NEEDED");
  EXPECT_NE(std::find(needed.begin(), needed.end(), "libPocketops.so"), needed.end());
}

TEST(Binding, ProgramWithoutTheLibraryOrWithAnIncompleteOneDoesNotStart) {
  const std::filesystem::path folder = MakeTempFolder();
  const std::filesystem::path probe = folder / "probe";
  // Only the probe is copied, so $ORIGIN now means a folder without the library.
  std::filesystem::copy_file(BINDING_PROBE, probe);

  // The loader gives up before main runs: its message names the missing library and "started" is
  // never printed.
  const CommandResult alone = RunCommand(Quoted(probe.string()));
  EXPECT_NE(alone.status, 0);
  EXPECT_NE(alone.output.find("libPocketops.so"), std::string::npos) << alone.output;
  EXPECT_EQ(alone.output.find("started"), std::string::npos);

  // The stub takes the name the probe looks for, so the library is found and the start fails one
  // step later, at the missing function.
  std::filesystem::copy_file(STUB_LIBRARY, folder / "libPocketops.so");
  const CommandResult withStub = RunCommand(Quoted(probe.string()));
  EXPECT_NE(withStub.status, 0);
  EXPECT_NE(withStub.output.find("myOpenSaveDialog"), std::string::npos) << withStub.output;
  EXPECT_EQ(withStub.output.find("started"), std::string::npos);
  std::filesystem::remove_all(folder);
}

} // namespace
