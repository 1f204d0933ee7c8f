/*
 * Builds the picture as C source in memory, then passes the finished text to WriteWholeFile.
 */
#include "xpm_file.h"

#include "file_bytes.h"

void WriteXpmMask(const std::filesystem::path& path, const std::string& name,
                  const Canvas& picture) {
  std::string text = "/* XPM */\nstatic const char* const ";
  text += name;
  text += "_xpm[] = {\n\"";
  text += std::to_string(picture.Width());
  text += ' ';
  text += std::to_string(picture.Height());
  // Two colours, one character per pixel: each row string below must hold exactly Width()
  // characters, all '.' or '#'.
  text += " 2 1\",\n";
  text += "\". c None\",\n";
  text += "\"# c #000000\",\n";
  for (int y = 0; y < picture.Height(); ++y) {
    text += '"';
    for (int x = 0; x < picture.Width(); ++x)
      text += picture.At(x, y) == Rgb{} ? '#' : '.';
    text += y + 1 < picture.Height() ? "\",\n" : "\"};\n";
  }
  WriteWholeFile(path, text);
}
