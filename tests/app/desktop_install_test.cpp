// What `cmake --install` gives the desktop: the menu entry, the icon theme's
// sizes and the AppStream metadata, each as the desktop's own validators see
// them; and the Debian package built from the release tree.
#include "run_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr char kAppId[] = "io.github.tallystrip.Tallystrip";

std::string ReadText(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

// Width and height from a PNG's header chunk, which always comes first.
std::pair<uint32_t, uint32_t> PngSize(const fs::path& path) {
  // A PNG opens with an 8-byte signature holding "PNG" at bytes 1 to 3. The first chunk follows:
  // its length at 8, its type at 12, then width at 16 and height at 20.
  const std::string bytes = ReadText(path);
  EXPECT_EQ(bytes.substr(1, 3), "PNG") << path;
  EXPECT_EQ(bytes.substr(12, 4), "IHDR") << path;
  // PNG integers are stored most significant byte first: 00 00 01 00 reads as 256. The unsigned
  // cast keeps a byte above 127 from being sign-extended into the higher bits.
  const auto bigEndian = [&](size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
      value = value << 8 | static_cast<unsigned char>(bytes.at(at + i));
    return value;
  };
  return {bigEndian(16), bigEndian(20)};
}

// One install serves the whole suite. The tests only read the prefix, and the package test writes
// to a folder beside it, so they can run in any order.
class DesktopInstall : public testing::Test {
protected:
  static void SetUpTestSuite() {
    // One folder per process, so that test runs side by side never share it.
    folder_ = fs::path(testing::TempDir()) / ("desktop_install_" + std::to_string(getpid()));
    // Process numbers are reused, so a folder left by an interrupted run may carry this name;
    // stale files in it could hide something the install no longer delivers.
    fs::remove_all(folder_);
    const CommandResult install = RunCommand("cmake --install " + Quoted(BuildDir().string()) +
                                             " --prefix " + Quoted(Prefix().string()));
    ASSERT_EQ(install.status, 0) << install.output;
  }
  static void TearDownTestSuite() { fs::remove_all(folder_); }

  // The test programs are built beside the program's folder, bin/.
  static fs::path BuildDir() { return fs::path(TALLYSTRIP_BIN_DIR).parent_path(); }
  static fs::path Prefix() { return folder_ / "prefix"; }

  static fs::path folder_;
};

// Static because the suite's set-up and tear-down run without a fixture object, and each test gets
// a new one.
fs::path DesktopInstall::folder_;

TEST_F(DesktopInstall, MenuEntryPassesTheValidatorAndNamesTheLinkedProgram) {
  const fs::path entry = Prefix() / "share/applications" / (std::string(kAppId) + ".desktop");
  const CommandResult validate = RunCommand("desktop-file-validate " + Quoted(entry.string()));
  EXPECT_EQ(validate.status, 0) << validate.output;
  // The validator can print warnings and still exit with 0, so its silence is checked as well.
  EXPECT_EQ(validate.output, "");
  const std::string text = ReadText(entry);
  // The newlines on both sides make each a whole-line match: "TryExec=tallystrip" or an Exec line
  // with extra arguments would not count.
  for (const char* line :
       {"\nExec=tallystrip\n", "\nCategories=Utility;Calculator;\n",
        "\nStartupWMClass=Tallystrip\n", "\nIcon=io.github.tallystrip.Tallystrip\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
  // exists follows symbolic links, so a link in bin that points nowhere fails here.
  EXPECT_TRUE(fs::exists(Prefix() / "bin/tallystrip"));
}

TEST_F(DesktopInstall, IconIsDrawnAtEveryThemeSizeAndAsWellFormedSvg) {
  const fs::path theme = Prefix() / "share/icons/hicolor";
  for (uint32_t size : {16u, 22u, 24u, 32u, 48u, 64u, 128u, 256u}) {
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    const fs::path icon = theme / folder / "apps" / (std::string(kAppId) + ".png");
    // This stops the test before PngSize, which would throw on the empty text of a missing file.
    ASSERT_TRUE(fs::exists(icon)) << icon;
    // The size is read from the image itself, so a 48x48 picture filed under 64x64 fails.
    EXPECT_EQ(PngSize(icon), std::make_pair(size, size)) << icon;
  }
  const fs::path svg = theme / "scalable/apps" / (std::string(kAppId) + ".svg");
  ASSERT_TRUE(fs::exists(svg)) << svg;
  // xmllint checks only that the XML is well formed; the search below is what ties the file to
  // SVG, by its root element and namespace.
  const CommandResult parse = RunCommand("xmllint --noout " + Quoted(svg.string()));
  EXPECT_EQ(parse.status, 0) << parse.output;
  EXPECT_NE(ReadText(svg).find("<svg xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos);
}

TEST_F(DesktopInstall, MetadataPassesTheValidatorWithTheLicences) {
  const fs::path metadata = Prefix() / "share/metainfo" / (std::string(kAppId) + ".metainfo.xml");
  // With --no-net the validator leaves web addresses in the metadata unchecked, so the result does
  // not depend on a connection.
  const CommandResult validate =
      RunCommand("appstreamcli validate --no-net " + Quoted(metadata.string()));
  EXPECT_EQ(validate.status, 0) << validate.output;
  const std::string text = ReadText(metadata);
  EXPECT_NE(text.find("<metadata_license>CC0-1.0</metadata_license>"), std::string::npos);
  EXPECT_NE(text.find("<project_license>MIT</project_license>"), std::string::npos);
  EXPECT_NE(text.find("<screenshot type=\"default\">"), std::string::npos);
}

// The package users install comes from the release tree (scripts/build, which
// the test command runs first): its calls are fortified only with the optimiser.
TEST_F(DesktopInstall, ReleasePackageDependsOnWhatItLinksAndPassesLintianClean) {
  // The release tree has a fixed place under the source folder and is separate from BuildDir(),
  // the tree these tests were built in.
  const fs::path release = fs::path(TALLYSTRIP_SOURCE_DIR) / "build";
  ASSERT_TRUE(fs::exists(release / "CPackConfig.cmake")) << "scripts/build makes " << release;
  // Packing into the suite's own folder keeps older packages out of the search below and lets the
  // suite's tear-down remove the result.
  const fs::path out = folder_ / "package";
  const CommandResult pack =
      RunCommand("cpack -G DEB --config " + Quoted((release / "CPackConfig.cmake").string()) +
                 " -B " + Quoted(out.string()));
  ASSERT_EQ(pack.status, 0) << pack.output;
  fs::path deb;
  // The search is not recursive, so it sees just the top of the output folder; deb stays empty if
  // no package landed there.
  for (const fs::directory_entry& file : fs::directory_iterator(out))
    if (file.path().extension() == ".deb")
      deb = file.path();
  ASSERT_FALSE(deb.empty()) << pack.output;
  // rfind from position 0 is a prefix test. Name and architecture are fixed, while the version
  // between them is left open.
  EXPECT_EQ(deb.filename().string().rfind("tallystrip_", 0), 0u) << deb;
  EXPECT_NE(deb.filename().string().find("_amd64.deb"), std::string::npos) << deb;

  const CommandResult depends = RunCommand("dpkg-deb -f " + Quoted(deb.string()) + " Depends");
  ASSERT_EQ(depends.status, 0) << depends.output;
  // These are substring matches, so version constraints and longer names such as libasound2t64
  // pass too.
  for (const char* package : {"xdg-utils", "libasound2", "libsndfile1", "libfltk1.3", "libc6"})
    EXPECT_NE(depends.output.find(package), std::string::npos) << package << ": " << depends.output;

  // With its informational tags: the hardening ones are only given there.
  const CommandResult lint =
      RunCommand("lintian --info --fail-on error,warning " + Quoted(deb.string()));
  EXPECT_EQ(lint.status, 0) << lint.output;
  // The exit status covers errors and warnings only. Informational tags leave it at 0, so the ones
  // that matter are looked for in the text.
  for (const char* finding :
       {"E: ", "W: ", "maintscript-calls-ldconfig", "hardening-no-fortify-functions",
        "hardening-no-bindnow", "hardening-no-relro", "binary-has-unneeded-section"})
    EXPECT_EQ(lint.output.find(finding), std::string::npos) << finding << ":\n" << lint.output;
}

} // namespace
