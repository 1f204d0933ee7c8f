/*
 * Resolves a program name by testing candidate paths in folder order, the first executable regular
 * file winning. The file tests and the link to the running executable go through the current
 * environment; PATH is read from the process itself.
 */
#include "platform/core/program_lookup.h"

#include <cstdlib>
#include <vector>

#include "platform/core/environment.h"

namespace {

std::string ExecutableFolder() {
  std::string path;
  if (CurrentEnvironment().ReadLink("/proc/self/exe", path) != 0)
    return {};
  return path.substr(0, path.rfind('/'));
}

} // namespace

bool IsExecutableFile(const std::string& path) {
  Environment& environment = CurrentEnvironment();
  FileStatus status;
  return environment.Status(path, status) == 0 && status.kind == FileKind::Regular &&
         environment.CheckAccess(path, AccessCheck::Execute) == 0;
}

std::optional<std::string> FindProgram(const std::string& name) {
  // A path is returned untested, so a missing file shows up only when it is started.
  if (name.find('/') != std::string::npos)
    return name;
  if (name.empty())
    return std::nullopt;
  std::vector<std::string> folders{ExecutableFolder()};
  if (const char* path = std::getenv("PATH")) {
    std::string list = path;
    for (size_t start = 0; start <= list.size();) {
      size_t end = list.find(':', start);
      if (end == std::string::npos)
        end = list.size();
      // An empty entry would mean the working folder; that is never searched.
      if (end > start)
        folders.push_back(list.substr(start, end - start));
      start = end + 1;
    }
  }
  for (const std::string& folder : folders) {
    // The executable's folder is empty when its link cannot be read; joining it would search the
    // root folder.
    if (folder.empty())
      continue;
    std::string candidate = folder + "/" + name;
    if (IsExecutableFile(candidate))
      return candidate;
  }
  return std::nullopt;
}
