/*
 * Carries out the environment's file, folder, lock and clock operations with POSIX and Linux
 * calls. Operations that can fail return 0 or an errno value, and their results go into reference
 * parameters that are written only on success. Descriptors are plain ints that the caller owns
 * once an open or lock succeeds and gives back through Close. Calls that a signal may interrupt
 * before doing anything are repeated, except close.
 */
#include "platform/core/posix_environment.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The argument must be the system call itself or its untouched result, since another call in
// between could change errno.
int ErrorOf(int result) {
  return result < 0 ? errno : 0;
}

// O_CLOEXEC keeps the descriptor out of programs started while it is open.
int OpenFile(const std::string& path, int flags, uint32_t mode, int& file) {
  int opened;
  do
    opened = open(path.c_str(), flags | O_CLOEXEC, static_cast<mode_t>(mode));
  while (opened < 0 && errno == EINTR);
  if (opened < 0)
    return errno;
  file = opened;
  return 0;
}

FileStatus ToFileStatus(const struct stat& info) {
  FileStatus status;
  status.kind = S_ISREG(info.st_mode)   ? FileKind::Regular
                : S_ISDIR(info.st_mode) ? FileKind::Folder
                                        : FileKind::Other;
  // The mask keeps the permission, set-id and sticky bits and drops the file type, which kind
  // already holds.
  status.mode = info.st_mode & 07777;
  status.owner = info.st_uid;
  status.group = info.st_gid;
  status.size = static_cast<uint64_t>(info.st_size);
  return status;
}

} // namespace

Environment& Environment::Posix() {
  static PosixEnvironment posix;
  return posix;
}

// O_EXCL makes an existing path fail with EEXIST instead of being overwritten. The process's umask
// still narrows mode.
int PosixEnvironment::CreateNew(const std::string& path, uint32_t mode, int& file) {
  return OpenFile(path, O_WRONLY | O_CREAT | O_EXCL, mode, file);
}

// O_NONBLOCK keeps the open from waiting for a writer when the path is a FIFO.
int PosixEnvironment::OpenForReading(const std::string& path, int& file) {
  return OpenFile(path, O_RDONLY | O_NONBLOCK, 0, file);
}

int PosixEnvironment::Read(int file, char* buffer, size_t size, size_t& got) {
  ssize_t result;
  do
    result = read(file, buffer, size);
  while (result < 0 && errno == EINTR);
  if (result < 0)
    return errno;
  got = static_cast<size_t>(result);
  return 0;
}

int PosixEnvironment::Write(int file, const char* data, size_t size, size_t& written) {
  ssize_t result;
  do
    result = write(file, data, size);
  while (result < 0 && errno == EINTR);
  if (result < 0)
    return errno;
  written = static_cast<size_t>(result);
  return 0;
}

int PosixEnvironment::Sync(int file) {
  return ErrorOf(fsync(file));
}

int PosixEnvironment::Close(int file) {
  // Linux frees the descriptor even when close reports EINTR; retrying could
  // close a descriptor that another thread has just been given.
  return ErrorOf(close(file));
}

int PosixEnvironment::CopyModeAndOwner(int file, const FileStatus& source) {
  // Owner first: a change of owner clears the set-id bits that the mode then
  // puts back.
  if (fchown(file, source.owner, source.group) < 0) {
    if (errno != EPERM)
      return errno;
    // This user may not give the file away, but the group may be one of theirs.
    if (fchown(file, static_cast<uid_t>(-1), source.group) < 0 && errno != EPERM)
      return errno;
  }
  // fchmod is not subject to the umask, so the source's bits are applied in full.
  return ErrorOf(fchmod(file, static_cast<mode_t>(source.mode)));
}

int PosixEnvironment::StatusOf(int file, FileStatus& status) {
  struct stat info;
  if (fstat(file, &info) < 0)
    return errno;
  status = ToFileStatus(info);
  return 0;
}

// stat follows symbolic links, so the status is that of the target.
int PosixEnvironment::Status(const std::string& path, FileStatus& status) {
  struct stat info;
  if (stat(path.c_str(), &info) < 0)
    return errno;
  status = ToFileStatus(info);
  return 0;
}

int PosixEnvironment::CheckAccess(const std::string& path, AccessCheck check) {
  const int mode = check == AccessCheck::Read ? R_OK : check == AccessCheck::Write ? W_OK : X_OK;
  return ErrorOf(access(path.c_str(), mode));
}

int PosixEnvironment::ReadLink(const std::string& path, std::string& target) {
  // Grows the buffer until the whole target fits, so no length is too long.
  for (size_t capacity = 256;; capacity *= 2) {
    std::string buffer(capacity, '\0');
    const ssize_t length = readlink(path.c_str(), buffer.data(), capacity);
    if (length < 0)
      return errno;
    // readlink does not report truncation, so a result that fills the buffer is ambiguous: a
    // target of exactly 256 bytes is read again with 512.
    if (static_cast<size_t>(length) < capacity) {
      buffer.resize(static_cast<size_t>(length));
      target = std::move(buffer);
      return 0;
    }
  }
}

int PosixEnvironment::Rename(const std::string& from, const std::string& to) {
  return ErrorOf(rename(from.c_str(), to.c_str()));
}

int PosixEnvironment::Remove(const std::string& path) {
  return ErrorOf(unlink(path.c_str()));
}

// Syncing a folder makes its entries durable, such as a file just renamed into it; syncing the
// file alone does not cover its name.
int PosixEnvironment::SyncFolder(const std::string& path) {
  int folder = -1;
  if (const int error = OpenFile(path, O_RDONLY | O_DIRECTORY, 0, folder))
    return error;
  const int error = ErrorOf(fsync(folder));
  close(folder);
  return error;
}

int PosixEnvironment::ListFolder(const std::string& path, std::vector<std::string>& names) {
  DIR* folder = opendir(path.c_str());
  if (!folder)
    return errno;
  std::vector<std::string> found;
  // readdir returns null both at the end and on error, and only a non-zero errno tells them apart,
  // so errno is cleared before each call.
  errno = 0;
  while (const dirent* entry = readdir(folder)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..")
      found.push_back(name);
    errno = 0;
  }
  // Saved before closedir, which may change errno.
  const int error = errno;
  closedir(folder);
  if (error)
    return error;
  // readdir's order is unspecified; sorting by bytes gives the same list for the same names.
  std::sort(found.begin(), found.end());
  names = std::move(found);
  return 0;
}

int PosixEnvironment::CreateFolder(const std::string& path, uint32_t mode) {
  return ErrorOf(mkdir(path.c_str(), static_cast<mode_t>(mode)));
}

// The lock lasts as long as the descriptor stays open, so the caller releases it with Close.
// LOCK_NB makes a lock held elsewhere fail at once with EWOULDBLOCK.
int PosixEnvironment::LockFolder(const std::string& path, int& lock) {
  int folder = -1;
  if (const int error = OpenFile(path, O_RDONLY | O_DIRECTORY, 0, folder))
    return error;
  int result;
  do
    result = flock(folder, LOCK_EX | LOCK_NB);
  while (result < 0 && errno == EINTR);
  if (result < 0) {
    const int error = errno;
    close(folder);
    return error;
  }
  lock = folder;
  return 0;
}

LocalTime PosixEnvironment::Now() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  struct tm local {};
  localtime_r(&now.tv_sec, &local);
  LocalTime time;
  // struct tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
  time.year = local.tm_year + 1900;
  time.month = local.tm_mon + 1;
  time.day = local.tm_mday;
  time.dayOfWeek = local.tm_wday;
  time.hour = local.tm_hour;
  time.minute = local.tm_min;
  time.second = local.tm_sec;
  time.millisecond = static_cast<int>(now.tv_nsec / 1000000);
  // tm_gmtoff is in seconds east of UTC: 19800 gives 330 minutes, and zones west of it give
  // negative values.
  time.utcOffsetMinutes = static_cast<int>(local.tm_gmtoff / 60);
  return time;
}
