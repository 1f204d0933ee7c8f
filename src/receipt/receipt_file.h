// The receipt text file: saving the memo's bytes exactly, and loading them
// back, through the environment in force. A save never leaves a partial file
// at the path: the bytes go to a temporary file beside it
// (".<name>.<random>.tmp", which only a crash can leave behind) that then
// replaces the target in one step. A load takes only regular files up to
// kReceiptFileLimit and fails before touching anything. Failures throw
// Exception with the text the user is shown.
#pragma once

#include "platform/classlib/objects/exceptions.h"

#include <cstdint>
#include <string>
#include <string_view>

constexpr uint64_t kReceiptFileLimit = 16 * 1024 * 1024;

// A file past the limit: a notice, not an error report.
class EReceiptTooLarge : public Exception {
public:
  using Exception::Exception;
};

// Writes the bytes to the path, or to the file it links to. Throws
// "Unable to create file \"<path>\"" or "Stream write error"; the file
// that was there is then unchanged.
void SaveReceiptFile(const std::string& path, std::string_view bytes);

// The file's bytes. Throws "Unable to open file \"<path>\"" for anything but
// a readable regular file, EReceiptTooLarge past the limit and
// "Stream read error" for a read that fails partway.
std::string LoadReceiptFile(const std::string& path);
