// tallystrip's entry: one copy at a time. A second start brings the running
// copy's window forward and ends; the first sets up the application, creates
// the receipt window and runs until a command ends the program.
#include "app/program_icon.h"
#include "calculator/calc_pictures.h"
#include "calculator/calculator_classes.h"
#include "platform/classlib/application.h"
#include "platform/core/windows.h"
#include "receipt/receipt_window.h"

#include <iostream>

namespace {

const char16_t* const kWindowTitleW = u"Tallystrip 2.2";
const char* const kWindowTitle = "Tallystrip 2.2";
const char* const kApplicationTitle = "Tallystrip";

void InitialiseUnits() {
  RegisterCalculatorPictures();
  RegisterCalculatorClasses();
  RegisterReceiptWindow();
}

// The running copy comes forward; its result matters to no one.
bool BroughtRunningCopyForward() {
  HWND running = FindWindowW(nullptr, kWindowTitleW);
  if (!running)
    return false;
  ShowWindow(running, SW_RESTORE);
  SetForegroundWindow(running);
  return true;
}

} // namespace

int main() {
  InitialiseUnits();
  if (BroughtRunningCopyForward())
    return 0;
  if (!DisplayAvailable()) {
    std::cerr << "tallystrip: cannot open a window: no display is available "
                 "(start it from a desktop session)\n";
    return 1;
  }
  Application->SetTitle(kApplicationTitle);
  RegisterProgramIcon();
  Application->Initialize();
  Application->CreateForm(Form1);
  Form1->SetCaption(kWindowTitle);
  Application->Run();
  return 0;
}
