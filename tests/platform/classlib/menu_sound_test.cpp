// A menu's command often plays a sound: opening the menu, by the mouse or by
// F10, readies the sound output in the background while the menu shows.
#include "platform/classlib/controls/main_menu.h"
#include "platform/classlib/testing/test_kit.h"
#include "platform/classlib/windows/form.h"

#include <FL/Fl.H>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <thread>

namespace {

bool AudioLibraryMapped() {
  std::ifstream maps("/proc/self/maps");
  const std::string text{std::istreambuf_iterator<char>(maps), {}};
  return text.find("libasound") != std::string::npos;
}

struct MenuOpening {
  const char* name;
  std::function<void(TForm&)> open;
};

const MenuOpening kOpenings[] = {
    {"PressOnTheBar", [](TForm& form) { ClickWindowAt(form, 10, 10); }},
    {"F10", [](TForm& form) { PressKey(form, FL_F + 10, ""); }},
};

void PrintTo(const MenuOpening& opening, std::ostream* out) {
  *out << opening.name;
}

// What a look taken while the menu is open saw; the look then closes the menu.
struct WhileOpen {
  TForm* form;
  bool menuShown = false;
  bool outputReadied = false;
};

void LookAndClose(void* data) {
  WhileOpen& seen = *static_cast<WhileOpen*>(data);
  seen.menuShown = Fl::grab() != nullptr; // an open menu holds the pointer and keys
  for (int tries = 0; tries < 200 && !(seen.outputReadied = AudioLibraryMapped()); ++tries)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  PressKey(*seen.form, FL_Escape, "\x1b");
}

class MenuSound : public testing::TestWithParam<MenuOpening> {};

// Each case runs in a process of its own (ctest gives it one): the audio
// library stays loaded once it is.
TEST_P(MenuSound, OpeningTheMenuReadiesTheSoundOutputWhileItShows) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 200, 150);
  auto* menu = new TMainMenu(&form);
  auto* top = new TMenuItem(&form);
  top->SetCaption("menu");
  auto* entry = new TMenuItem(&form);
  entry->SetCaption("About");
  menu->Items().Add(top);
  top->Add(entry);
  form.SetMenu(menu);
  form.Show();
  WaitUntilShown(form);
  ASSERT_FALSE(AudioLibraryMapped());

  WhileOpen seen{&form};
  Fl::add_timeout(0.05, LookAndClose, &seen);
  GetParam().open(form);
  Fl::remove_timeout(LookAndClose, &seen);
  EXPECT_TRUE(seen.menuShown);
  EXPECT_TRUE(seen.outputReadied);
  EXPECT_EQ(Fl::grab(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Ways, MenuSound, testing::ValuesIn(kOpenings),
                         [](const testing::TestParamInfo<MenuOpening>& info) {
                           return std::string(info.param.name);
                         });

} // namespace
