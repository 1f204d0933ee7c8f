// make_assets: draws the program's button faces, icon, calculator key pictures
// and sounds, and writes them into a source tree. The committed files are this
// program's output; run it again after changing a drawing.
//
//   make_assets <repo-root>
#include "button_faces.h"
#include "calculator_pictures.h"
#include "program_icon.h"
#include "program_sounds.h"

#include <exception>
#include <filesystem>
#include <iostream>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_assets <repo-root>\n";
    return 2;
  }
  const std::filesystem::path root = argv[1];
  try {
    WriteButtonFaces(root / "src/receipt/faces");
    WriteProgramIcon(root / "src/app/mainicon.ico");
    WriteCalculatorPictures(root / "src/calculator/pictures");
    WriteProgramSounds(root / "res");
  } catch (const std::exception& error) {
    std::cerr << "make_assets: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
