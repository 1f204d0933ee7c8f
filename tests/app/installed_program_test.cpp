// The program as `cmake --install` lays it out: its folder, its binding to
// libPocketops.so beside it, and its version note.
#include "desktop_session.h"

#include <set>

namespace {

namespace fs = std::filesystem;

std::set<std::string> UndefinedSymbols(const fs::path& file) {
  const CommandResult result = RunCommand("readelf --dyn-syms -W " + Quoted(file.string()));
  EXPECT_EQ(result.status, 0) << result.output;
  std::set<std::string> names;
  std::istringstream lines(result.output);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string number, value, size, type, bind, visibility, section, name;
    if (fields >> number >> value >> size >> type >> bind >> visibility >> section >> name &&
        section == "UND")
      names.insert(name.substr(0, name.find('@')));
  }
  return names;
}

// Each test installs afresh into its own temporary folder, which the base class makes in SetUp and
// deletes in TearDown, so the base SetUp has to run first.
class InstalledProgram : public DesktopSession {
protected:
  void SetUp() override {
    DesktopSession::SetUp();
    prefix_ = folder_ / "prefix";
    programFolder_ = InstallInto(prefix_);
    program_ = programFolder_ / "tallystrip";
    ASSERT_TRUE(fs::exists(program_)) << "installed";
  }

  // A copy of the installed program alone in a folder of its own.
  fs::path LoneCopy() {
    // The program looks for its library in the folder it lies in, so this copy finds only what a
    // test puts beside it. Call it once per test: copy_file fails if the target exists.
    const fs::path alone = folder_ / "alone";
    fs::create_directories(alone);
    fs::copy_file(program_, alone / "tallystrip");
    return alone / "tallystrip";
  }

  fs::path prefix_, programFolder_, program_;
};

TEST_F(InstalledProgram, LaysOutTheProgramFolderWithALinkInBin) {
  const fs::path link = prefix_ / "bin/tallystrip";
  ASSERT_TRUE(fs::is_symlink(link));
  // A relative target keeps the link valid when the whole prefix is moved.
  EXPECT_EQ(fs::read_symlink(link), "../lib/tallystrip/tallystrip");
  EXPECT_EQ(fs::canonical(link), fs::canonical(program_));
  EXPECT_TRUE(fs::is_regular_file(programFolder_ / "libPocketops.so"));

  std::set<std::string> sounds;
  for (const fs::directory_entry& entry : fs::directory_iterator(programFolder_ / "res")) {
    sounds.insert(entry.path().filename());
    std::ifstream file(entry.path(), std::ios::binary);
    // A WAV file starts with "RIFF", four bytes of size and "WAVE"; the size is left out of the
    // comparison. A shorter file leaves zeros in the buffer and fails.
    std::string header(12, '\0');
    file.read(header.data(), 12);
    EXPECT_EQ(header.substr(0, 4) + header.substr(8, 4), "RIFFWAVE") << entry.path();
  }
  // Comparing whole sets makes an extra file fail as well as a missing one, and the names' letter
  // case counts.
  EXPECT_EQ(sounds, (std::set<std::string>{"click.WAV", "parolacorretta.WAV", "pinflip.WAV"}));
}

TEST_F(InstalledProgram, NeedsTheLibraryFromItsOwnFolderAndBindsAtStart) {
  const std::vector<std::string> needed = DynamicEntries(program_.string(), "NEEDED");
  EXPECT_NE(std::find(needed.begin(), needed.end(), "libPocketops.so"), needed.end());
  // The loader replaces $ORIGIN with the folder of the running program, so the install can lie
  // anywhere.
  EXPECT_EQ(DynamicEntries(program_.string(), "RUNPATH"), std::vector<std::string>{"$ORIGIN"});
  EXPECT_TRUE(DynamicEntries(program_.string(), "RPATH").empty());
  const std::vector<std::string> flags = DynamicEntries(program_.string(), "FLAGS");
  ASSERT_EQ(flags.size(), 1u);
  // BIND_NOW has the loader resolve every import at start instead of at a function's first call.
  EXPECT_NE(flags[0].find("BIND_NOW"), std::string::npos) << flags[0];
}

TEST_F(InstalledProgram, CarriesItsVersionNote) {
  const CommandResult notes = RunCommand("readelf -n -W " + Quoted(program_.string()));
  ASSERT_EQ(notes.status, 0) << notes.output;
  // The file version follows the build's version, while the other two are fixed text, in which the
  // double space before "strisciata" counts.
  const std::string fields[] = {std::string(R"("fileVersion":")") + TALLYSTRIP_VERSION + '"',
                                R"("productVersion":"1.0.1.0")",
                                R"("fileDescription":"tallystrip calcolatore con  strisciata")"};
  for (const std::string& field : fields)
    EXPECT_NE(notes.output.find(field), std::string::npos) << field << "\n" << notes.output;
}

TEST_F(InstalledProgram, StartsThroughTheLinkInBin) {
  const Started program = Start((prefix_ / "bin/tallystrip").string());
  EXPECT_NE(ShownWindow(), 0u) << Output(program);
  EXPECT_TRUE(Running(program));
}

TEST_F(InstalledProgram, CopyWithoutTheLibraryBesideItDoesNotStart) {
  const Started program = Start(LoneCopy().string());
  // ExitStatus gives nothing for a process that still runs or was ended by a signal, so a value
  // here means the process exited by itself.
  const std::optional<int> status = ExitStatus(program);
  ASSERT_TRUE(status.has_value()) << Output(program);
  EXPECT_NE(*status, 0);
  const std::string output = Output(program);
  EXPECT_NE(output.find("error while loading shared libraries: libPocketops.so"), std::string::npos)
      << output;
  EXPECT_TRUE(WindowsTitled(kWindowTitle).empty());
}

TEST_F(InstalledProgram, CopyBesideALibraryLackingAnImportDoesNotStart) {
  // BIND_NOW only fails a start over a symbol the program imports; the save
  // command imports myOpenSaveDialog.
  ASSERT_TRUE(UndefinedSymbols(program_).count("myOpenSaveDialog"));
  const fs::path copy = LoneCopy();
  // The stub takes the real library's name, so the loader finds it and gets as far as resolving
  // symbols; the failure is then about the symbol and not about a missing file.
  fs::copy_file(STUB_LIBRARY, copy.parent_path() / "libPocketops.so");
  const Started program = Start(copy.string());
  const std::optional<int> status = ExitStatus(program);
  ASSERT_TRUE(status.has_value()) << Output(program);
  EXPECT_NE(*status, 0);
  EXPECT_NE(Output(program).find("undefined symbol: myOpenSaveDialog"), std::string::npos)
      << Output(program);
  EXPECT_TRUE(WindowsTitled(kWindowTitle).empty());
}

} // namespace
