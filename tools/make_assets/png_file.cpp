/*
 * Writes pixels through libpng's simplified interface and turns its failure message into an
 * exception.
 */
#include "png_file.h"

#include <png.h>

#include <stdexcept>

void WritePngRgba(const std::filesystem::path& path, int width, int height,
                  const std::vector<uint8_t>& rgba) {
  std::filesystem::create_directories(path.parent_path());
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  // The second 0 is the row stride, which tells libpng the rows are packed without gaps.
  if (!png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr))
    throw std::runtime_error("cannot write " + path.string() + ": " + image.message);
}
