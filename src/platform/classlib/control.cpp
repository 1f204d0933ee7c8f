/*
 * Ties each TControl to the one FLTK widget it owns, with a registry for the way back from widget
 * to control. Parent and child lookups walk FLTK's widget tree and translate each widget through
 * that registry, so there is no second tree to keep in step. Positions are converted between
 * FLTK's window coordinates and the parent's own on each read and write. Resizing a TWinControl
 * docks its children again, and since SetBounds is virtual this carries on down through nested
 * containers.
 */
#include "platform/classlib/control.h"

#include "platform/classlib/fltk_bridge.h"

#include <FL/Fl.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Widget.H>

#include <unordered_map>

namespace {

// FLTK's own widgets (scroll bars, menu windows) keep other things in their
// user data, so the control behind a widget is looked up here instead.
std::unordered_map<const Fl_Widget*, TControl*>& Registry() {
  // Built on first use, so it exists even for a control created during static initialisation.
  static std::unordered_map<const Fl_Widget*, TControl*> registry;
  return registry;
}

} // namespace

TControl::TControl(TComponent* AOwner, Fl_Widget* widget) : TComponent(AOwner), widget_(widget) {
  widget_->user_data(static_cast<TControl*>(this));
  widget_->labeltype(PlainLabelType());
  Registry()[widget_] = this;
  // The callback captures this, so it reaches a subclass's FontChanged later on. The direct call
  // below runs during construction and reaches only TControl's version; a subclass must not count
  // on its override having run.
  font_.OnChange = [this] { FontChanged(); };
  FontChanged();
}

TControl::~TControl() {
  // The entry goes first, so that FromWidget cannot hand out a control that is half destroyed.
  Registry().erase(widget_);
  if (Fl_Group* group = widget_->parent())
    group->remove(widget_);
  delete widget_;
}

TControl* TControl::FromWidget(const Fl_Widget* widget) {
  auto it = Registry().find(widget);
  return it == Registry().end() ? nullptr : it->second;
}

void TControl::RegisterWidget(const Fl_Widget& widget) {
  Registry()[&widget] = this;
}

void TControl::UnregisterWidget(const Fl_Widget& widget) {
  Registry().erase(&widget);
}

TWinControl* TControl::Parent() const {
  // A top-level widget has no parent and yields null. A second widget added with RegisterWidget,
  // such as a form's client area, leads back to its control.
  return dynamic_cast<TWinControl*>(FromWidget(widget_->parent()));
}

void TControl::SetParent(TWinControl* parent) {
  if (parent == Parent())
    return;
  // Read before the move, because both depend on the current parent's origin. A widget at x 110 in
  // a group at x 100 has Left 10; in a new group at x 200 it is placed at 210.
  const int left = Left(), top = Top();
  if (Fl_Group* old = widget_->parent())
    old->remove(widget_);
  if (parent)
    parent->Group().add(widget_);
  SetBounds(left, top, Width(), Height());
  if (parent && parentColor_)
    SetColor(parent->Color());
  if (parent && align_ != alNone)
    parent->AlignControls();
}

void TControl::SetParentColor(bool parentColor) {
  parentColor_ = parentColor;
  if (parentColor_ && Parent())
    SetColor(Parent()->Color());
}

void TControl::SetAlign(TAlign align) {
  align_ = align;
  if (TWinControl* parent = Parent())
    parent->AlignControls();
}

// FLTK places a widget relative to its window, not to the group holding it.
int TControl::ParentOriginX() const {
  Fl_Group* group = widget_->parent();
  return group && !group->as_window() ? group->x() : 0;
}

int TControl::ParentOriginY() const {
  Fl_Group* group = widget_->parent();
  return group && !group->as_window() ? group->y() : 0;
}

int TControl::Left() const {
  return widget_->x() - ParentOriginX();
}
int TControl::Top() const {
  return widget_->y() - ParentOriginY();
}
int TControl::Width() const {
  return widget_->w();
}
int TControl::Height() const {
  return widget_->h();
}

void TControl::SetBounds(int left, int top, int width, int height) {
  widget_->resize(left + ParentOriginX(), top + ParentOriginY(), width, height);
  widget_->redraw();
}

std::string TControl::Caption() const {
  const char* label = widget_->label();
  return label ? label : "";
}

void TControl::SetCaption(const std::string& caption) {
  // No label at all, rather than an empty one, so a picture alone sits centred.
  widget_->copy_label(caption.empty() ? nullptr : caption.c_str());
  widget_->redraw_label();
  // Must follow the label change: TButton measures the new label from here.
  CaptionChanged();
}

bool TControl::Visible() const {
  return widget_->visible();
}

void TControl::SetVisible(bool visible) {
  if (visible)
    widget_->show();
  else
    widget_->hide();
}

void TControl::SetFocus() {
  widget_->take_focus();
}

bool TControl::Focused() const {
  return Fl::focus() == widget_;
}

TColor TControl::Color() const {
  return FromFlColor(widget_->color());
}

void TControl::SetColor(TColor color) {
  widget_->color(ToFlColor(color));
  widget_->redraw();
}

void TControl::FontChanged() {
  widget_->labelfont(ToFlFont(font_));
  widget_->labelsize(ToFlFontSize(font_));
  widget_->labelcolor(ToFlColor(font_.Color()));
  widget_->redraw();
}

TWinControl::TWinControl(TComponent* AOwner, Fl_Group* group) : TControl(AOwner, group) {
  // An Fl_Group makes itself the current group when constructed and would adopt widgets created
  // afterwards; end() stops that.
  group->end();
  // Children keep their size when the group is resized; anchoring is the class library's job.
  group->resizable(nullptr);
}

TWinControl::~TWinControl() {
  // Child controls belong to their owners, so they are detached, never deleted here.
  Fl_Group& group = Group();
  // FLTK deletes the widgets a group still holds, and TControl's destructor deletes this group
  // next. The virtual Group() call resolves to TWinControl's version here, so a subclass with
  // another group must empty it itself.
  while (group.children() > 0)
    group.remove(group.child(0));
}

Fl_Group& TWinControl::Group() const {
  return *Widget().as_group();
}

int TWinControl::ControlCount() const {
  int count = 0;
  for (int i = 0; i < Group().children(); ++i)
    count += FromWidget(Group().child(i)) != nullptr;
  return count;
}

// The index skips FLTK's own widgets: with a scroll bar, A and B as children, index 1 is B. An
// index past the end gives null.
TControl* TWinControl::Controls(int index) const {
  for (int i = 0; i < Group().children(); ++i)
    if (TControl* control = FromWidget(Group().child(i)); control && index-- == 0)
      return control;
  return nullptr;
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
  TControl::SetBounds(left, top, width, height);
  AlignControls();
}

TWinControl::TRect TWinControl::ClientRect() const {
  return {0, 0, Width(), Height()};
}

// Each pass takes its strip from what the earlier ones left. In a 200 by 100 area, a top child 20
// high leaves 80; a left child 50 wide then gets 50 by 80, and a client child 150 by 80 at (50,
// 20). Hidden children take no room, and several client children share the same rectangle.
void TWinControl::AlignControls() {
  TRect area = ClientRect();
  for (TAlign pass : {alTop, alBottom, alLeft, alRight, alClient}) {
    for (int i = 0; i < ControlCount(); ++i) {
      TControl* child = Controls(i);
      if (child->Align() != pass || !child->Visible())
        continue;
      const int width = area.Right - area.Left, height = area.Bottom - area.Top;
      switch (pass) {
      case alTop:
        child->SetBounds(area.Left, area.Top, width, child->Height());
        area.Top += child->Height();
        break;
      case alBottom:
        child->SetBounds(area.Left, area.Bottom - child->Height(), width, child->Height());
        area.Bottom -= child->Height();
        break;
      case alLeft:
        child->SetBounds(area.Left, area.Top, child->Width(), height);
        area.Left += child->Width();
        break;
      case alRight:
        child->SetBounds(area.Right - child->Width(), area.Top, child->Width(), height);
        area.Right -= child->Width();
        break;
      default:
        child->SetBounds(area.Left, area.Top, width, height);
        break;
      }
    }
  }
}
