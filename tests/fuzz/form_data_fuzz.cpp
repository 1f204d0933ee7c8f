// Binary form data, as the program reads its forms: any bytes either read as
// a form tree or raise EReadError; a tree that reads writes back to bytes that
// read as the same tree. Applied to a form, a tree whose bounds fit a screen
// builds its components or raises an Exception, and the form with all it owns
// goes away cleanly.
#include "calculator/calculator_classes.h"
#include "fuzz_check.h"
#include "platform/classlib/forms/form_data.h"
#include "platform/classlib/forms/form_stream.h"
#include "platform/classlib/windows/form.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Handlers by the names the program's forms use, so that data naming them
// gets past its events.
const TFormBindings& Bindings() {
  static const TFormBindings bindings = [] {
    TFormBindings b;
    const TNotifyEvent notify = [](TObject*) {};
    const TMouseEvent mouse = [](TObject*, TMouseButton, TShiftState, int, int) {};
    const TKeyPressEvent key = [](TObject*, char&) {};
    for (const char* name :
         {"FormCreate", "Image1Click", "MenuItem2Click", "close", "CalculatorDialog1DisplayChange"})
      b.AddHandler(name, notify);
    for (const char* name : {"Image1MouseDown", "Image1MouseUp"})
      b.AddHandler(name, mouse);
    b.AddHandler("CalculatorDialog1CalcKey", key);
    return b;
  }();
  return bindings;
}

// Bounds past X11's 16-bit coordinates are nothing a form can have, and FLTK's
// text view measures a line for every line height of a memo: a memo hundreds
// of millions of pixels tall takes minutes to build. Such trees are only read.
bool BoundsFitTheScreen(const TFormObject& object) {
  for (const auto& [name, value] : object.Properties) {
    const int64_t* number = std::get_if<int64_t>(&value);
    const bool bound = name == "Left" || name == "Top" || name == "Width" || name == "Height";
    if (bound && number && (*number < -32768 || *number > 32767))
      return false;
  }
  return std::all_of(object.Children.begin(), object.Children.end(), BoundsFitTheScreen);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  RegisterCalculatorClasses();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFormObject tree;
  try {
    tree = ReadFormBinary({data, size});
  } catch (const EReadError&) {
    return 0;
  }
  const std::vector<uint8_t> written = WriteFormBinary(tree);
  FuzzCheck(WriteFormBinary(ReadFormBinary(written)) == written,
            "form data written from a tree reads back as that tree");

  if (!BoundsFitTheScreen(tree))
    return 0;
  TForm form(nullptr);
  try {
    ReadComponentTree(tree, form, Bindings());
  } catch (const Exception&) {
  }
  return 0;
}
