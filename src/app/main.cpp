// tallystrip's entry: one copy at a time. A second start brings the running
// copy's window forward and ends; the first sets up the application, creates
// the receipt window and runs until a command ends the program.
#include "app/program_icon.h"
#include "calculator/calc_pictures.h"
#include "calculator/calculator_classes.h"
#include "platform/classlib/windows/application.h"
#include "platform/classlib/windows/kept_form_size.h"
#include "platform/core/x11/single_instance.h"
#include "platform/core/x11/windows.h"
#include "receipt/receipt_safekeeping.h"
#include "receipt/receipt_window.h"

#include <cstdio>
#include <string>

namespace {

// The title names the release the window belongs to, not the build.
#define WINDOW_TITLE "Tallystrip 2.2"
const char16_t* const kWindowTitleW = u"" WINDOW_TITLE;
const char* const kWindowTitle = WINDOW_TITLE;
const char* const kApplicationTitle = "Tallystrip";
const char* const kInstanceName = "TALLYSTRIP";
// A copy that holds the claim but has not yet titled its window is given
// this long to do so.
constexpr int kTitledWindowWaitMs = 2000;

void InitialiseUnits() {
  RegisterCalculatorPictures();
  RegisterCalculatorClasses();
  RegisterReceiptWindow();
}

// A running copy comes forward and this start gives way. The title lookup
// finds a running copy; the claim, taken atomically, covers the moments
// before that copy has titled its window.
bool GaveWayToRunningCopy() {
  const InstanceClaim claim = ClaimSingleInstance(kInstanceName);
  HWND running = FindWindowW(nullptr, kWindowTitleW);
  if (!running && claim == InstanceClaim::HeldByAnother)
    running = WaitForWindowW(kWindowTitleW, kTitledWindowWaitMs);
  if (running) {
    // Its results matter to no one.
    ShowWindow(running, SW_RESTORE);
    SetForegroundWindow(running);
  }
  return running || claim == InstanceClaim::HeldByAnother;
}

} // namespace

int main() {
  InitialiseUnits();
  if (GaveWayToRunningCopy())
    return 0;
  if (!DisplayAvailable()) {
    std::fputs("tallystrip: cannot open a window: no display is available "
               "(start it from a desktop session)\n",
               stderr);
    return 1;
  }
  Application->SetTitle(kApplicationTitle);
  RegisterProgramIcon();
  Application->Initialize();
  Application->CreateForm(Form1);
  Form1->SetCaption(kWindowTitle);
  StartKeepingReceipt(*Form1);
  // Beside the journal, whose start makes the folder; never in a receipt file.
  if (const std::string folder = ProgramStateFolder(); !folder.empty())
    KeepFormSize(*Form1, folder + "/window-size");
  Application->Run();
  // Only an end the user chose comes back here.
  EndKeepingReceipt();
  return 0;
}
