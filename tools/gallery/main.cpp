// gallery: one form with every control of the class library, laid out on the
// device's 240-pixel-wide screen, for a person to look at and try.
//
//   gallery                 shows the form until it is closed
//   gallery --shot FILE     shows it, writes what is on screen as a PPM image, ends
#include "platform/classlib/controls/button.h"
#include "platform/classlib/controls/combo_box.h"
#include "platform/classlib/controls/edit.h"
#include "platform/classlib/controls/image.h"
#include "platform/classlib/controls/label.h"
#include "platform/classlib/controls/list_box.h"
#include "platform/classlib/controls/main_menu.h"
#include "platform/classlib/controls/memo.h"
#include "platform/classlib/controls/panel.h"
#include "platform/classlib/controls/speed_button.h"
#include "platform/classlib/objects/resources.h"
#include "platform/classlib/testing/test_kit.h"
#include "platform/classlib/windows/application.h"
#include "platform/classlib/windows/form.h"
#include "platform/classlib/windows/message_box.h"

#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

using namespace std::string_literals;

namespace {

// The header string gives 10 columns, 13 rows, 2 colours and 1 character per pixel. The number and
// length of the row strings must agree with it.
const char plusXpm[] = "/* XPM */\n"
                       "static char *plus[] = {\n"
                       "\"10 13 2 1\", \". c None\", \"# c #000000\",\n"
                       "\"..........\", \"..........\", \"....##....\", \"....##....\",\n"
                       "\"....##....\", \".########.\", \".########.\", \"....##....\",\n"
                       "\"....##....\", \"....##....\", \"..........\", \"..........\",\n"
                       "\"..........\"};\n";

// A 24-bit bitmap: a raised grey key with a blue square on it.
std::vector<uint8_t> FaceBitmap(int size) {
  // Appends the lowest byte first, the byte order of bitmap files: the value 54 written as 4 bytes
  // becomes 54, 0, 0, 0.
  auto put = [](std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
      out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  // Bitmap rows are padded to a multiple of 4 bytes: a size of 50 needs 150 bytes of pixels and
  // gets rows of 152.
  const int row = (size * 3 + 3) / 4 * 4;
  std::vector<uint8_t> out{'B', 'M'};
  // The 54 bytes are the 14-byte file header and the 40-byte info header. With a size of 50 the
  // whole file is 54 + 152 * 50 = 7654 bytes.
  put(out, 54 + row * size, 4);
  put(out, 0, 4);
  put(out, 54, 4);
  // Info header: its own length, width, height, one plane, 24 bits per pixel.
  put(out, 40, 4), put(out, size, 4), put(out, size, 4), put(out, 1, 2), put(out, 24, 2);
  // Compression, image size, both resolutions and both colour counts may be zero in an
  // uncompressed 24-bit bitmap.
  for (int i = 0; i < 6; ++i)
    put(out, 0, 4);
  // A positive height means that the bottom row is stored first.
  for (int y = size - 1; y >= 0; --y) {
    for (int x = 0; x < size; ++x) {
      // The edge is 2 pixels wide. For a size of 50 the square covers 13 to 36 in both directions,
      // as 50 / 4 is 12 and 150 / 4 is 37 in whole numbers and both limits are excluded.
      const bool edge = x < 2 || y < 2 || x >= size - 2 || y >= size - 2;
      const bool square = x > size / 4 && x < size * 3 / 4 && y > size / 4 && y < size * 3 / 4;
      const uint32_t rgb = square ? 0x2050C0 : edge ? 0x808080 : 0xD4D0C8;
      // Pixels are stored blue, green, red, so the lowest byte of the colour goes first.
      put(out, rgb & 0xFF, 1), put(out, (rgb >> 8) & 0xFF, 1), put(out, rgb >> 16, 1);
    }
    for (int p = size * 3; p < row; ++p)
      out.push_back(0);
  }
  return out;
}

// Parent and owner are passed separately because they can differ: the readout label sits in the
// panel but is owned by the form.
template <class T>
T* Place(TWinControl* parent, TComponent* owner, int left, int top, int width, int height) {
  auto* control = new T(owner);
  control->SetParent(parent);
  control->SetBounds(left, top, width, height);
  return control;
}

// Fills the form from top to bottom at fixed positions. The pictures are loaded by resource name,
// so they must have been registered before this is called.
void Build(TForm& form) {
  form.SetCaption("Class library gallery");
  form.SetBorderStyle(bsSingle);
  form.SetBounds(100, 100, 238, 294 - 26);

  auto* menu = new TMainMenu(&form);
  auto* top = new TMenuItem(&form);
  top->SetCaption("menu");
  menu->Items().Add(top);
  for (const char* caption : {"&reset receipt", "Save to &file", "About", "e&xit"}) {
    auto* item = new TMenuItem(&form);
    item->SetCaption(caption);
    top->Add(item);
  }
  // The indexes follow the order of the captions in the loop above: 2 is About and 3 is the exit
  // item. Reordering the captions would attach the handlers to other items.
  top->Items(2)->OnClick = [&form](TObject*) {
    NoticeBox(&form, "Gallery of the class library\rwww.example.org", form.Caption());
  };
  top->Items(3)->OnClick = [&form](TObject*) { form.Close(); };
  form.SetMenu(menu);

  auto* memo = Place<TMemo>(&form, &form, 0, 0, 238, 70);
  memo->SetScrollBars(ssAutoVertical);
  // The s suffix builds a std::string with its full length; a plain literal would end at the
  // embedded zero byte. The text mixes line endings and holds the byte 0xFF, which never occurs in
  // valid UTF-8.
  memo->SetText("12+3=\r\n15\r\nLF only\nCR only\rNUL[\0]bad[\xff]\r\n"s);
  // The last three bytes are the euro sign in UTF-8.
  memo->Lines().Add("e-mail: a@b.org \xe2\x82\xac");

  auto* panel = Place<TPanel>(&form, &form, 0, 72, 238, 26);
  panel->SetBevelOuter(bvLowered);
  panel->SetColor(clWhite);
  auto* readout = Place<TLabel>(panel, &form, 5, 5, 226, 15);
  readout->SetAlignment(taRightJustify);
  readout->SetCaption("1234.5");
  readout->Font().SetStyle(fsBold);

  auto* caption = Place<TCustomSpeedButton>(&form, &form, 0, 100, 36, 22);
  caption->SetCaption("MC");
  auto* glyph = Place<TCustomSpeedButton>(&form, &form, 38, 100, 36, 22);
  glyph->Glyph().LoadFromResourceName("btncalcplus", "XPM");
  auto* button = Place<TButton>(&form, &form, 76, 100, 60, 22);
  button->SetCaption("OK");
  auto* edit = Place<TEdit>(&form, &form, 138, 100, 100, 22);
  edit->SetText("\\Notes\\a.txt");

  auto* combo = Place<TComboBox>(&form, &form, 0, 124, 238, 22);
  combo->Items().Add("Text files (*.txt)");
  combo->Items().Add("All files (*.*)");
  combo->SetItemIndex(0);
  auto* list = Place<TListBox>(&form, &form, 0, 148, 180, 60);
  for (const char* entry : {"..", "Notes", "My Documents", "Windows"})
    list->Items().Add(entry);
  list->SetItemIndex(1);
  auto* image = Place<TImage>(&form, &form, 184, 152, 50, 50);
  image->SetStretch(true);
  image->SetProportional(true);
  image->Picture().LoadFromResourceName("face", "BMP");
  auto* label = Place<TLabel>(&form, &form, 0, 212, 238, 15);
  label->SetAlignment(taCenter);
  label->SetCaption("Left, centred & right labels");
}

// Writes a binary PPM, which has no alpha: of the four bytes of each pixel the first three are
// kept. A failed open or write leaves the stream in a failed state, so the single test after the
// flush covers them all.
bool WritePpm(const TPixels& pixels, const char* path) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << pixels.Width << " " << pixels.Height << "\n255\n";
  for (size_t i = 0; i < pixels.Rgba.size(); i += 4)
    out.write(reinterpret_cast<const char*>(&pixels.Rgba[i]), 3);
  return static_cast<bool>(out.flush());
}

} // namespace

int main(int argc, char** argv) {
  // strlen leaves out the terminating zero, so the resource holds just the XPM text.
  RegisterResource("btncalcplus", "XPM", plusXpm, std::strlen(plusXpm));
  RegisterResource("face", "BMP", FaceBitmap(50));
  Application->SetTitle("Gallery");
  Application->Initialize();
  TForm* form = nullptr;
  // CreateForm takes the pointer itself and sets it to the new form, which Build then fills.
  Application->CreateForm(form);
  Build(*form);
  // Only exactly --shot and a file name take the picture; any other arguments lead to the
  // interactive form.
  if (argc == 3 && std::strcmp(argv[1], "--shot") == 0) {
    form->Show();
    // The form has to be on screen and its waiting messages handled before the snapshot, or the
    // image could miss controls not yet painted.
    WaitUntilShown(*form);
    Application->ProcessMessages();
    if (!WritePpm(Snapshot(*form), argv[2])) {
      std::cerr << "gallery: cannot write " << argv[2] << "\n";
      return 1;
    }
    return 0;
  }
  Application->Run();
  return 0;
}
