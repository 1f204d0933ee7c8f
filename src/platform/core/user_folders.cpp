#include "platform/core/user_folders.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string_view>
#include <sys/stat.h>

namespace {

std::string Home() {
  const char* home = std::getenv("HOME");
  return home && home[0] == '/' ? home : "";
}

bool IsFolder(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string ConfigFolder() {
  // A relative path in the variable is to be ignored, as the desktop's
  // base-directory convention says.
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/')
    return config;
  const std::string home = Home();
  return home.empty() ? "" : home + "/.config";
}

// The value of XDG_DOCUMENTS_DIR="..." in the desktop's user-dirs.dirs, which
// the desktop writes as "$HOME/path" or "/path".
std::optional<std::string> DocumentsSetting() {
  const std::string config = ConfigFolder();
  if (config.empty())
    return std::nullopt;
  std::ifstream file(config + "/user-dirs.dirs");
  const std::string key = "XDG_DOCUMENTS_DIR=\"";
  for (std::string line; std::getline(file, line);) {
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, key.size(), key) != 0)
      continue;
    const size_t valueStart = start + key.size();
    const size_t end = line.find('"', valueStart);
    if (end == std::string::npos)
      continue;
    return line.substr(valueStart, end - valueStart);
  }
  return std::nullopt;
}

// A base-directory variable's folder, or the home folder's default for it;
// a relative path in the variable is to be ignored, as the convention says.
std::string BaseFolder(const char* variable, const char* underHome) {
  if (const char* folder = std::getenv(variable); folder && folder[0] == '/')
    return folder;
  const std::string home = Home();
  return home.empty() ? "" : home + underHome;
}

} // namespace

std::string UserStateFolder() {
  return BaseFolder("XDG_STATE_HOME", "/.local/state");
}

std::string UserDataFolder() {
  return BaseFolder("XDG_DATA_HOME", "/.local/share");
}

std::string UserDocumentsFolder() {
  const std::string home = Home();
  if (home.empty())
    return "/";
  if (std::optional<std::string> documents = DocumentsSetting()) {
    constexpr std::string_view homeVariable = "$HOME";
    if (*documents == homeVariable || documents->starts_with("$HOME/"))
      documents = home + documents->substr(homeVariable.size());
    else if (!documents->starts_with("/"))
      documents = home + "/" + *documents;
    while (documents->size() > 1 && documents->back() == '/')
      documents->pop_back();
    if (IsFolder(*documents))
      return *documents;
  }
  return home;
}
