#include "platform/classlib/fltk_tuning/server_picture.h"

#include "platform/classlib/fltk_tuning/quiet_copies.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <algorithm>
#include <vector>

namespace {

// FLTK converts what it sends through a buffer as large as the largest image
// sent, and keeps that buffer: bands keep it small.
constexpr int kBandRows = 8;

} // namespace

TServerPicture::TServerPicture(int width, int height, const TBandSource& bands)
    : pixmap_(fl_create_offscreen(width, height)), width_(width), height_(height) {
  std::vector<uint8_t> band(static_cast<size_t>(width) * kBandRows * 4);
  fl_begin_offscreen(pixmap_);
  for (int row = 0; row < height; row += kBandRows) {
    const int rows = std::min(kBandRows, height - row);
    bands(row, rows, band.data());
    fl_draw_image(band.data(), 0, row, width, rows, 4);
  }
  fl_end_offscreen();
}

TServerPicture::~TServerPicture() {
  if (fl_display)
    fl_delete_offscreen(pixmap_);
}

void TServerPicture::Draw(int x, int y) const {
  const TQuietCopies quiet;
  fl_copy_offscreen(x, y, width_, height_, pixmap_, 0, 0);
}
