#include "platform/classlib/windows/form.h"

#include "platform/classlib/controls/button.h"
#include "platform/classlib/controls/image.h"
#include "platform/classlib/controls/main_menu.h"
#include "platform/classlib/controls/memo.h"
#include "platform/classlib/forms/class_publishing.h"
#include "platform/classlib/forms/form_data.h"
#include "platform/classlib/forms/published.h"
#include "platform/classlib/host/fltk_bridge.h"
#include "platform/classlib/host/host_look.h"
#include "platform/classlib/host/host_window.h"
#include "platform/classlib/windows/event_dispatch.h"
#include "platform/classlib/windows/form_loop.h"
#include "platform/classlib/windows/modal_script.h"
#include "platform/classlib/windows/screen.h"

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>

#include <algorithm>

class TFormWindow : public Fl_Double_Window {
public:
  TFormWindow() : Fl_Double_Window(0, 0, 320, 240) {}
  ~TFormWindow() override { StopListening(*this); }

  void hide() override {
    StopListening(*this);
    Fl_Double_Window::hide();
  }

  // The window manager's resizes come here as well as the program's.
  void resize(int x, int y, int width, int height) override {
    const bool sized = width != w() || height != h();
    Fl_Double_Window::resize(x, y, width, height);
    if (sized)
      if (auto* form = dynamic_cast<TCustomForm*>(TControl::FromWidget(this)))
        form->WindowResized();
  }
};

namespace {

// The title bar's close button; Escape never closes a form by itself.
void WindowCallback(Fl_Widget* widget, void*) {
  if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape)
    return;
  if (auto* form = dynamic_cast<TCustomForm*>(TControl::FromWidget(widget)))
    form->Close();
}

// Return is the default button's, but for the memo, where it starts a line,
// and a focused picture, which it presses.
bool UsesReturnItself(const TControl* focused) {
  return dynamic_cast<const TMemo*>(focused) || dynamic_cast<const TImage*>(focused);
}

// The form a key event goes to: that of the widget holding the keys, else the window's.
TCustomForm* FormOfKeyEvent(Fl_Window* window) {
  Fl_Widget* target = Fl::grab() ? Fl::grab() : Fl::focus();
  Fl_Window* top = target ? target->top_window() : window;
  if (!top)
    top = window;
  return dynamic_cast<TCustomForm*>(TControl::FromWidget(top));
}

// The event dispatch's key handler: the form sees a typed key before its controls.
int HandleKey(Fl_Window* window) {
  TCustomForm* form = FormOfKeyEvent(window);
  // F10 opens the menu bar, as desktop toolkits do.
  if (form && form->Menu() && Fl::event_key() == FL_F + 10 && !(Fl::event_state() & FL_SHIFT)) {
    form->Menu()->Open();
    return 1;
  }
  char key = EventKeyChar();
  if (!form || key == 0)
    return Fl::handle_(FL_KEYBOARD, window);
  if (form->PreviewKey(key))
    return 1;
  if (Fl::handle_(FL_KEYBOARD, window))
    return 1;
  form->UnhandledKey(key);
  return 1;
}

// The device pixels that lie wholly within a length of host pixels.
int WholeDevicePixels(int hostPixels) {
  const int device = ToDevicePixels(hostPixels);
  return ToHostPixels(device) > hostPixels ? device - 1 : device;
}

struct TWorkArea {
  int x, y, w, h;
};

// The work area of the host screen that holds the window (the pointer's
// screen when there is none), in device pixels like the forms' bounds.
TWorkArea DeviceWorkArea(const Fl_Window* window) {
  int x, y, w, h;
  if (window)
    Fl::screen_work_area(x, y, w, h, window->x(), window->y());
  else
    Fl::screen_work_area(x, y, w, h);
  return {ToDevicePixels(x), ToDevicePixels(y), ToDevicePixels(w), ToDevicePixels(h)};
}

} // namespace

TCustomForm::TCustomForm(TComponent* AOwner)
    : TWinControl(AOwner, NewWidget<TFormWindow>()), client_(NewWidget<Fl_Group>(0, 0, 320, 240)) {
  InstallEventDispatch(HandleKey);
  ApplyHostLook();
  client_->end();
  client_->resizable(nullptr);
  client_->box(FL_NO_BOX);
  RegisterWidget(*client_);
  Window().add(client_);
  Window().callback(WindowCallback);
  Window().xclass(kWindowClass);
  SetColor(clBtnFace);
  laidOutWidth_ = ClientAreaWidth();
  laidOutHeight_ = ClientAreaHeight();
  SetBounds(0, 0, 320, 240);
  icon_.OnChange = [this] { Window().icon(icon_.Image()); };
}

TCustomForm::~TCustomForm() {
  // Controls belong to their owners: the client area lets them go before it is deleted.
  while (client_->children() > 0)
    client_->remove(client_->child(0));
  Window().remove(client_);
  UnregisterWidget(*client_);
  delete client_;
  if (menu_)
    menu_->DetachFromWindow();
  if (FormLoop && FormLoop->MainForm() == this)
    FormLoop->FormDestroyed(this);
}

void TCustomForm::AfterConstruction() {
  if (const TClassInfo* info = ClassOf(*this)) {
    TFormBindings bindings;
    DeclareBindings(bindings);
    ReadComponentRes(info->Name, *this, bindings);
  }
  Fire(OnCreate, this);
}

void TCustomForm::DeclareBindings(TFormBindings&) {}

void TCustomForm::SetBorderStyle(TBorderStyle style) {
  borderStyle_ = style;
  LayOutClient();
}

Fl_Group& TCustomForm::Group() const {
  return *client_;
}

Fl_Window& TCustomForm::Window() const {
  return *Widget().as_window();
}

int TCustomForm::ClientWidth() const {
  return ClientAreaWidth();
}

int TCustomForm::ClientHeight() const {
  return ClientAreaHeight();
}

int TCustomForm::ClientAreaWidth() const {
  return WholeDevicePixels(client_->w());
}

int TCustomForm::ClientAreaHeight() const {
  return WholeDevicePixels(client_->h());
}

void TCustomForm::AddResizeListener(std::function<void()> listener) {
  resizeListeners_.push_back(std::move(listener));
}

void TCustomForm::SetClientWidth(int width) {
  SetBounds(Left(), Top(), width, Height());
}

// The menu bar is all that lies between the form's height and its client's;
// measured in host pixels at a fractional scale it could round to one more.
void TCustomForm::SetClientHeight(int height) {
  SetBounds(Left(), Top(), Width(), height + (menu_ ? menu_->BarHeight() : 0));
}

void TCustomForm::SetWidgetBounds(int left, int top, int width, int height) {
  Window().resize(ToHostPixels(left), ToHostPixels(top), ToHostPixels(width), ToHostPixels(height));
  ApplySizeRange();
}

bool TCustomForm::TakeModalResult(TModalResult result) {
  SetModalResult(result);
  return true;
}

void TCustomForm::SetMenu(TMainMenu* menu) {
  if (menu_ == menu)
    return;
  if (menu_)
    menu_->DetachFromWindow();
  menu_ = menu;
  if (menu_)
    menu_->AttachToWindow(Window(), [this] { SetMenu(nullptr); });
  LayOutClient();
}

void TCustomForm::LayOutClient() {
  WindowResized();
  ApplySizeRange();
}

void TCustomForm::WindowResized() {
  PlaceClient();
  FollowClientSize();
}

// The menu bar runs along the top of the window and the client area fills the rest.
void TCustomForm::PlaceClient() {
  const int menuHeight = menu_ ? ToHostPixels(menu_->BarHeight()) : 0;
  const int width = Window().w(), height = Window().h();
  if (menu_)
    menu_->PlaceBar(0, 0, width, menuHeight);
  // A plain group moves its children along with itself.
  client_->resize(0, menuHeight, width, std::max(0, height - menuHeight));
  Window().redraw();
}

void TCustomForm::FollowClientSize() {
  const int width = ClientAreaWidth(), height = ClientAreaHeight();
  if (width == laidOutWidth_ && height == laidOutHeight_)
    return;
  FollowParentEdges(width - laidOutWidth_, height - laidOutHeight_);
  laidOutWidth_ = width;
  laidOutHeight_ = height;
  Realign();
  for (const std::function<void()>& listener : resizeListeners_)
    listener();
}

// A fixed window's range is its size; FLTK rewrites the Motif hints with it,
// so a shown window gets the form's own back.
void TCustomForm::ApplySizeRange() {
  Fl_Window& window = Window();
  const bool fixed = borderStyle_ != bsSizeable && borderStyle_ != bsSizeToolWin;
  const TSizeConstraints& limits = Constraints();
  const auto hostLimit = [](int device) { return device > 0 ? ToHostPixels(device) : 0; };
  if (fixed)
    window.size_range(window.w(), window.h(), window.w(), window.h());
  else
    window.size_range(std::max(1, hostLimit(limits.MinWidth)),
                      std::max(1, hostLimit(limits.MinHeight)), hostLimit(limits.MaxWidth),
                      hostLimit(limits.MaxHeight));
  RewriteWindowManagerHints(window, borderStyle_, borderIcons_, TransientOwner());
}

Fl_Window* TCustomForm::TransientOwner() const {
  TCustomForm* opener = modal_ || borderStyle_ == bsDialog ? Opener() : nullptr;
  return opener ? &opener->Window() : nullptr;
}

TCustomForm* TCustomForm::Opener() const {
  for (TComponent* owner = Owner(); owner; owner = owner->Owner())
    if (auto* form = dynamic_cast<TCustomForm*>(owner))
      return form;
  if (FormLoop && FormLoop->MainForm() != this)
    return FormLoop->MainForm();
  return nullptr;
}

// A window the device centres on its screen opens beside the main window,
// which stands for that screen, so the main window stays in sight: to its
// right, else to its left, top edges aligned. Where the host screen has no
// room for that, and for windows centred over another form, it is centred
// over the main window.
void TCustomForm::PlaceOnScreen() {
  if (position_ == poDesigned || position_ == poDefault)
    return;
  TCustomForm* over = nullptr;
  if (position_ == poOwnerFormCenter)
    over = dynamic_cast<TCustomForm*>(Owner());
  if (!over && FormLoop && FormLoop->MainForm() != this)
    over = FormLoop->MainForm();
  if (over && over->Visible()) {
    if (position_ == poScreenCenter && PlaceBeside(*over))
      return;
    SetBounds(over->Left() + (over->Width() - Width()) / 2,
              over->Top() + (over->Height() - Height()) / 2, Width(), Height());
    return;
  }
  const TWorkArea area = DeviceWorkArea(nullptr);
  SetBounds(area.x + (area.w - Width()) / 2, area.y + (area.h - Height()) / 2, Width(), Height());
}

// Both frames are taken to be as wide as the other form's.
bool TCustomForm::PlaceBeside(TCustomForm& other) {
  const auto [x, y, w, h] = DeviceWorkArea(&other.Window());
  TFrameExtents frame = FrameExtents(other.Window());
  frame = {ToDevicePixels(frame.Left), ToDevicePixels(frame.Right), ToDevicePixels(frame.Top),
           ToDevicePixels(frame.Bottom)};
  const int right = other.Left() + other.Width() + frame.Right + frame.Left;
  const int left = other.Left() - frame.Left - frame.Right - Width();
  if (right + Width() + frame.Right <= x + w)
    SetBounds(right, other.Top(), Width(), Height());
  else if (left - frame.Left >= x)
    SetBounds(left, other.Top(), Width(), Height());
  else
    return false;
  return true;
}

void TCustomForm::Show() {
  if (Window().shown()) {
    Window().show();
    return;
  }
  PlaceOnScreen();
  ShowWithWindowManagerHints(Window(), borderStyle_, borderIcons_, TransientOwner());
  ActivateWindow(Window());
}

void TCustomForm::Hide() {
  Window().hide();
}

TModalResult TCustomForm::ShowModal() {
  modalResult_ = mrNone;
  modal_ = true;
  Window().set_modal();
  Show();
  struct EndShowing {
    TCustomForm& form;
    ~EndShowing() {
      form.Hide();
      form.Window().clear_modal_states();
      form.modal_ = false;
      // The keys go back to the window that opened this one.
      if (TCustomForm* opener = form.Opener(); opener && opener->Window().shown())
        ActivateWindow(opener->Window());
    }
  } endShowing{*this};
  if (RunModalScript(*this) && modalResult_ == mrNone)
    Close();
  while (modalResult_ == mrNone) {
    if (FormLoop->Terminated())
      modalResult_ = mrCancel;
    else if (!Window().shown())
      modalResult_ = mrCancel;
    else
      FormLoop->HandleMessage();
  }
  return modalResult_;
}

void TCustomForm::Close() {
  if (modal_) {
    modalResult_ = mrCancel;
    return;
  }
  Hide();
  if (FormLoop && FormLoop->MainForm() == this)
    FormLoop->Terminate();
}

TButton* TCustomForm::FindButton(bool (TButton::*role)() const) const {
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* button = dynamic_cast<TButton*>(Components(i)))
      if ((button->*role)() && button->Visible())
        return button;
  return nullptr;
}

bool TCustomForm::PreviewKey(char& key) {
  if (keyPreview_) {
    Fire(OnKeyPress, this, key);
    if (key == 0)
      return true;
  }
  if (key == 27) {
    if (TButton* cancel = FindButton(&TButton::Cancel))
      cancel->Click();
    // Escape is the form's: FLTK would otherwise close the window with it.
    return true;
  }
  if (key == 13 && !UsesReturnItself(TControl::FromWidget(Fl::focus())))
    if (TButton* button = FindButton(&TButton::Default)) {
      button->Click();
      return true;
    }
  return false;
}

void TCustomForm::UnhandledKey(char key) {
  if (!keyPreview_)
    Fire(OnKeyPress, this, key);
}

TCustomForm* GetParentForm(const TControl* control) {
  for (const TControl* c = control; c; c = c->Parent())
    if (auto* form = dynamic_cast<const TCustomForm*>(c))
      return const_cast<TCustomForm*>(form);
  return nullptr;
}

namespace {

const std::vector<std::string> borderStyles{"bsNone",   "bsSingle",     "bsSizeable",
                                            "bsDialog", "bsToolWindow", "bsSizeToolWin"};
const std::vector<std::string> borderIcons{"biSystemMenu", "biMinimize", "biMaximize", "biHelp"};
const std::vector<std::string> positions{"poDesigned", "poDefault", "poScreenCenter",
                                         "poMainFormCenter", "poOwnerFormCenter"};

} // namespace

void PublishForm() {
  RegisterComponentClass<TForm>(
      "TForm", "TWinControl",
      {
          EnumProp<TCustomForm, TBorderStyle>(
              "BorderStyle", borderStyles, &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle),
          SetProp<TCustomForm, TBorderIcons>("BorderIcons", borderIcons, &TCustomForm::BorderIcons,
                                             &TCustomForm::SetBorderIcons),
          EnumProp<TCustomForm, TPosition>(
              "Position", positions, &TCustomForm::Position, &TCustomForm::SetPosition,
              [](TCustomForm& f) { return f.Position() != poDesigned; }),
          BoolProp<TCustomForm>("KeyPreview", &TCustomForm::KeyPreview, &TCustomForm::SetKeyPreview,
                                [](TCustomForm& f) { return f.KeyPreview(); }),
          IntProp<TCustomForm, THelpContext>("HelpContext", &TCustomForm::HelpContext,
                                             &TCustomForm::SetHelpContext,
                                             [](TCustomForm& f) { return f.HelpContext() != 0; }),
          IntProp<TCustomForm, int>("PixelsPerInch", &TCustomForm::PixelsPerInch,
                                    &TCustomForm::SetPixelsPerInch),
          StringProp<TCustomForm, std::string>(
              "Icon", &TCustomForm::IconSource, &TCustomForm::SetIconSource,
              [](TCustomForm& f) { return !f.IconSource().empty(); }),
          ComponentProp<TCustomForm, TMainMenu>("Menu", &TCustomForm::Menu, &TCustomForm::SetMenu),
          EventProp("OnCreate", &TCustomForm::OnCreate),
          EventProp("OnKeyPress", &TCustomForm::OnKeyPress),
      });
}
