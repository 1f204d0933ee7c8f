// desktop_icons: draws the program icon at the sizes a desktop's hicolor theme
// asks for, each one made at its own size rather than enlarged.
//
//   desktop_icons <icon-theme-folder> <icon-name>
// writes <icon-theme-folder>/hicolor/<N>x<N>/apps/<icon-name>.png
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
  constexpr std::array<int, 4> kSizes = {48, 64, 128, 256};
  try {
    for (int size : kSizes) {
      const std::string folder = std::to_string(size) + "x" + std::to_string(size);
      WriteDesktopIcon(std::filesystem::path(argv[1]) / "hicolor" / folder / "apps" /
                           (std::string(argv[2]) + ".png"),
                       size);
    }
  } catch (const std::exception& error) {
    std::cerr << "desktop_icons: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
