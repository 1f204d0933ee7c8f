// The engine stands apart from the windows: this test program links the
// engine alone, and what it was linked from and what it loads show that
// neither the class library, the toolkit, X11 nor the sound libraries came
// with it.
#include "run_command.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

const char* const kForeign[] = {"platform_classlib",
                                "platform_core_x11",
                                "platform_core_sound",
                                "fltk",
                                "libX",
                                "asound",
                                "sndfile",
                                "pipewire",
                                "pulse"};

TEST(EngineLink, TheProgramLoadsNoToolkit) {
  const std::vector<std::string> needed = DynamicEntries("/proc/self/exe", "NEEDED");
  ASSERT_FALSE(needed.empty());
  for (const std::string& library : needed)
    for (const char* foreign : kForeign)
      EXPECT_EQ(library.find(foreign), std::string::npos) << library;
}

// The linker's map lists every file given on the link line.
TEST(EngineLink, TheLinkLineHoldsNeitherTheClassLibraryNorTheToolkitNorSound) {
  std::ifstream map(ENGINE_LINK_MAP);
  ASSERT_TRUE(map) << ENGINE_LINK_MAP;
  bool engineLoaded = false;
  for (std::string line; std::getline(map, line);) {
    if (line.rfind("LOAD ", 0) != 0)
      continue;
    engineLoaded |= line.find("libcalculator_engine.a") != std::string::npos;
    for (const char* foreign : kForeign)
      EXPECT_EQ(line.find(foreign), std::string::npos) << line;
  }
  EXPECT_TRUE(engineLoaded);
}

} // namespace
