/*
 * Collects a file's bytes in memory, low byte first, then writes them in one go.
 */
#include "file_bytes.h"

#include <fstream>
#include <stdexcept>

void ByteBuilder::U16(uint16_t value) {
  U8(value & 0xFF);
  U8(value >> 8);
}

void ByteBuilder::U32(uint32_t value) {
  U16(value & 0xFFFF);
  U16(value >> 16);
}

void WriteWholeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Flushing brings buffered write errors out here; a failed open is caught too.
  if (!file.flush())
    throw std::runtime_error("cannot write " + path.string());
}
