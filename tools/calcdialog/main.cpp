// calcdialog: opens the calculator dialog on its own, again after each OK, and
// prints every accepted value; Cancel or closing the window ends it.
#include "calculator/calc_pictures.h"
#include "calculator/calculator_dialog.h"
#include "calculator/engine/number_format.h"

#include <iostream>

int main() {
  RegisterCalculatorPictures();
  TCalculatorDialog dialog(nullptr);
  dialog.OnDisplayChange = [&](TObject*) {
    std::cout << FormatDisplayNumber(dialog.DisplayedValue(), 15) << std::endl;
  };
  while (dialog.Execute())
    std::cout << "accepted " << FormatDisplayNumber(dialog.Value, 15) << std::endl;
  return 0;
}
