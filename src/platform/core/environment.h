// What the program and the platform ask of the host system: files, the
// clock and starting programs, behind one small interface. Everything in core
// that touches these goes through CurrentEnvironment(), so a test can put a
// fault-injecting or clock-fixing environment in place for one scope instead
// of mocking the program.
//
// Every call that can fail returns 0 on success or the errno of the failure.
// Files are descriptors that only the same environment reads, writes and
// closes; a call never leaves a descriptor open behind a failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class FileKind { Regular, Folder, Other };

struct FileStatus {
  FileKind kind = FileKind::Other;
  uint32_t mode = 0; // permission bits (07777)
  uint32_t owner = 0;
  uint32_t group = 0;
  uint64_t size = 0;
};

enum class AccessCheck { Read, Write, Execute };

// The wall clock in the host's time zone.
struct LocalTime {
  int year = 1970;
  int month = 1;     // 1 to 12
  int day = 1;       // 1 to 31
  int dayOfWeek = 4; // 0 is Sunday
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
  int utcOffsetMinutes = 0; // local time minus UTC
};

class Environment {
public:
  virtual ~Environment() = default;

  // The real host system. Lives as long as the process.
  static Environment& Posix();

  // Creates path, which must not exist yet (O_EXCL; a symbolic link there
  // counts as existing), for writing only, close-on-exec, with mode less the
  // umask.
  virtual int CreateNew(const std::string& path, uint32_t mode, int& file) = 0;
  // Opens path for reading only, close-on-exec and without blocking, so that
  // opening a FIFO or a device never hangs; check the kind with StatusOf
  // before reading.
  virtual int OpenForReading(const std::string& path, int& file) = 0;
  // Reads at most size bytes; got is 0 at the end of the file. Interrupted
  // reads are retried here.
  virtual int Read(int file, char* buffer, size_t size, size_t& got) = 0;
  // Writes at most size bytes; written may be short of size, and the caller
  // writes the rest (see WriteAll). Interrupted writes are retried here.
  virtual int Write(int file, const char* data, size_t size, size_t& written) = 0;
  // Flushes the file's data and metadata to storage.
  virtual int Sync(int file) = 0;
  // Closes the file, whatever the result; an error means written data may
  // not have reached storage.
  virtual int Close(int file) = 0;
  // Gives the file source's owner and group where this user may (a refusal
  // there is not an error), then source's permission bits.
  virtual int CopyModeAndOwner(int file, const FileStatus& source) = 0;
  virtual int StatusOf(int file, FileStatus& status) = 0;

  // Follows symbolic links.
  virtual int Status(const std::string& path, FileStatus& status) = 0;
  virtual int CheckAccess(const std::string& path, AccessCheck check) = 0;
  // The target of the symbolic link at path, as stored; EINVAL when path is
  // no link.
  virtual int ReadLink(const std::string& path, std::string& target) = 0;
  // Replaces to atomically when it exists.
  virtual int Rename(const std::string& from, const std::string& to) = 0;
  // Removes a file (not a folder).
  virtual int Remove(const std::string& path) = 0;
  // Makes the folder's entries (a rename or create in it) durable.
  virtual int SyncFolder(const std::string& path) = 0;
  // The folder's entry names without "." and "..", in byte order.
  virtual int ListFolder(const std::string& path, std::vector<std::string>& names) = 0;
  // Creates one folder with mode less the umask; EEXIST when something is there.
  virtual int CreateFolder(const std::string& path, uint32_t mode) = 0;
  // Takes an advisory lock on the folder that only one process holds at a
  // time, without waiting: EWOULDBLOCK while another holds it. The lock lasts
  // until lock is closed or the process ends, however it ends.
  virtual int LockFolder(const std::string& path, int& lock) = 0;

  virtual LocalTime Now() = 0;

  // Starts file with exactly args (args[0] included), without a shell and
  // without waiting. The program inherits the environment variables (less
  // those set for our own toolkit: toolkit_variables.h), the working folder
  // and descriptors 0 to 2 only, with an empty signal mask and default
  // signal actions, and it is never our child once this returns, so it can
  // never become our zombie.
  virtual int StartProcess(const std::string& file, const std::vector<std::string>& args,
                           int& processId) = 0;
};

// The environment in force: the innermost EnvironmentScope's, else Posix().
Environment& CurrentEnvironment();

// Puts an environment in force until the scope ends, then restores the one
// before. REQUIRES: scopes end in the reverse order of their start, and the
// environment outlives the scope. The switch is for the whole process.
class EnvironmentScope {
public:
  explicit EnvironmentScope(Environment& environment);
  ~EnvironmentScope();
  EnvironmentScope(const EnvironmentScope&) = delete;
  EnvironmentScope& operator=(const EnvironmentScope&) = delete;

private:
  Environment* previous;
};

// Writes all of data, going on after short writes. Returns 0 or the errno of
// the write that failed; the bytes before it may have been written.
int WriteAll(Environment& environment, int file, std::string_view data);
