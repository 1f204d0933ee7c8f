// TControl and TWinControl: visible controls, each backed by exactly one FLTK
// widget that holds its state (bounds, caption, visibility, colour), so reading
// a property reads the widget. Bounds are relative to the parent's client area.
#pragma once

#include "platform/classlib/component.h"
#include "platform/classlib/graphics.h"

#include <string>

class Fl_Widget;
class Fl_Group;
class TWinControl;

// Docking of a control inside its parent's client area.
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

class TControl : public TComponent {
public:
  ~TControl() override;

  TWinControl* Parent() const;
  // Keeps Left and Top relative to the new parent; the new control goes last in child order.
  void SetParent(TWinControl* parent);

  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  void SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
  void SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
  void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
  void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }
  virtual void SetBounds(int left, int top, int width, int height);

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
  // The colour follows the parent's: copied now and whenever the parent changes.
  bool ParentColor() const { return parentColor_; }
  void SetParentColor(bool parentColor);
  TAlign Align() const { return align_; }
  void SetAlign(TAlign align);

  // The widget behind the control, for the class library and its tests only.
  Fl_Widget& Widget() const { return *widget_; }
  // The control a widget belongs to, or none for a widget of FLTK's own.
  static TControl* FromWidget(const Fl_Widget* widget);

protected:
  // Takes ownership of the widget, which must not belong to any group yet.
  TControl(TComponent* AOwner, Fl_Widget* widget);
  virtual void FontChanged();
  virtual void CaptionChanged() {}
  // Makes FromWidget find this control from another widget of its own too
  // (a form's client area).
  void RegisterWidget(const Fl_Widget& widget);
  void UnregisterWidget(const Fl_Widget& widget);

private:
  int ParentOriginX() const;
  int ParentOriginY() const;

  Fl_Widget* widget_;
  TFont font_;
  TAlign align_ = alNone;
  bool parentColor_ = false;
};

class TWinControl : public TControl {
public:
  ~TWinControl() override;

  int ControlCount() const;
  TControl* Controls(int index) const;

  // The group that holds the child controls' widgets.
  virtual Fl_Group& Group() const;

  void SetBounds(int left, int top, int width, int height) override;
  // Places the aligned children: top, bottom, left and right ones along the
  // edges in child order, then the client ones in what is left.
  void AlignControls();

protected:
  TWinControl(TComponent* AOwner, Fl_Group* group);

  struct TRect {
    int Left, Top, Right, Bottom;
  };
  // The area the aligned children share, in the control's own coordinates.
  virtual TRect ClientRect() const;
};
