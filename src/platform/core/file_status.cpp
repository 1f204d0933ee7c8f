/*
 * Builds the device's attribute word from the path's status, a separate write check and the
 * spelling of its last name.
 */
#include "platform/core/file_status.h"

#include "platform/core/environment.h"
#include "platform/core/file_attribute_flags.h"

int ReadEntryStatus(const std::string& path, EntryStatus& status) {
  Environment& environment = CurrentEnvironment();
  FileStatus file;
  if (const int error = environment.Status(path, file))
    return error;
  const bool folder = file.kind == FileKind::Folder;
  status.listable = folder || file.kind == FileKind::Regular;
  status.size = file.size;
  status.attributes = 0;
  if (folder)
    status.attributes |= FILE_ATTRIBUTE_DIRECTORY;
  if (environment.CheckAccess(path, AccessCheck::Write) != 0)
    status.attributes |= FILE_ATTRIBUTE_READONLY;
  // The search starts before a trailing slash: for "/a/.b/" it runs back from index 4, finds the
  // slash at 2 and sees the name ".b".
  const size_t slash = path.find_last_of('/', path.size() > 1 ? path.size() - 2 : 0);
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  if (nameStart < path.size() && path[nameStart] == '.')
    status.attributes |= FILE_ATTRIBUTE_HIDDEN;
  // NORMAL stands only alone, when no other bit applies.
  if (status.attributes == 0)
    status.attributes = FILE_ATTRIBUTE_NORMAL;
  return 0;
}
