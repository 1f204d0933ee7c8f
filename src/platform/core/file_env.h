// The file calls behind saving and loading the receipt, as one interface, so
// that tests can wrap the real one and inject faults (a short write, ENOSPC,
// EIO, a failing flush or rename) without mocking the program. Each call
// returns 0 or the errno value of its failure and retries interruptions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct FileFacts {
  bool regular = false;
  // This user may write it (effective ids).
  bool writable = false;
  uint32_t mode = 0; // permission bits
  uint32_t owner = 0;
  uint32_t group = 0;
  uint64_t size = 0;
};

class FileEnv {
public:
  using Handle = int;

  virtual ~FileEnv() = default;

  // The path a symbolic link chain ends in (the path itself when it is no
  // link); the end need not exist.
  virtual int ResolveLinks(const std::string& path, std::string& target) = 0;
  // Facts about what the path names, links followed.
  virtual int ReadFacts(const std::string& path, FileFacts& facts) = 0;
  // Creates a file that must not exist yet, write-only and close-on-exec,
  // with mode 0666 less the umask (or the folder's default ACL).
  virtual int CreateNewFile(const std::string& path, Handle& handle) = 0;
  // Read-only and non-blocking, so a FIFO or device does not hang the open.
  virtual int OpenFileForReading(const std::string& path, Handle& handle) = 0;
  virtual int ReadHandleFacts(Handle handle, FileFacts& facts) = 0;
  // One write; it may store fewer bytes than asked.
  virtual int WriteFile(Handle handle, const char* bytes, size_t size, size_t& written) = 0;
  // One read; 0 bytes read at the end of the file.
  virtual int ReadFile(Handle handle, char* bytes, size_t size, size_t& read) = 0;
  // Waits until the written bytes are on storage.
  virtual int FlushFileBuffers(Handle handle) = 0;
  // Gives the file the mode, and the owner and group where the system allows.
  virtual int SetOwnerAndMode(Handle handle, const FileFacts& facts) = 0;
  virtual int CloseHandle(Handle handle) = 0;
  // Puts the file at from in place of the one at to, in one step.
  virtual int ReplaceFile(const std::string& from, const std::string& to) = 0;
  // Waits until the folder's entries (a rename into it) are on storage.
  virtual int FlushFolder(const std::string& folder) = 0;
  virtual int DeleteFile(const std::string& path) = 0;
};

// The real one.
FileEnv& SystemFileEnv();
