// TCustomForm and TForm: a top-level window. Its Width and Height are those of
// the window inside the host's frame; the client area lies below the menu bar
// when the form has a menu. ShowModal runs a nested event loop.
#pragma once

#include "platform/classlib/controls/control.h"
#include "platform/classlib/host/window_style.h"
#include "platform/classlib/objects/events.h"
#include "platform/classlib/pictures/picture.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class Fl_Window;
class TMainMenu;
class TButton;
class TFormWindow;
class TFormBindings;

enum TPosition { poDesigned, poDefault, poScreenCenter, poMainFormCenter, poOwnerFormCenter };

using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;

using THelpContext = int32_t;

class TCustomForm : public TWinControl {
public:
  explicit TCustomForm(TComponent* AOwner);
  ~TCustomForm() override;

  // Runs once the form is fully built: when the form's class is registered
  // and a "FORMDATA" resource bears its name, applies that form data (with
  // the handlers and fields of DeclareBindings), then runs OnCreate.
  virtual void AfterConstruction();
  virtual void DeclareBindings(TFormBindings& bindings);

  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle style);
  TBorderIcons BorderIcons() const { return borderIcons_; }
  void SetBorderIcons(TBorderIcons icons) { borderIcons_ = icons; }
  TPosition Position() const { return position_; }
  void SetPosition(TPosition position) { position_ = position; }
  bool KeyPreview() const { return keyPreview_; }
  void SetKeyPreview(bool keyPreview) { keyPreview_ = keyPreview; }
  THelpContext HelpContext() const { return helpContext_; }
  void SetHelpContext(THelpContext context) { helpContext_ = context; }
  // The density the form was designed at; the device's is 96.
  int PixelsPerInch() const { return pixelsPerInch_; }
  void SetPixelsPerInch(int ppi) { pixelsPerInch_ = ppi; }

  int ClientWidth() const;
  int ClientHeight() const;
  void SetClientWidth(int width);
  void SetClientHeight(int height);
  // A host window sized between two device sizes lays its children out for
  // the smaller one, so that none is cut off at the far edges.
  int ClientAreaWidth() const override;
  int ClientAreaHeight() const override;
  // Called after every change of the form's size, the program's or the
  // user's through the window manager, once the children follow it. A
  // sizeable form's Constraints bound what the window manager lets the user choose.
  void AddResizeListener(std::function<void()> listener);

  // The title bar's icon.
  TPicture& Icon() { return icon_; }
  std::string IconSource() const { return icon_.SourceName(); }
  void SetIconSource(const std::string& source) { icon_.SetSourceName(source); }

  TMainMenu* Menu() const { return menu_; }
  void SetMenu(TMainMenu* menu);

  TModalResult ModalResult() const { return modalResult_; }
  void SetModalResult(TModalResult result) { modalResult_ = result; }
  // Shows the form and runs events until ModalResult is set, the form is
  // closed (mrCancel) or the application ends (mrCancel).
  TModalResult ShowModal();
  bool Modal() const { return modal_; }
  void Show();
  void Hide();
  // As the title bar's close button: ends a modal showing with mrCancel;
  // closing the main form ends the application.
  void Close();

  Fl_Group& Group() const override;
  Fl_Window& Window() const;

  // Gives the form the key first when KeyPreview is on, then Escape to the
  // cancel button and Enter to the default button (outside a memo). Returns true when the key has
  // been used up. For the class library's event dispatch.
  bool PreviewKey(char& key);
  // The key reached no control: OnKeyPress without KeyPreview.
  void UnhandledKey(char key);

  TNotifyEvent OnCreate;
  TKeyPressEvent OnKeyPress;

protected:
  void SetWidgetBounds(int left, int top, int width, int height) override;
  // The window's resize has already placed the children.
  void BoundsChanged(int, int) override {}
  // A button's modal result becomes the form's.
  bool TakeModalResult(TModalResult result) override;

private:
  friend class TFormWindow;
  // The window has a new size, from the program or from the window manager.
  void WindowResized();
  void PlaceClient();
  void FollowClientSize();
  // The window manager's limits for the size, from the border style and Constraints.
  void ApplySizeRange();
  // The window a dialog or modal showing belongs to.
  Fl_Window* TransientOwner() const;
  void PlaceOnScreen();
  bool PlaceBeside(TCustomForm& other);
  // The form this one belongs to: its owning form, else the main form.
  TCustomForm* Opener() const;
  void LayOutClient();
  TButton* FindButton(bool (TButton::*role)() const) const;

  Fl_Group* client_;
  // The client size, in device pixels, the children were last placed for.
  int laidOutWidth_ = 0, laidOutHeight_ = 0;
  std::vector<std::function<void()>> resizeListeners_;
  TPicture icon_;
  TMainMenu* menu_ = nullptr;
  TBorderStyle borderStyle_ = bsSizeable;
  TBorderIcons borderIcons_ = biSystemMenu | biMinimize | biMaximize;
  TPosition position_ = poDesigned;
  bool keyPreview_ = false;
  THelpContext helpContext_ = 0;
  int pixelsPerInch_ = 96;
  TModalResult modalResult_ = mrNone;
  bool modal_ = false;
};

class TForm : public TCustomForm {
public:
  using TCustomForm::TCustomForm;
};

// The form a control sits on, or none while it has no parent form.
TCustomForm* GetParentForm(const TControl* control);
