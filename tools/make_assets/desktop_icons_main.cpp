// desktop_icons: draws the program icon at the sizes a desktop's hicolor theme
// asks for, each one made at its own size rather than enlarged, and as SVG.
//
//   desktop_icons <icon-theme-folder> <icon-name>
// writes <icon-theme-folder>/hicolor/<N>x<N>/apps/<icon-name>.png and
// <icon-theme-folder>/hicolor/scalable/apps/<icon-name>.svg
#include "program_icon.h"

#include <array>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: desktop_icons <icon-theme-folder> <icon-name>\n";
    return 2;
  }
  constexpr std::array<int, 8> kSizes = {16, 22, 24, 32, 48, 64, 128, 256};
  const std::filesystem::path theme = std::filesystem::path(argv[1]) / "hicolor";
  const std::string name = argv[2];
  try {
    for (int size : kSizes) {
      const std::string folder = std::to_string(size) + "x" + std::to_string(size);
      WriteDesktopIcon(theme / folder / "apps" / (name + ".png"), size);
    }
    WriteDesktopSvg(theme / "scalable" / "apps" / (name + ".svg"));
  } catch (const std::exception& error) {
    std::cerr << "desktop_icons: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
