#include "receipt/program_sound.h"

#include "platform/core/module_file.h"
#include "platform/core/sound.h"
#include "platform/core/unicode.h"

#include <optional>

std::string ProgramFolder() {
  char16_t path[4096];
  if (GetModuleFileNameW(nullptr, path, 4096) == 0)
    return {};
  std::string folder = Utf16ToUtf8(path);
  folder.erase(folder.rfind('/') + 1);
  return folder;
}

void PlayProgramSound(const std::string& relativeName) {
  const std::optional<std::u16string> path = Utf8ToUtf16(ProgramFolder() + relativeName);
  if (path)
    PlaySoundW(path->c_str(), nullptr, 0);
}
