/*
 * Carries out the file interface directly on POSIX calls, turning failures into errno values. The
 * calls share no state: a handle is a plain descriptor that the caller owns and passes to
 * CloseHandle. ResolveLinks matters before ReplaceFile, because rename replaces a symbolic link
 * itself and not the file it leads to. A rename is durable once FlushFolder has run on the folder
 * that holds the new name.
 */
#include "platform/core/file_env.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace {

// Fills what stat and fstat both supply. The caller sets writable, which struct stat cannot
// answer. The constant 0 lets callers return this call's result as their own.
int Facts(const struct stat& info, FileFacts& facts) {
  facts.regular = S_ISREG(info.st_mode);
  // Drops the file type and keeps the permission, set-id and sticky bits: 0100644 becomes 0644.
  facts.mode = info.st_mode & 07777;
  facts.owner = info.st_uid;
  facts.group = info.st_gid;
  facts.size = static_cast<uint64_t>(info.st_size);
  return 0;
}

// A folder part of a path: what a relative link target is read against.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos)
    return "";
  // The slash stays, so that a link target can be appended directly.
  return path.substr(0, slash + 1);
}

class PosixFileEnv : public FileEnv {
public:
  int ResolveLinks(const std::string& path, std::string& target) override {
    target = path;
    // The kernel's own limit on a chain of links.
    for (int hop = 0; hop < 40; ++hop) {
      char buffer[PATH_MAX];
      const ssize_t length = readlink(target.c_str(), buffer, sizeof buffer);
      // EINVAL means target is no link, so the chain has ended; ENOENT means its end does not
      // exist, which is allowed. Either way target already holds the answer.
      if (length < 0)
        return errno == EINVAL || errno == ENOENT ? 0 : errno;
      // readlink cuts a long target short without an error, so a full buffer may hold only part of
      // it.
      if (length == sizeof buffer)
        return ENAMETOOLONG;
      const std::string next(buffer, length);
      // A link "/a/b" to "c" leads to "/a/c"; an absolute target replaces the whole path.
      target = next.front() == '/' ? next : FolderOf(target) + next;
    }
    return ELOOP;
  }

  int ReadFacts(const std::string& path, FileFacts& facts) override {
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
      return errno;
    facts.writable = faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
    return Facts(info, facts);
  }

  int CreateNewFile(const std::string& path, Handle& handle) override {
    do
      handle = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    while (handle < 0 && errno == EINTR);
    return handle < 0 ? errno : 0;
  }

  int OpenFileForReading(const std::string& path, Handle& handle) override {
    do
      handle = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    while (handle < 0 && errno == EINTR);
    return handle < 0 ? errno : 0;
  }

  int ReadHandleFacts(Handle handle, FileFacts& facts) override {
    struct stat info;
    if (fstat(handle, &info) != 0)
      return errno;
    // An open descriptor does not tell whether the path may be written, so ask ReadFacts for that.
    facts.writable = false;
    return Facts(info, facts);
  }

  int WriteFile(Handle handle, const char* bytes, size_t size, size_t& written) override {
    ssize_t result;
    do
      result = write(handle, bytes, size);
    while (result < 0 && errno == EINTR);
    written = result < 0 ? 0 : static_cast<size_t>(result);
    return result < 0 ? errno : 0;
  }

  int ReadFile(Handle handle, char* bytes, size_t size, size_t& read) override {
    ssize_t result;
    do
      result = ::read(handle, bytes, size);
    while (result < 0 && errno == EINTR);
    read = result < 0 ? 0 : static_cast<size_t>(result);
    return result < 0 ? errno : 0;
  }

  int FlushFileBuffers(Handle handle) override { return fsync(handle) == 0 ? 0 : errno; }

  int SetOwnerAndMode(Handle handle, const FileFacts& facts) override {
    // Only a privileged user may give a file away; others keep their own.
    if (fchown(handle, facts.owner, facts.group) != 0)
      (void)!fchown(handle, static_cast<uid_t>(-1), facts.group);
    // The mode comes after the owner, because a change of owner can clear the set-id bits. Only a
    // failure here is reported.
    return fchmod(handle, facts.mode) == 0 ? 0 : errno;
  }

  // Not retried on EINTR: on Linux the descriptor is gone either way.
  int CloseHandle(Handle handle) override { return close(handle) == 0 ? 0 : errno; }

  int ReplaceFile(const std::string& from, const std::string& to) override {
    // Both paths must be on one file system; otherwise rename fails with EXDEV.
    return rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
  }

  int FlushFolder(const std::string& folder) override {
    const int handle =
        open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0)
      return errno;
    // The error is saved before close, which may change errno.
    const int error = fsync(handle) == 0 ? 0 : errno;
    close(handle);
    return error;
  }

  int DeleteFile(const std::string& path) override { return unlink(path.c_str()) == 0 ? 0 : errno; }
};

} // namespace

FileEnv& SystemFileEnv() {
  // Built on the first call, which C++ makes safe across threads, and shared by all callers.
  static PosixFileEnv env;
  return env;
}
