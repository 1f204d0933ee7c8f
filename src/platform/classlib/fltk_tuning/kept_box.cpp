#include "platform/classlib/fltk_tuning/kept_box.h"

#include "platform/classlib/fltk_tuning/fltk_version.h"
#include "platform/classlib/fltk_tuning/quiet_copies.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace {

// Larger boxes (a memo's frame) are drawn as they come: few of them are drawn,
// and each copy would hold its whole area in the server.
constexpr int kLargestKeptArea = 32768;
constexpr size_t kMostKeptBoxes = 64;

struct TCoveredRect {
  int x, y, w, h;
};

struct TKeptBox {
  Fl_Offscreen pixmap;
  std::vector<TCoveredRect> covered;
};

using TBoxKey = std::tuple<uintptr_t, int, int, Fl_Color, bool>;

std::map<TBoxKey, TKeptBox>& KeptBoxes() {
  static std::map<TBoxKey, TKeptBox> boxes;
  return boxes;
}

// The pixels a drawing covers are those it leaves the same over black and over
// white; they are gathered in runs per row, and rows of the same runs in rectangles.
std::vector<TCoveredRect> CoveredRects(const uchar* overBlack, const uchar* overWhite, int w,
                                       int h) {
  std::vector<TCoveredRect> rects;
  std::vector<std::pair<int, int>> runs, previousRuns;
  size_t firstOfPrevious = 0;
  const auto covered = [&](int x, int y) {
    const size_t at = (static_cast<size_t>(y) * w + x) * 3;
    return overBlack[at] == overWhite[at] && overBlack[at + 1] == overWhite[at + 1] &&
           overBlack[at + 2] == overWhite[at + 2];
  };
  for (int y = 0; y < h; ++y) {
    runs.clear();
    for (int x = 0; x < w;) {
      if (!covered(x, y)) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < w && covered(x, y))
        ++x;
      runs.emplace_back(start, x - start);
    }
    if (y > 0 && runs == previousRuns) {
      for (size_t i = firstOfPrevious; i < rects.size(); ++i)
        ++rects[i].h;
      continue;
    }
    firstOfPrevious = rects.size();
    for (const auto& [x, width] : runs)
      rects.push_back({x, y, width, 1});
    previousRuns = runs;
  }
  return rects;
}

// The box is drawn over black in the pixmap's top half, which is what is copied
// from then on, and over white in its bottom half; both are read back at once.
TKeptBox KeepBox(Fl_Box_Draw_F* draw, int w, int h, Fl_Color color) {
  TKeptBox box{fl_create_offscreen(w, 2 * h), {}};
  fl_begin_offscreen(box.pixmap);
  for (const uchar ground : {0, 255}) {
    const int top = ground ? h : 0;
    fl_color(ground, ground, ground);
    fl_rectf(0, top, w, h);
    draw(0, top, w, h, color);
  }
  const std::unique_ptr<uchar[]> drawn(fl_read_image(nullptr, 0, 0, w, 2 * h));
  fl_end_offscreen();
  box.covered = CoveredRects(drawn.get(), drawn.get() + static_cast<size_t>(w) * h * 3, w, h);
  return box;
}

} // namespace

void ForgetKeptBoxes() {
  for (auto& [key, box] : KeptBoxes())
    fl_delete_offscreen(box.pixmap);
  KeptBoxes().clear();
}

void DrawKeptBox(Fl_Box_Draw_F* draw, int x, int y, int w, int h, Fl_Color color) {
  if (!FltkTuningApplies() || w <= 0 || h <= 0 || w * h > kLargestKeptArea) {
    draw(x, y, w, h, color);
    return;
  }
  const TBoxKey key{reinterpret_cast<uintptr_t>(draw), w, h, color, Fl::draw_box_active()};
  auto kept = KeptBoxes().find(key);
  if (kept == KeptBoxes().end()) {
    if (KeptBoxes().size() == kMostKeptBoxes)
      ForgetKeptBoxes();
    kept = KeptBoxes().emplace(key, KeepBox(draw, w, h, color)).first;
  }
  const TQuietCopies quiet;
  for (const TCoveredRect& rect : kept->second.covered)
    fl_copy_offscreen(x + rect.x, y + rect.y, rect.w, rect.h, kept->second.pixmap, rect.x, rect.y);
}
