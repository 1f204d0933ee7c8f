#include "platform/classlib/fltk_tuning/menu_highlight.h"

#include "platform/classlib/fltk_tuning/fltk_version.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

bool menuHighlightsNoted = false;

namespace {

// The box types a down box may be drawn as: a menu bar's (none, so flat) and
// a choice's.
constexpr std::array<Fl_Boxtype, 2> drawnBoxes{FL_FLAT_BOX, FL_BORDER_BOX};

bool nextLabelHighlighted = false;
// Each menu window with the text of the entry it highlights, null for none.
std::vector<std::pair<const Fl_Window*, const char*>> highlights;

template <size_t index>
void DrawNotingBox(int x, int y, int w, int h, Fl_Color color) {
  nextLabelHighlighted = menuHighlightsNoted;
  Fl::get_boxtype(drawnBoxes[index])(x, y, w, h, color);
}

template <size_t... index>
void RegisterNotingBoxes(std::index_sequence<index...>) {
  (Fl::set_boxtype(static_cast<Fl_Boxtype>(FL_FREE_BOXTYPE + index), DrawNotingBox<index>,
                   Fl::box_dx(drawnBoxes[index]), Fl::box_dy(drawnBoxes[index]),
                   Fl::box_dw(drawnBoxes[index]), Fl::box_dh(drawnBoxes[index])),
   ...);
}

} // namespace

Fl_Boxtype HighlightNotingBox(Fl_Boxtype drawn) {
  const auto found = std::find(drawnBoxes.begin(), drawnBoxes.end(), drawn);
  if (!FltkTuningApplies() || found == drawnBoxes.end())
    return drawn;
  [[maybe_unused]] static const bool registered = [] {
    RegisterNotingBoxes(std::make_index_sequence<drawnBoxes.size()>());
    return true;
  }();
  return static_cast<Fl_Boxtype>(FL_FREE_BOXTYPE + (found - drawnBoxes.begin()));
}

void NoteMenuHighlights(bool on) {
  menuHighlightsNoted = on;
  ForgetMenuHighlights();
}

// A label drawn plain in its window after being drawn highlighted there is
// no longer highlighted; the menu bar's own labels lie outside menu windows.
void NoteMenuLabel(const char* text) {
  const bool highlighted = std::exchange(nextLabelHighlighted, false);
  const Fl_Window* window = Fl_Window::current();
  if (!window || !window->menu_window())
    return;
  auto noted = std::find_if(highlights.begin(), highlights.end(),
                            [&](const auto& entry) { return entry.first == window; });
  if (noted == highlights.end())
    noted = highlights.insert(highlights.end(), {window, nullptr});
  if (highlighted)
    noted->second = text;
  else if (noted->second == text)
    noted->second = nullptr;
}

const char* HighlightedMenuText() {
  for (const Fl_Window* window = Fl::first_window(); window; window = Fl::next_window(window)) {
    const auto noted = std::find_if(highlights.begin(), highlights.end(),
                                    [&](const auto& entry) { return entry.first == window; });
    if (noted != highlights.end() && noted->second)
      return noted->second;
  }
  return nullptr;
}

void ForgetMenuHighlights() {
  highlights.clear();
  nextLabelHighlighted = false;
}
