/*
 * Saves and loads the receipt through the current environment. A save follows links to the real
 * target, writes and syncs a temporary file in the same folder, then renames it over the target,
 * so a failure before the rename leaves the old file as it was. A load checks the opened file's
 * kind and size, then reads until the end or until one byte more than the limit has arrived. Errno
 * values from the helpers end here, turned into exceptions.
 */
#include "receipt/receipt_file.h"

#include "platform/core/environment.h"
#include "platform/core/scoped_file.h"

#include <algorithm>
#include <cerrno>
#include <random>

namespace {

Exception CreateError(const std::string& path) {
  return Exception("Unable to create file \"" + path + "\"");
}

Exception OpenError(const std::string& path) {
  return Exception("Unable to open file \"" + path + "\"");
}

EReceiptTooLarge TooLarge(const std::string& path, uint64_t size) {
  return EReceiptTooLarge("\"" + path + "\" is too large to load (" + std::to_string(size) +
                          " bytes; the limit is 16 MiB).");
}

struct PathParts {
  std::string folder; // with its trailing "/", or empty for the working folder
  std::string name;
};

PathParts SplitPath(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos)
    return {"", path};
  return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

// The path a chain of symbolic links ends in (the path itself when it is no
// link); the end need not exist. 0 or an errno value.
int ResolveLinks(Environment& env, const std::string& path, std::string& target) {
  target = path;
  // The kernel's own limit on a chain of links.
  for (int hop = 0; hop < 40; ++hop) {
    std::string next;
    const int error = env.ReadLink(target, next);
    // EINVAL means the path is no link and ENOENT that nothing is there yet; either way the chain
    // has ended and target holds the answer.
    if (error == EINVAL || error == ENOENT)
      return 0;
    if (error != 0)
      return error;
    // A relative link counts from the folder of the link itself: /a/b/link holding x.txt leads to
    // /a/b/x.txt.
    target = next.front() == '/' ? next : SplitPath(target).folder + next;
  }
  return ELOOP;
}

std::string RandomSuffix() {
  static std::mt19937_64 generator{std::random_device{}()};
  static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string suffix;
  for (int i = 0; i < 10; ++i)
    suffix += digits[generator() % 36];
  return suffix;
}

// A fresh file beside the target, -1 when none can be made; a name that is
// taken is drawn again.
int CreateTemporaryFile(Environment& env, const PathParts& target, std::string& tempPath) {
  int file = -1;
  int error = EEXIST;
  // Starting from EEXIST lets the first attempt run; success or any other error ends the loop.
  for (int attempt = 0; attempt < 16 && error == EEXIST; ++attempt) {
    tempPath = target.folder + "." + target.name + "." + RandomSuffix() + ".tmp";
    error = env.CreateNew(tempPath, 0666, file);
  }
  return error == 0 ? file : -1;
}

// Closes the temporary file and removes it unless it was handed over.
class TemporaryFile {
public:
  TemporaryFile(Environment& env, std::string path, int file)
      : env_(env), path_(std::move(path)), file_(env, file) {}
  // After Release the path is empty, so nothing is removed; on every earlier exit, exceptions
  // included, the temporary file goes.
  ~TemporaryFile() {
    file_.Close();
    if (!path_.empty())
      env_.Remove(path_);
  }
  int File() const { return file_.Descriptor(); }
  const std::string& Path() const { return path_; }
  int Close() { return file_.Close(); }
  void Release() { path_.clear(); }

private:
  Environment& env_;
  std::string path_;
  ScopedFile file_;
};

} // namespace

void SaveReceiptFile(const std::string& path, std::string_view bytes) {
  Environment& env = CurrentEnvironment();
  std::string targetPath;
  if (path.empty() || ResolveLinks(env, path, targetPath) != 0)
    throw CreateError(path);
  FileStatus old;
  const int missing = env.Status(targetPath, old);
  const bool exists = missing == 0;
  // A rename needs rights on the folder, not on the file it replaces, so a write-protected target
  // has to be refused here. Where no status can be had, only ENOENT, a new file, lets the save go
  // on.
  if (exists ? old.kind != FileKind::Regular || env.CheckAccess(targetPath, AccessCheck::Write)
             : missing != ENOENT)
    throw CreateError(path);

  const PathParts target = SplitPath(targetPath);
  std::string tempPath;
  const int file = CreateTemporaryFile(env, target, tempPath);
  if (file < 0)
    throw CreateError(path);
  TemporaryFile temp(env, tempPath, file);
  // Synced before the rename, so that a power cut cannot leave the target's name on bytes that
  // never reached the disk.
  if (WriteAll(env, temp.File(), bytes) != 0 || env.Sync(temp.File()) != 0)
    throw Exception("Stream write error");
  if (exists && env.CopyModeAndOwner(temp.File(), old) != 0)
    throw CreateError(path);
  if (temp.Close() != 0)
    throw Exception("Stream write error");
  if (env.Rename(temp.Path(), targetPath) != 0)
    throw CreateError(path);
  temp.Release();
  // The new name is an entry in the folder, which needs its own sync to last.
  if (env.SyncFolder(target.folder.empty() ? "." : target.folder) != 0)
    throw CreateError(path);
}

std::string LoadReceiptFile(const std::string& path) {
  Environment& env = CurrentEnvironment();
  int file = -1;
  if (path.empty() || env.OpenForReading(path, file) != 0)
    throw OpenError(path);
  ScopedFile open(env, file);
  FileStatus status;
  // Asked of the descriptor, not the path, so the answer is about the very file being read.
  if (env.StatusOf(file, status) != 0 || status.kind != FileKind::Regular)
    throw OpenError(path);
  if (status.size > kReceiptFileLimit)
    throw TooLarge(path, status.size);

  // One byte past the limit tells a file that grew while it was read.
  std::string bytes(status.size + 1, '\0');
  size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) {
      // A full buffer of limit + 1 bytes proves the file too large. Below that it doubles: a file
      // of 100 bytes starts with 101, and growth to 150 while reading takes it to 202.
      if (bytes.size() > kReceiptFileLimit)
        break;
      bytes.resize(std::min<uint64_t>(bytes.size() * 2, kReceiptFileLimit + 1));
    }
    size_t got = 0;
    if (env.Read(file, bytes.data() + filled, bytes.size() - filled, got) != 0)
      throw Exception("Stream read error");
    if (got == 0)
      break;
    filled += got;
  }
  if (filled > kReceiptFileLimit) {
    FileStatus now;
    const uint64_t size = env.StatusOf(file, now) == 0 ? now.size : filled;
    // The file may have shrunk again since, so the size named is never less than what was read.
    throw TooLarge(path, std::max<uint64_t>(size, filled));
  }
  bytes.resize(filled);
  return bytes;
}
