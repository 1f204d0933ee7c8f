/*
 * Implements controls on top of FLTK widgets, together with the layout of children inside their
 * parent. One map from widget to control serves to find parents and children, so the tree itself
 * is kept only by FLTK's groups. Changes of position or size go through SetBounds, which applies
 * the constraints, resizes the widget, lets a container place its children and then asks the
 * parent to realign. Realign docks children, moves edges tied to other controls and last fits the
 * container to its content; a flag stops the children's own SetBounds calls from starting it again
 * midway.
 */
#include "platform/classlib/controls/control.h"

#include "platform/classlib/forms/class_publishing.h"
#include "platform/classlib/forms/published.h"
#include "platform/classlib/host/fltk_bridge.h"

#include <FL/Fl.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Widget.H>

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace {

// FLTK's own widgets (scroll bars, menu windows) keep other things in their
// user data, so the control behind a widget is looked up here instead.
std::unordered_map<const Fl_Widget*, TControl*>& Registry() {
  // Made at the first call, so it is ready even for a control constructed during static
  // initialisation.
  static std::unordered_map<const Fl_Widget*, TControl*> registry;
  return registry;
}

} // namespace

TControl::TControl(TComponent* AOwner, Fl_Widget* widget) : TComponent(AOwner), widget_(widget) {
  widget_->user_data(static_cast<TControl*>(this));
  widget_->labeltype(PlainLabelType());
  Registry()[widget_] = this;
  font_.OnChange = [this] { FontChanged(); };
  // Called from the base constructor, this reaches TControl's version only. A derived override
  // first runs at a later font change, so a derived class sets up any further fonts in its own
  // constructor.
  FontChanged();
}

// Deletes the widget too. For a container, ~TWinControl has already emptied the group by now, so
// the children's widgets are not deleted along with it.
TControl::~TControl() {
  Registry().erase(widget_);
  if (Fl_Group* group = widget_->parent())
    group->remove(widget_);
  delete widget_;
}

TControl* TControl::FromWidget(const Fl_Widget* widget) {
  auto it = Registry().find(widget);
  return it == Registry().end() ? nullptr : it->second;
}

// The destructor erases only the main widget's entry, so a widget added here has to be taken out
// with UnregisterWidget before it is destroyed.
void TControl::RegisterWidget(const Fl_Widget& widget) {
  Registry()[&widget] = this;
}

void TControl::UnregisterWidget(const Fl_Widget& widget) {
  Registry().erase(&widget);
}

// Worked out from the widget's group at each call. It is null when the widget has no group or its
// group is not registered to a TWinControl.
TWinControl* TControl::Parent() const {
  return dynamic_cast<TWinControl*>(FromWidget(widget_->parent()));
}

void TControl::SetParent(TWinControl* parent) {
  if (parent == Parent())
    return;
  // Read while the widget is still in the old group, whose origin they are measured from. At a
  // scale of 1, a widget at x 40 in a group at 30 has Left 10, and in a new group at 100 it must
  // move to 110.
  const int left = Left(), top = Top();
  if (Fl_Group* old = widget_->parent())
    old->remove(widget_);
  if (parent)
    parent->Group().add(widget_);
  SetBounds(left, top, Width(), Height());
  ParentChanged();
}

TComponent* TControl::ParentComponent() const {
  return Parent();
}

void TControl::SetParentComponent(TComponent* container) {
  // A null container, or one that is not a TWinControl, leaves the present parent in place.
  if (auto* parent = dynamic_cast<TWinControl*>(container))
    SetParent(parent);
}

// FLTK places a widget relative to its window, not to the group holding it.
int TControl::ParentOriginX() const {
  Fl_Group* group = widget_->parent();
  // Children of a window count from its own corner, so their origin is 0; in a plain group the
  // group's position has to be taken off.
  return group && !group->as_window() ? group->x() : 0;
}

int TControl::ParentOriginY() const {
  Fl_Group* group = widget_->parent();
  return group && !group->as_window() ? group->y() : 0;
}

// The widget holds the host's pixels; each value is scaled on its own, so a
// device value read back is the one that was set.
int TControl::Left() const {
  // The origin is subtracted in host pixels before scaling, the reverse of SetWidgetBounds, which
  // scales first and then adds it.
  return ToDevicePixels(widget_->x() - ParentOriginX());
}
int TControl::Top() const {
  return ToDevicePixels(widget_->y() - ParentOriginY());
}
int TControl::Width() const {
  return ToDevicePixels(widget_->w());
}
int TControl::Height() const {
  return ToDevicePixels(widget_->h());
}

void TControl::SetBounds(int left, int top, int width, int height) {
  // A limit of 0 or less means none. The maximum is applied last and wins a conflict: with a
  // minimum of 100 and a maximum of 80, a width of 50 goes to 100 and then to 80.
  if (constraints_.MinWidth > 0)
    width = std::max(width, constraints_.MinWidth);
  if (constraints_.MaxWidth > 0)
    width = std::min(width, constraints_.MaxWidth);
  if (constraints_.MinHeight > 0)
    height = std::max(height, constraints_.MinHeight);
  if (constraints_.MaxHeight > 0)
    height = std::min(height, constraints_.MaxHeight);
  // Taken before the resize, since a container needs the difference to move its anchored children.
  const int oldWidth = Width(), oldHeight = Height();
  SetWidgetBounds(left, top, width, height);
  BoundsChanged(oldWidth, oldHeight);
  LayoutChanged();
}

void TControl::SetWidgetBounds(int left, int top, int width, int height) {
  widget_->resize(ToHostPixels(left) + ParentOriginX(), ToHostPixels(top) + ParentOriginY(),
                  ToHostPixels(width), ToHostPixels(height));
  widget_->redraw();
  // The parent repaints the area the widget has left.
  if (widget_->parent())
    widget_->parent()->redraw();
}

void TControl::BoundsChanged(int, int) {}

void TControl::LayoutChanged() {
  // While the parent is in a layout pass of its own, Realign returns at once, so a child may be
  // moved from there.
  if (TWinControl* parent = Parent())
    parent->Realign();
}

void TControl::SetAlign(TAlign align) {
  align_ = align;
  LayoutChanged();
}

void TControl::SetAnchors(TAnchors anchors) {
  anchors_ = anchors;
  LayoutChanged();
}

namespace {

// The kinds are bit flags, so they cannot index the four sides directly. A value other than the
// first three shares the slot of akBottom.
int SideIndex(TAnchorKind kind) {
  switch (kind) {
  case akLeft:
    return 0;
  case akTop:
    return 1;
  case akRight:
    return 2;
  default:
    return 3;
  }
}

} // namespace

const TAnchorSide& TControl::AnchorSide(TAnchorKind kind) const {
  return anchorSides_[SideIndex(kind)];
}

void TControl::SetAnchorSide(TAnchorKind kind, TControl* control, TAnchorSideReference side) {
  // A null control unties the edge. The pointer is not owned and is followed at each layout pass,
  // so the other control has to outlive the tie.
  anchorSides_[SideIndex(kind)] = {control, side};
  LayoutChanged();
}

void TControl::SetBorderSpacing(const TBorderSpacing& spacing) {
  borderSpacing_ = spacing;
  LayoutChanged();
}

void TControl::SetConstraints(const TSizeConstraints& constraints) {
  constraints_ = constraints;
  // Setting the present bounds again makes the new limits take effect at once.
  SetBounds(Left(), Top(), Width(), Height());
}

// Counts controls only, not other widgets in the group; -1 means there is no parent to be ordered
// in.
int TControl::TabOrder() const {
  if (TWinControl* parent = Parent())
    for (int i = 0; i < parent->ControlCount(); ++i)
      if (parent->Controls(i) == this)
        return i;
  return -1;
}

// FLTK moves the focus through a group's children in their order.
void TControl::SetTabOrder(int order) {
  TWinControl* parent = Parent();
  if (!parent)
    return;
  order = std::clamp(order, 0, parent->ControlCount() - 1);
  TControl* target = parent->Controls(order);
  const int from = TabOrder();
  if (target == this)
    return;
  Fl_Group& group = parent->Group();
  group.remove(widget_);
  // The target is looked up after the removal, which may have shifted it. Moving A to 2 in A B C D
  // leaves B C D with target C at 1, so A goes in at 2, giving B C A D. Moving D to 1 goes in
  // before B, giving A D B C.
  const int index = group.find(target->Widget());
  group.insert(*widget_, from < order ? index + 1 : index);
}

void TControl::FollowAnchorSides() {
  TWinControl* parent = Parent();
  // A docked control gets its place from Dock, so its ties are ignored.
  if (!parent || align_ != alNone)
    return;
  // The position of a side of the anchoring control, in this control's parent.
  auto edge = [parent](const TAnchorSide& side, bool horizontal, int& at) {
    int near, size;
    // The result is in the parent's client coordinates: the parent's own near edge is 0, while a
    // sibling's is its Left or Top.
    if (side.Control == parent) {
      near = 0;
      size = horizontal ? parent->ClientAreaWidth() : parent->ClientAreaHeight();
    } else if (side.Control && side.Control->Parent() == parent) {
      near = horizontal ? side.Control->Left() : side.Control->Top();
      size = horizontal ? side.Control->Width() : side.Control->Height();
    } else {
      // An edge with no control, or with one that is neither the parent nor a sibling, is not tied
      // and stays put.
      return false;
    }
    // asrTop and asrBottom mean the near and far side in both directions, anything else the
    // middle. A sibling with Left 20 and Width 80 gives 20, 100 or 60.
    at = near + (side.Side == asrTop ? 0 : side.Side == asrBottom ? size : size / 2);
    return true;
  };
  const TBorderSpacing& b = borderSpacing_;
  int left = Left(), top = Top(), width = Width(), height = Height();
  int at;
  const bool leftTied = (anchors_ & akLeft) && edge(anchorSides_[0], true, at);
  if (leftTied)
    left = at + b.Left + b.Around;
  // With akLeft also set the control stretches, otherwise it moves. For a side at 200 and a Right
  // spacing of 5, the right edge is 195: a control at left 10 becomes 185 wide, or one 50 wide
  // without akLeft moves to 145.
  if ((anchors_ & akRight) && edge(anchorSides_[2], true, at)) {
    const int right = at - b.Right - b.Around;
    if (anchors_ & akLeft)
      width = std::max(0, right - left);
    else
      left = right - width;
  }
  const bool topTied = (anchors_ & akTop) && edge(anchorSides_[1], false, at);
  if (topTied)
    top = at + b.Top + b.Around;
  if ((anchors_ & akBottom) && edge(anchorSides_[3], false, at)) {
    const int bottom = at - b.Bottom - b.Around;
    if (anchors_ & akTop)
      height = std::max(0, bottom - top);
    else
      top = bottom - height;
  }
  // An unchanged control is left alone, sparing it a resize and a container a new layout of its
  // children.
  if (left != Left() || top != Top() || width != Width() || height != Height())
    SetBounds(left, top, width, height);
}

std::string TControl::Caption() const {
  const char* label = widget_->label();
  return label ? label : "";
}

void TControl::SetCaption(const std::string& caption) {
  // No label at all, rather than an empty one, so a picture alone sits centred.
  widget_->copy_label(caption.empty() ? nullptr : caption.c_str());
  widget_->redraw_label();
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
  // An Fl_Group makes itself the current group when constructed, and widgets created later would
  // be added to it until end is called.
  group->end();
  // Children keep their size when the group is resized; anchoring is the class library's job.
  group->resizable(nullptr);
}

TWinControl::~TWinControl() {
  // Child controls belong to their owners, so they are detached, never deleted here.
  Fl_Group& group = Group();
  // An Fl_Group deletes the children it still holds, and ~TControl deletes this group next.
  // Group() called from this destructor is TWinControl's own version, so a class that overrides it
  // must empty its other group itself.
  while (group.children() > 0)
    group.remove(group.child(0));
}

void TWinControl::AlignArea(int& left, int& top, int& width, int& height) const {
  left = 0;
  top = 0;
  width = ClientAreaWidth();
  height = ClientAreaHeight();
}

int TWinControl::ClientAreaWidth() const {
  return ToDevicePixels(Group().w());
}

int TWinControl::ClientAreaHeight() const {
  return ToDevicePixels(Group().h());
}

bool TWinControl::TakeModalResult(int) {
  return false;
}

void TWinControl::BoundsChanged(int oldWidth, int oldHeight) {
  // Plain anchors need the change in size, so they are moved first; Realign then places docked and
  // tied children from the new size.
  if (oldWidth != Width() || oldHeight != Height())
    FollowParentEdges(Width() - oldWidth, Height() - oldHeight);
  Realign();
}

void TWinControl::FollowParentEdges(int dw, int dh) {
  if (dw == 0 && dh == 0)
    return;
  // Each SetBounds below would otherwise start a Realign of this container while some children
  // have not moved yet.
  realigning_ = true;
  for (TControl* c : ChildControls()) {
    if (c->Align() != alNone)
      continue;
    int left = c->Left(), top = c->Top(), width = c->Width(), height = c->Height();
    // With both side anchors the width takes the growth, with akRight alone the position does. For
    // dw 30, a child at left 10 and 50 wide becomes 80 wide, or moves to left 40. An edge tied to
    // a control is left to FollowAnchorSides.
    if ((c->Anchors() & akRight) && !c->AnchorSide(akRight).Control)
      (c->Anchors() & akLeft ? width : left) += dw;
    if ((c->Anchors() & akBottom) && !c->AnchorSide(akBottom).Control)
      (c->Anchors() & akTop ? height : top) += dh;
    c->SetBounds(left, top, width, height);
  }
  realigning_ = false;
}

void TWinControl::Realign() {
  if (realigning_)
    return;
  realigning_ = true;
  const std::vector<TControl*> children = ChildControls();
  Dock(children);
  // Twice, so that a control tied to one placed later in the list follows it too.
  for (int round = 0; round < 2; ++round)
    for (TControl* c : children)
      c->FollowAnchorSides();
  // Comes last, as it measures where the children ended up.
  if (autoSize_)
    FitChildren(children);
  realigning_ = false;
}

// Docked children take the edges in child order; alClient takes what is left.
void TWinControl::Dock(const std::vector<TControl*>& children) {
  int x, y, w, h;
  // The free area shrinks with each docked child. In 100 by 60, a top child 10 high leaves 100 by
  // 50 at y 10, then a left child 20 wide leaves 80 by 50 at 20, 10 for alClient.
  AlignArea(x, y, w, h);
  for (TControl* c : children) {
    if (!c->Visible())
      continue;
    switch (c->Align()) {
    case alTop:
      c->SetBounds(x, y, w, c->Height());
      // The height is read again after SetBounds, because the child's constraints may have changed
      // it.
      y += c->Height(), h -= c->Height();
      break;
    case alBottom:
      c->SetBounds(x, y + h - c->Height(), w, c->Height());
      h -= c->Height();
      break;
    case alLeft:
      c->SetBounds(x, y, c->Width(), h);
      x += c->Width(), w -= c->Width();
      break;
    case alRight:
      c->SetBounds(x + w - c->Width(), y, c->Width(), h);
      w -= c->Width();
      break;
    default:
      break;
    }
  }
  // In a pass of its own, so that an alClient child gets the same area wherever it stands in the
  // order. Several such children overlap, and the size stops at 0 when the docked ones took more
  // than there was.
  for (TControl* c : children)
    if (c->Visible() && c->Align() == alClient)
      c->SetBounds(x, y, std::max(0, w), std::max(0, h));
}

void TWinControl::SetAutoSize(bool autoSize) {
  autoSize_ = autoSize;
  Realign();
}

void TWinControl::SetChildSizing(const TChildSizing& sizing) {
  childSizing_ = sizing;
  Realign();
}

void TWinControl::FitChildren(const std::vector<TControl*>& children) {
  int right = 0, bottom = 0;
  for (const TControl* c : children) {
    if (c->Visible()) {
      right = std::max(right, c->Left() + c->Width());
      bottom = std::max(bottom, c->Top() + c->Height());
    }
  }
  // The last term is what the control's borders add around its client area. Children reaching to
  // 90, a spacing of 6, a Width of 104 and a client width of 100 give 90 + 6 + 4 = 100.
  const int width = right + childSizing_.LeftRightSpacing + (Width() - ClientAreaWidth());
  const int height = bottom + childSizing_.TopBottomSpacing + (Height() - ClientAreaHeight());
  // SetBounds leads to another layout through BoundsChanged, so it is called only when the size
  // differs.
  if (width != Width() || height != Height())
    SetBounds(Left(), Top(), width, height);
}

Fl_Group& TWinControl::Group() const {
  // as_group is not null here, since the constructor accepts nothing but an Fl_Group.
  return *Widget().as_group();
}

int TWinControl::ControlCount() const {
  int count = 0;
  for (int i = 0; i < Group().children(); ++i)
    count += FromWidget(Group().child(i)) != nullptr;
  return count;
}

// Layout passes look the children up once: ControlCount and Controls(i) each
// walk the whole group, so a pass through them would be quadratic, and adding
// n controls one by one, each adding a pass, cubic.
std::vector<TControl*> TWinControl::ChildControls() const {
  std::vector<TControl*> children;
  for (int i = 0; i < Group().children(); ++i)
    if (TControl* control = FromWidget(Group().child(i)))
      children.push_back(control);
  return children;
}

TControl* TWinControl::Controls(int index) const {
  // The index goes down only at a registered control, so other widgets in the group are passed
  // over. A negative index or one past the end gives null.
  for (int i = 0; i < Group().children(); ++i)
    if (TControl* control = FromWidget(Group().child(i)); control && index-- == 0)
      return control;
  return nullptr;
}

void PublishControls() {
  // Neither class can be made on its own, their constructors being protected, so both are
  // registered by type for the classes derived from them.
  RegisterClass(
      typeid(TControl),
      {"TControl",
       "TComponent",
       {},
       {
           IntProp<TControl, int>("Left", &TControl::Left, &TControl::SetLeft),
           IntProp<TControl, int>("Top", &TControl::Top, &TControl::SetTop),
           IntProp<TControl, int>("Width", &TControl::Width, &TControl::SetWidth),
           IntProp<TControl, int>("Height", &TControl::Height, &TControl::SetHeight),
           StringProp<TControl, std::string>("Caption", &TControl::Caption, &TControl::SetCaption,
                                             [](TControl& c) { return !c.Caption().empty(); }),
           BoolProp<TControl>("Visible", &TControl::Visible, &TControl::SetVisible,
                              [](TControl& c) { return !c.Visible(); }),
       }});
  RegisterClass(typeid(TWinControl), {"TWinControl", "TControl", {}, {}});
}
