#include "platform/classlib/windows/application.h"

#include "platform/classlib/fltk_tuning/window_exposure.h"
#include "platform/classlib/host/display_faults.h"
#include "platform/classlib/host/end_signals.h"
#include "platform/classlib/objects/exceptions.h"
#include "platform/classlib/objects/resources.h"
#include "platform/classlib/windows/assistive_technology.h"
#include "platform/classlib/windows/form.h"
#include "platform/classlib/windows/message_box.h"
#include "platform/core/device_profile.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include <malloc.h>

#include <cstdlib>

namespace {

// Blocks from this size on get a mapping of their own.
constexpr int kOwnMappingBytes = 256 * 1024;

// Fl::wait runs the due timers and then blocks until an event, so a timer
// that terminates would leave the loops asleep. While an idle callback is
// set, Fl::wait returns at once instead.
void KeepLoopsAwake(void*) {}

} // namespace

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {}

TApplication::~TApplication() {
  DestroyComponents();
}

void TApplication::Initialize() {
  // Blocks of a large text (a memo of megabytes, its copies) are mapped each
  // on its own and given back whole when freed, and the room reserved for a
  // text to grow costs no memory until it is used. Left to itself, malloc
  // serves such blocks from its heap after the first is freed, and keeps them.
  mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
  // Windows without an icon of their own show the application's.
  if (FindResource("MAINICON", "ICO")) {
    icon_.LoadFromResourceName("MAINICON", "ICO");
    Fl_Window::default_icon(icon_.Image());
  }
}

void TApplication::Run() {
  if (!mainForm_)
    return;
  CatchEndSignals([this] { Fire(OnSuddenEnd, this); });
  WatchDisplayFaults([this](Fl_Window& window) { WindowDestroyed(window); },
                     [this] { EndSuddenly(); });
  mainForm_->Show();
  Fl::add_check(FollowAfterFirstFrame, this);
  // A minimised main window is unmapped but still there: only closing it ends the loop.
  while (!terminated_ && mainForm_ && mainForm_->Window().shown())
    HandleMessage();
  Fl::remove_check(FollowAfterFirstFrame, this);
  terminated_ = true;
}

// Checks run in each turn of the loop before it draws. Once the main window is
// exposed, a time-out of no length brings the loop round again right after the
// drawing, and that turn's check finds the first frame on screen.
void TApplication::FollowAfterFirstFrame(void* application) {
  TCustomForm* mainForm = static_cast<TApplication*>(application)->mainForm_;
  if (!mainForm || !WindowExposed(mainForm->Window()))
    return;
  if (mainForm->Window().damage()) {
    Fl::add_timeout(0.0, KeepLoopsAwake);
    return;
  }
  Fl::remove_check(FollowAfterFirstFrame, application);
  // Without a session bus nothing can turn accessibility on, and no code of
  // the accessibility layer runs: its pages, kept apart, are never read.
  if (const char* sessionBus = std::getenv("DBUS_SESSION_BUS_ADDRESS"))
    FollowAssistiveTechnology(sessionBus);
}

void TApplication::Terminate() {
  terminated_ = true;
  if (!Fl::has_idle(KeepLoopsAwake))
    Fl::add_idle(KeepLoopsAwake);
}

void TApplication::FitMainForm() {
  const TDeviceRect& area = DeviceProfile.WorkArea;
  mainForm_->SetHeight(area.Bottom - area.Top - 2 * DeviceProfile.BorderWidth);
}

void TApplication::ProcessMessages() {
  Fl::check();
}

void TApplication::HandleMessage() {
  try {
    Fl::wait();
  } catch (const std::exception& error) {
    HandleException(error);
  }
}

void TApplication::HandleException(const std::exception& error) {
  if (auto* exception = dynamic_cast<const Exception*>(&error))
    ShowException(exception->Message());
  else
    ShowException(error.what());
}

void TApplication::ShowException(const std::string& message) {
  const int answer = MessageBox(nullptr, ErrorReportText(message), title_, mbOKCancel, miError);
  if (answer != mrOk)
    EndSuddenly();
}

// Another client destroyed the window. The main form's is an end the user did
// not choose; any other form closes as if by its close button.
void TApplication::WindowDestroyed(Fl_Window& window) {
  if (mainForm_ && &window == &mainForm_->Window())
    EndSuddenly();
  if (auto* form = dynamic_cast<TCustomForm*>(TControl::FromWidget(&window)))
    form->Close();
}

void TApplication::EndSuddenly() {
  Fire(OnSuddenEnd, this);
  std::_Exit(EXIT_FAILURE);
}

void TApplication::FormDestroyed(TCustomForm* form) {
  if (mainForm_ == form)
    mainForm_ = nullptr;
}

std::string ErrorReportText(const std::string& message) {
  std::string text = message;
  if (text.empty() || text.back() != '.')
    text += '.';
  return text +
         "\r\rPress OK to ignore and risk data corruption.\rPress Cancel to kill the program.";
}

namespace {
TApplication theApplication(nullptr);
}

TApplication* Application = &theApplication;
TFormLoop* FormLoop = &theApplication;
