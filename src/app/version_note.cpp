// The program's version information, carried in an ELF note that `readelf -n`
// shows as packaging metadata (JSON).
#include <cstddef>
#include <cstdint>

namespace {

// The file version is the build's (CMake's project version), as the package and
// the manual page give it; the product version is the release the program
// belongs to, which stays as it is from build to build.
#define PRODUCT_VERSION "1.0.1.0"

constexpr char kMetadata[] =
    R"({"type":"tallystrip","name":"tallystrip","version":")" TALLYSTRIP_VERSION
    R"(","fileVersion":")" TALLYSTRIP_VERSION R"(","productVersion":")" PRODUCT_VERSION R"(",)"
    R"("fileDescription":"tallystrip calcolatore con  strisciata"})";

constexpr size_t Padded(size_t size) {
  return (size + 3) & ~size_t{3};
}

// The layout of an ELF note: sizes, type, then the padded owner and description.
struct PackageNote {
  uint32_t ownerSize;
  uint32_t descriptionSize;
  uint32_t type;
  char owner[4];
  char description[Padded(sizeof kMetadata)];
};

constexpr uint32_t kPackagingMetadata = 0xcafe1a7e;

constexpr PackageNote MakeNote() {
  PackageNote note{4, Padded(sizeof kMetadata), kPackagingMetadata, {'F', 'D', 'O', '\0'}, {}};
  for (size_t i = 0; i < sizeof kMetadata; ++i)
    note.description[i] = kMetadata[i];
  return note;
}

[[gnu::used, gnu::section(".note.package"), gnu::aligned(4)]] const PackageNote kVersionNote =
    MakeNote();

} // namespace
