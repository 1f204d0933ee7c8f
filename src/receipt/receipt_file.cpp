#include "receipt/receipt_file.h"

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

std::string RandomSuffix() {
  static std::mt19937_64 generator{std::random_device{}()};
  static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string suffix;
  for (int i = 0; i < 10; ++i)
    suffix += digits[generator() % 36];
  return suffix;
}

// A fresh file beside the target; a name that is taken is drawn again.
FileEnv::Handle CreateTemporaryFile(FileEnv& env, const PathParts& target, std::string& tempPath) {
  FileEnv::Handle handle = -1;
  int error = EEXIST;
  for (int attempt = 0; attempt < 16 && error == EEXIST; ++attempt) {
    tempPath = target.folder + "." + target.name + "." + RandomSuffix() + ".tmp";
    error = env.CreateNewFile(tempPath, handle);
  }
  return error == 0 ? handle : -1;
}

// Every byte, through short writes; false on an error or a write that stores nothing.
bool WriteAll(FileEnv& env, FileEnv::Handle handle, std::string_view bytes) {
  while (!bytes.empty()) {
    size_t written = 0;
    if (env.WriteFile(handle, bytes.data(), bytes.size(), written) != 0 || written == 0)
      return false;
    bytes.remove_prefix(written);
  }
  return env.FlushFileBuffers(handle) == 0;
}

// Removes the temporary file unless it was handed over.
class TemporaryFile {
public:
  TemporaryFile(FileEnv& env, std::string path, FileEnv::Handle handle)
      : env_(env), path_(std::move(path)), handle_(handle) {}
  ~TemporaryFile() {
    if (handle_ >= 0)
      env_.CloseHandle(handle_);
    if (!path_.empty())
      env_.DeleteFile(path_);
  }
  FileEnv::Handle Handle() const { return handle_; }
  const std::string& Path() const { return path_; }
  int Close() {
    const int error = env_.CloseHandle(handle_);
    handle_ = -1;
    return error;
  }
  void Release() { path_.clear(); }

private:
  FileEnv& env_;
  std::string path_;
  FileEnv::Handle handle_;
};

} // namespace

void SaveReceiptFile(const std::string& path, std::string_view bytes, FileEnv& env) {
  std::string targetPath;
  if (path.empty() || env.ResolveLinks(path, targetPath) != 0)
    throw CreateError(path);
  FileFacts old;
  const int missing = env.ReadFacts(targetPath, old);
  const bool exists = missing == 0;
  if (exists ? !old.regular || !old.writable : missing != ENOENT)
    throw CreateError(path);

  const PathParts target = SplitPath(targetPath);
  std::string tempPath;
  const FileEnv::Handle handle = CreateTemporaryFile(env, target, tempPath);
  if (handle < 0)
    throw CreateError(path);
  TemporaryFile temp(env, tempPath, handle);
  if (!WriteAll(env, temp.Handle(), bytes))
    throw Exception("Stream write error");
  if (exists && env.SetOwnerAndMode(temp.Handle(), old) != 0)
    throw CreateError(path);
  if (temp.Close() != 0)
    throw Exception("Stream write error");
  if (env.ReplaceFile(temp.Path(), targetPath) != 0)
    throw CreateError(path);
  temp.Release();
  if (env.FlushFolder(target.folder) != 0)
    throw CreateError(path);
}

namespace {

class OpenFile {
public:
  OpenFile(FileEnv& env, FileEnv::Handle handle) : env_(env), handle_(handle) {}
  ~OpenFile() { env_.CloseHandle(handle_); }
  FileEnv::Handle Handle() const { return handle_; }

private:
  FileEnv& env_;
  FileEnv::Handle handle_;
};

} // namespace

std::string LoadReceiptFile(const std::string& path, FileEnv& env) {
  FileEnv::Handle handle = -1;
  if (path.empty() || env.OpenFileForReading(path, handle) != 0)
    throw OpenError(path);
  OpenFile file(env, handle);
  FileFacts facts;
  if (env.ReadHandleFacts(handle, facts) != 0 || !facts.regular)
    throw OpenError(path);
  if (facts.size > kReceiptFileLimit)
    throw TooLarge(path, facts.size);

  // One byte past the limit tells a file that grew while it was read.
  std::string bytes(facts.size + 1, '\0');
  size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) {
      if (bytes.size() > kReceiptFileLimit)
        break;
      bytes.resize(std::min<uint64_t>(bytes.size() * 2, kReceiptFileLimit + 1));
    }
    size_t read = 0;
    if (env.ReadFile(handle, bytes.data() + filled, bytes.size() - filled, read) != 0)
      throw Exception("Stream read error");
    if (read == 0)
      break;
    filled += read;
  }
  if (filled > kReceiptFileLimit) {
    FileFacts now;
    const uint64_t size = env.ReadHandleFacts(handle, now) == 0 ? now.size : filled;
    throw TooLarge(path, std::max<uint64_t>(size, filled));
  }
  bytes.resize(filled);
  return bytes;
}
