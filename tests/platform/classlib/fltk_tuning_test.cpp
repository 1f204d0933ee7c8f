// The drawing shortcuts tied to FLTK 1.3's internals stand aside when the
// FLTK loaded is not the one the program was built with, and FLTK's own
// drawing then shows the same pixels. So does a pop-up whose highlighted
// entry is noted.
#include <gtest/gtest.h>

#include "platform/classlib/controls/button.h"
#include "platform/classlib/controls/combo_box.h"
#include "platform/classlib/controls/image.h"
#include "platform/classlib/fltk_tuning/fltk_version.h"
#include "platform/classlib/fltk_tuning/menu_highlight.h"
#include "platform/classlib/fltk_tuning/window_exposure.h"
#include "platform/classlib/host/display_scale.h"
#include "platform/classlib/objects/resources.h"
#include "platform/classlib/testing/test_kit.h"
#include "platform/classlib/windows/form.h"

#include <FL/Enumerations.H>
#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <string>
#include <vector>

namespace {

// A form at scale 2 with a bevelled button and an opaque picture stretched
// over twice its size: the kept boxes and the server's picture copies at work.
TPixels DrawnForm() {
  TForm form(nullptr);
  form.SetBounds(0, 0, 80, 40);
  auto* button = new TButton(&form);
  button->SetParent(&form);
  button->SetBounds(2, 2, 36, 20);
  auto* image = new TImage(&form);
  image->SetParent(&form);
  image->SetBounds(44, 2, 20, 20);
  image->SetStretch(true);
  image->Picture().LoadFromResourceName("checks", "XPM");
  form.Show();
  WaitUntilShown(form);
  return Snapshot(form);
}

TEST(FltkTuning, OnAnotherFltkTheProgramDrawsThroughFltkAloneAndLooksTheSame) {
  std::string xpm = "/* XPM */\nstatic char *checks[] = {\n\"4 4 2 1\",\n\". c #FF0000\",\n"
                    "\"# c #0000FF\",\n";
  for (int row = 0; row < 4; ++row)
    xpm += row % 2 ? "\"#.#.\",\n" : "\".#.#\",\n";
  xpm += "};\n";
  RegisterResource("checks", "XPM", std::vector<uint8_t>(xpm.begin(), xpm.end()));
  SetDisplayScale(2);
  ASSERT_TRUE(FltkTuningApplies());
  const TPixels tuned = DrawnForm();

  PretendFltkVersionForTesting(FL_API_VERSION + 1);
  EXPECT_FALSE(FltkTuningApplies());
  const TPixels plain = DrawnForm();
  PretendFltkVersionForTesting(FL_API_VERSION);
  SetDisplayScale(1);

  ASSERT_EQ(plain.Width, tuned.Width);
  ASSERT_EQ(plain.Height, tuned.Height);
  EXPECT_TRUE(plain.Rgba == tuned.Rgba);
}

// A combo box's pop-up as it showed once drawn, and the entry noted as
// highlighted in it.
struct TPopupSeen {
  TForm* Form;
  std::vector<uchar> Rgb;
  std::string Highlighted;
};

void LookAtPopupAndClose(void* data) {
  auto& seen = *static_cast<TPopupSeen*>(data);
  Fl_Window* popup = Fl::first_window(); // the one shown last
  if (!popup || !popup->menu_window() || !WindowExposed(*popup) || popup->damage()) {
    Fl::repeat_timeout(0.01, LookAtPopupAndClose, data);
    return;
  }
  popup->make_current();
  uchar* rgb = fl_read_image(nullptr, 0, 0, popup->w(), popup->h());
  seen.Rgb.assign(rgb, rgb + static_cast<size_t>(popup->w()) * popup->h() * 3);
  delete[] rgb;
  const char* highlighted = HighlightedMenuText();
  seen.Highlighted = highlighted ? highlighted : "";
  PressKey(*seen.Form, FL_Escape, "\x1b");
}

TPopupSeen OpenedComboBox() {
  TForm form(nullptr);
  form.SetBounds(0, 0, 160, 60);
  auto* combo = new TComboBox(&form);
  combo->SetParent(&form);
  combo->SetBounds(8, 8, 140, 21);
  for (const char* item : {"first", "second", "third"})
    combo->Items().Add(item);
  combo->SetItemIndex(1);
  form.Show();
  WaitUntilShown(form);
  TPopupSeen seen{&form, {}, {}};
  Fl::add_timeout(0.01, LookAtPopupAndClose, &seen);
  ClickControl(*combo); // returns once the pop-up has closed
  Fl::remove_timeout(LookAtPopupAndClose, &seen);
  return seen;
}

TEST(FltkTuning, APopUpsHighlightedEntryIsNotedAndDrawnAsFltkAloneDrawsIt) {
  NoteMenuHighlights(true);
  const TPopupSeen noted = OpenedComboBox();
  NoteMenuHighlights(false);
  EXPECT_EQ(noted.Highlighted, "second");

  PretendFltkVersionForTesting(FL_API_VERSION + 1);
  const TPopupSeen plain = OpenedComboBox();
  PretendFltkVersionForTesting(FL_API_VERSION);

  ASSERT_FALSE(noted.Rgb.empty());
  EXPECT_TRUE(noted.Rgb == plain.Rgb);
}

} // namespace
