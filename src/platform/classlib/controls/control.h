// TControl and TWinControl: visible controls, each backed by exactly one FLTK
// widget that holds its state (bounds, caption, visibility, colour), so reading
// a property reads the widget. Bounds are relative to the parent's client area.
#pragma once

#include "platform/classlib/objects/component.h"
#include "platform/classlib/objects/graphics.h"
#include "platform/classlib/objects/layout.h"

#include <string>
#include <vector>

class Fl_Widget;
class Fl_Group;
class TWinControl;

class TControl : public TComponent {
public:
  ~TControl() override;

  TWinControl* Parent() const;
  // Keeps Left and Top relative to the new parent; the new control goes last in child order.
  void SetParent(TWinControl* parent);
  // In form data a control lies inside its parent, and is read into a
  // container that is a TWinControl.
  TComponent* ParentComponent() const override;
  void SetParentComponent(TComponent* container) override;

  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  void SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
  void SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
  void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
  void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }
  virtual void SetBounds(int left, int top, int width, int height);

  TAlign Align() const { return align_; }
  void SetAlign(TAlign align);
  TAnchors Anchors() const { return anchors_; }
  void SetAnchors(TAnchors anchors);
  // The side of another control (a sibling or the parent) that an edge of this
  // one follows; kind is one of akLeft, akTop, akRight, akBottom.
  const TAnchorSide& AnchorSide(TAnchorKind kind) const;
  void SetAnchorSide(TAnchorKind kind, TControl* control, TAnchorSideReference side);
  const TBorderSpacing& BorderSpacing() const { return borderSpacing_; }
  void SetBorderSpacing(const TBorderSpacing& spacing);
  const TSizeConstraints& Constraints() const { return constraints_; }
  void SetConstraints(const TSizeConstraints& constraints);
  // Position among the parent's controls in keyboard focus order.
  int TabOrder() const;
  void SetTabOrder(int order);

  std::string Caption() const;
  void SetCaption(const std::string& caption);
  bool Visible() const;
  void SetVisible(bool visible);
  // Gives the control the keyboard focus, as a tap on it does.
  void SetFocus();
  bool Focused() const;
  TColor Color() const;
  void SetColor(TColor color);
  TFont& Font() { return font_; }
  const TFont& Font() const { return font_; }

  // The widget behind the control, for the class library and its tests only.
  Fl_Widget& Widget() const { return *widget_; }
  // The control a widget belongs to, or none for a widget of FLTK's own.
  static TControl* FromWidget(const Fl_Widget* widget);

protected:
  // Takes ownership of the widget, which must not belong to any group yet.
  TControl(TComponent* AOwner, Fl_Widget* widget);
  virtual void FontChanged();
  virtual void CaptionChanged() {}
  // After SetParent gave the control a new parent (or none).
  virtual void ParentChanged() {}
  // Moves and sizes the widget itself; bounds are relative to the parent.
  virtual void SetWidgetBounds(int left, int top, int width, int height);
  // After the bounds changed: a container places its children again.
  virtual void BoundsChanged(int oldWidth, int oldHeight);
  // Makes FromWidget find this control from another widget of its own too
  // (a form's client area).
  void RegisterWidget(const Fl_Widget& widget);
  void UnregisterWidget(const Fl_Widget& widget);

private:
  int ParentOriginX() const;
  int ParentOriginY() const;

  friend class TWinControl;
  void LayoutChanged();
  // Moves the edges that follow another control's sides.
  void FollowAnchorSides();

  Fl_Widget* widget_;
  TFont font_;
  TAlign align_ = alNone;
  TAnchors anchors_ = akLeft | akTop;
  TAnchorSide anchorSides_[4];
  TBorderSpacing borderSpacing_;
  TSizeConstraints constraints_;
};

class TWinControl : public TControl {
public:
  ~TWinControl() override;

  int ControlCount() const;
  TControl* Controls(int index) const;

  // The group that holds the child controls' widgets.
  virtual Fl_Group& Group() const;

  // Places the aligned and anchored children again.
  void Realign();
  // The size of the area that holds the children.
  virtual int ClientAreaWidth() const;
  virtual int ClientAreaHeight() const;
  bool AutoSize() const { return autoSize_; }
  // Sizes the control around its children, ChildSizing spacings included.
  void SetAutoSize(bool autoSize);
  const TChildSizing& ChildSizing() const { return childSizing_; }
  void SetChildSizing(const TChildSizing& sizing);

  // A clicked button's modal result, offered to its parents from the nearest
  // up until one takes it (a form, as its own ModalResult): true when taken.
  virtual bool TakeModalResult(int result);

protected:
  TWinControl(TComponent* AOwner, Fl_Group* group);
  // The area the aligned children share, inside the control's own borders.
  virtual void AlignArea(int& left, int& top, int& width, int& height) const;
  void BoundsChanged(int oldWidth, int oldHeight) override;
  // The area for the children grew by dw and dh: edges anchored to its far
  // edges without a control keep their distance to them.
  void FollowParentEdges(int dw, int dh);

private:
  // The child controls in their order.
  std::vector<TControl*> ChildControls() const;
  void Dock(const std::vector<TControl*>& children);
  void FitChildren(const std::vector<TControl*>& children);

  bool realigning_ = false;
  bool autoSize_ = false;
  TChildSizing childSizing_;
};
