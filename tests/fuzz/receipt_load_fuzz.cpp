// The receipt's way in and out: a file of any bytes loads into the memo,
// which holds them byte for byte and shows them as text its view can hold
// (well-formed UTF-8 without NUL or CR), and saves back out to the same bytes.
#include "fuzz_check.h"
#include "platform/classlib/controls/memo.h"
#include "platform/core/environment_wrapper.h"
#include "receipt/receipt_file.h"

#include <glib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// Syncing makes a run slow and shows nothing here: what reaches storage is
// the receipt file tests' concern.
class UnsyncedEnvironment : public EnvironmentWrapper {
public:
  using EnvironmentWrapper::EnvironmentWrapper;
  int Sync(int) override { return 0; }
  int SyncFolder(const std::string&) override { return 0; }
};

const fs::path& Folder() {
  static const fs::path folder = [] {
    std::string pattern = (fs::temp_directory_path() / "tallystrip-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
      std::abort();
    std::atexit([] { fs::remove_all(Folder()); });
    return fs::path(pattern);
  }();
  return folder;
}

std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const fs::path loaded = Folder() / "loaded.txt", saved = Folder() / "saved.txt";
  std::ofstream(loaded, std::ios::binary | std::ios::trunc) << bytes;

  UnsyncedEnvironment environment(Environment::Posix());
  EnvironmentScope scope(environment);
  TMemo memo(nullptr);
  memo.SetText(LoadReceiptFile(loaded.string()));
  FuzzCheck(memo.Text() == bytes, "the memo holds the file's bytes");
  FuzzCheck(memo.Lines().Text() == bytes, "the memo's lines hold the file's bytes");
  const std::string shown = memo.ShownText();
  FuzzCheck(shown.find('\0') == std::string::npos && shown.find('\r') == std::string::npos &&
                g_utf8_validate(shown.data(), static_cast<gssize>(shown.size()), nullptr),
            "the memo shows well-formed UTF-8 with LF line breaks");

  SaveReceiptFile(saved.string(), memo.Text());
  FuzzCheck(FileBytes(saved) == bytes, "the memo saves back to the file's bytes");
  return 0;
}
