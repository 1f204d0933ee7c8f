// Little-endian byte building and whole-file output shared by the writers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

class ByteBuilder {
public:
  void U8(uint8_t value) { bytes_.push_back(static_cast<char>(value)); }
  void U16(uint16_t value);
  void U32(uint32_t value);
  void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }
  void Text(const std::string& text) { bytes_ += text; }
  const std::string& Bytes() const { return bytes_; }

private:
  std::string bytes_;
};

// Creates the file's folder when needed; throws std::runtime_error on failure.
void WriteWholeFile(const std::filesystem::path& path, const std::string& bytes);
