#include "receipt/program_sound.h"

#include "platform/core/module_file.h"
#include "platform/core/sound/sound.h"
#include "platform/core/unicode.h"

#include <optional>

namespace {

// The program's folder, with its trailing separator; empty if it cannot be read.
std::string ReadProgramFolder() {
  char16_t path[4096];
  if (GetModuleFileNameW(nullptr, path, 4096) == 0)
    return {};
  std::string folder = Utf16ToUtf8(path);
  folder.erase(folder.rfind('/') + 1);
  return folder;
}

// The program never moves while it runs, so its folder is read once, not at every key.
const std::string& ProgramFolder() {
  static const std::string folder = ReadProgramFolder();
  return folder;
}

} // namespace

void PlayProgramSound(const std::string& relativeName) {
  const std::optional<std::u16string> path = Utf8ToUtf16(ProgramFolder() + relativeName);
  if (path)
    PlaySoundW(path->c_str(), nullptr, 0);
}
