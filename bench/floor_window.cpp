// The floor for the program's start-up and memory: a bare FLTK window of the
// receipt window's shape (a menu bar, a text editor holding 3 lines, four
// 50 x 50 buttons under it), double-buffered as the program's forms are.
// TALLYSTRIP_SCALE enlarges every size and font the way the program is
// enlarged, so the floor at S = 2 does the same drawing work as the program.
#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Editor.H>

#include <cstdlib>

namespace {

// The receipt window's device size: the work area under the menu bar.
constexpr int kWidth = 240, kMenuHeight = 26, kClientHeight = 242, kButton = 50;

double Scale() {
  const char* setting = std::getenv("TALLYSTRIP_SCALE");
  const double scale = setting ? std::atof(setting) : 1;
  return scale > 0 ? scale : 1;
}

} // namespace

int main(int argc, char** argv) {
  const double s = Scale();
  auto px = [s](int devicePixels) { return static_cast<int>(devicePixels * s + 0.5); };
  Fl_Double_Window window(px(kWidth), px(kMenuHeight + kClientHeight), "floor");
  Fl_Menu_Bar menu(0, 0, px(kWidth), px(kMenuHeight));
  menu.textsize(px(14));
  menu.add("menu/reset");
  menu.add("menu/save");
  menu.add("menu/exit");
  const int editorHeight = kClientHeight - kButton - 6;
  Fl_Text_Editor editor(0, px(kMenuHeight), px(kWidth), px(editorHeight));
  Fl_Text_Buffer text;
  text.text("12+3=\n15\n15*2=");
  editor.buffer(text);
  editor.textsize(px(14));
  Fl_Button* buttons[4];
  for (int i = 0; i < 4; ++i) {
    buttons[i] = new Fl_Button(px(8 + 56 * i), px(kMenuHeight + editorHeight + 2), px(kButton),
                               px(kButton), "@>");
    buttons[i]->labelsize(px(14));
  }
  window.end();
  window.show(argc, argv);
  return Fl::run();
}
