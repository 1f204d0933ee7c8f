// TApplication: the program's title and icon, its main form, the message
// loop, and the general error report for exceptions that escape an event.
#pragma once

#include "platform/classlib/host/host_display.h" // DisplayAvailable
#include "platform/classlib/objects/component.h"
#include "platform/classlib/objects/events.h"
#include "platform/classlib/pictures/picture.h"
#include "platform/classlib/windows/form_loop.h"

#include <exception>
#include <string>

class Fl_Window;
class TCustomForm;

class TApplication : public TComponent, public TFormLoop {
public:
  explicit TApplication(TComponent* AOwner);
  // Forms tell the application they are going, so they go while it is still one.
  ~TApplication() override;

  const std::string& Title() const { return title_; }
  void SetTitle(const std::string& title) { title_ = title; }
  // Takes the "MAINICON" icon resource when it is registered.
  TPicture& Icon() { return icon_; }

  void Initialize();
  // Creates a form owned by the application; the first one becomes the main form.
  template <class Form>
  void CreateForm(Form*& reference) {
    reference = new Form(this);
    const bool main = !mainForm_;
    if (main)
      mainForm_ = reference;
    reference->AfterConstruction();
    if (main)
      FitMainForm();
  }
  TCustomForm* MainForm() const override { return mainForm_; }
  // Shows the main form and handles events until Terminate or until the main
  // form closes. A request of the session to end raises OnSuddenEnd; so do
  // an X error and another program destroying the main form's window, which
  // then end the program with status 1. A form whose window another program
  // destroys closes.
  void Run();
  // Ends Run and every modal showing, even when called from a timer with no
  // event to follow.
  void Terminate() override;
  bool Terminated() const override { return terminated_; }
  // Handles the events that are waiting, repaints included, and returns.
  void ProcessMessages();
  // Waits for events and handles them once; what escapes a handler goes to
  // the error report. For the message loops.
  void HandleMessage() override;

  // Raised just before the program ends without its windows closing: when the
  // session asks it to end, on Cancel in the error report, when another
  // program destroys the main form's window, and on an X error. What must
  // outlive the program is put safe here.
  TNotifyEvent OnSuddenEnd;

  // The general error report: OK goes back to the program, Cancel ends it at once.
  void HandleException(const std::exception& error) override;
  void ShowException(const std::string& message) override;

  // For TCustomForm.
  void FormDestroyed(TCustomForm* form) override;

private:
  // A handheld's main window runs down the whole work area, inside its borders.
  void FitMainForm();
  void WindowDestroyed(Fl_Window& window);
  // A check of the loop until the main window's first frame is drawn.
  static void FollowAfterFirstFrame(void* application);
  // Raises OnSuddenEnd and exits with 1.
  [[noreturn]] void EndSuddenly();

  std::string title_;
  TPicture icon_;
  TCustomForm* mainForm_ = nullptr;
  bool terminated_ = false;
};

extern TApplication* Application;

// The text of the general error report for an error message.
std::string ErrorReportText(const std::string& message);
