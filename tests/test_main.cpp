// The main of every test program. It gives the process a temporary folder of
// its own (testing::TempDir()), since tests of one program run side by side,
// and under scripts/test it moves the test onto the display ctest allotted it
// (tests/display-pool).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// ctest describes the display given as "id:NUMBER,slots:1"; run without a
// resource file, a test keeps the DISPLAY it was started with.
void UseAllottedDisplay() {
  const char* allotted = std::getenv("CTEST_RESOURCE_GROUP_0_DISPLAYS");
  if (!allotted)
    return;
  const std::string description = allotted;
  const size_t start = description.find("id:") + 3;
  const std::string number = description.substr(start, description.find(',', start) - start);
  setenv("DISPLAY", (":" + number).c_str(), 1);
}

std::filesystem::path MakeOwnTempFolder() {
  std::string pattern = testing::TempDir() + "tallystrip-test-XXXXXX";
  if (!mkdtemp(pattern.data()))
    return {};
  setenv("TEST_TMPDIR", pattern.c_str(), 1);
  return pattern;
}

} // namespace

int main(int argc, char** argv) {
  UseAllottedDisplay();
  testing::InitGoogleTest(&argc, argv);
  const std::filesystem::path tempFolder = MakeOwnTempFolder();
  const int status = RUN_ALL_TESTS();
  if (!tempFolder.empty())
    std::filesystem::remove_all(tempFolder);
  return status;
}
