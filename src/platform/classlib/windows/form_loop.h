// What forms and the event dispatch need of the loop that runs them: the main
// form, the loop's end, one turn of it, and the general error report. The
// application is that loop; forms reach it through FormLoop, so they need
// nothing of the application itself.
#pragma once

#include <exception>
#include <string>

class TCustomForm;

class TFormLoop {
public:
  // The main form, or none: closing it ends the loop, and other forms open beside it.
  virtual TCustomForm* MainForm() const = 0;
  // Ends the loop and every modal showing.
  virtual void Terminate() = 0;
  virtual bool Terminated() const = 0;
  // Waits for events and handles them once; what escapes a handler goes to
  // the error report.
  virtual void HandleMessage() = 0;
  // The general error report.
  virtual void HandleException(const std::exception& error) = 0;
  virtual void ShowException(const std::string& message) = 0;
  // The main form is going away.
  virtual void FormDestroyed(TCustomForm* form) = 0;

protected:
  ~TFormLoop() = default;
};

// The loop that runs the forms: the application's.
extern TFormLoop* FormLoop;
