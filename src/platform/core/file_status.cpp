#include "platform/core/file_status.h"

#include "platform/core/file_attributes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

int ReadFileStatus(const std::string& path, FileStatus& status) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0)
    return errno;
  const bool folder = S_ISDIR(info.st_mode);
  status.listable = folder || S_ISREG(info.st_mode);
  status.size = static_cast<uint64_t>(info.st_size);
  status.attributes = 0;
  if (folder)
    status.attributes |= FILE_ATTRIBUTE_DIRECTORY;
  // The effective ids decide, as they do for the open that would follow.
  if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
    status.attributes |= FILE_ATTRIBUTE_READONLY;
  const size_t slash = path.find_last_of('/', path.size() > 1 ? path.size() - 2 : 0);
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  if (nameStart < path.size() && path[nameStart] == '.')
    status.attributes |= FILE_ATTRIBUTE_HIDDEN;
  if (status.attributes == 0)
    status.attributes = FILE_ATTRIBUTE_NORMAL;
  return 0;
}
