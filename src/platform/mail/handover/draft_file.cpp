/*
 * Saves a text under a name of its own or leaves nothing behind. SaveDraft has CreateFree claim a
 * name, writes and syncs through the descriptor it gets, and reports success only after close has
 * succeeded too. Errors travel in errno between the helpers, so it has to be read before another
 * call can change it.
 */
#include "platform/mail/handover/draft_file.h"

#include "platform/core/user_folders.h"

#include <glib.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

std::string BaseName(std::time_t written) {
  std::tm local{};
  localtime_r(&written, &local);
  char name[64];
  std::strftime(name, sizeof name, "receipt-%Y-%m-%d-%H%M%S", &local);
  return name;
}

// write may take only part of the text, so the loop goes on from what is done; a signal before any
// byte is written just repeats the call.
bool WriteWhole(int fd, const std::string& text) {
  for (size_t done = 0; done < text.size();) {
    const ssize_t wrote = write(fd, text.data() + done, text.size() - done);
    if (wrote < 0 && errno == EINTR)
      continue;
    if (wrote <= 0) {
      // A write of 0 bytes sets no errno, so one is supplied for the error message.
      if (wrote == 0)
        errno = EIO;
      return false;
    }
    done += static_cast<size_t>(wrote);
  }
  return true;
}

// The next free name, opened for writing; -1 with errno set when none can be created.
int CreateFree(const std::string& folder, std::time_t written, const std::string& extension,
               std::string& path) {
  const std::string base = folder + "/" + BaseName(written);
  for (int number = 1;; ++number) {
    path = base;
    if (number > 1)
      path.append("-").append(std::to_string(number));
    path += extension;
    // O_EXCL makes the check and the creation one step, so two runs in the same second get
    // different names. Only EEXIST moves on to the next number.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST)
      return fd;
  }
}

} // namespace

std::string MailFolder() {
  const std::string data = UserDataFolder();
  if (data.empty())
    return "";
  const std::string folder = data + "/tallystrip/mail";
  // A failure shows when the first file cannot be created there.
  g_mkdir_with_parents(folder.c_str(), 0700);
  return folder;
}

SavedDraft SaveDraft(const std::string& folder, const std::string& text, std::time_t written,
                     const std::string& extension) {
  if (folder.empty())
    return {std::nullopt, "there is no home folder to keep it in"};
  std::string path;
  const int fd = CreateFree(folder, written, extension, path);
  if (fd < 0)
    return {std::nullopt, "cannot create " + path + ": " + std::strerror(errno)};
  const bool whole = WriteWhole(fd, text) && fsync(fd) == 0;
  // Kept now because close may overwrite errno; the value close leaves counts only when writing
  // and syncing went well.
  const int writeError = errno;
  const bool closed = close(fd) == 0;
  if (whole && closed)
    return {path, {}};
  const int error = whole ? errno : writeError;
  unlink(path.c_str());
  return {std::nullopt, "cannot write " + path + ": " + std::strerror(error)};
}
