/*
 * Checks the two separate ties between components: the owner, which destroys what it owns, and the
 * parent, which places and orders controls but does not destroy them. Ownership is followed
 * through a component that logs its own destruction. The control tests move, reparent and delete
 * panels, labels and buttons and then look at what the remaining ones report. The last tests read
 * a label's properties back and click a button from code.
 */
#include "platform/classlib/controls/label.h"
#include "platform/classlib/controls/panel.h"
#include "platform/classlib/controls/speed_button.h"
#include "platform/classlib/objects/component.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Records its own destruction so tests can see who died and in which order.
class Tracked : public TComponent {
public:
  Tracked(TComponent* owner, std::vector<int>& log, int id)
      : TComponent(owner), log_(log), id_(id) {}
  // A derived destructor's body runs before the base class destructor, so an owner is logged ahead
  // of the components it owns.
  ~Tracked() override { log_.push_back(id_); }

private:
  std::vector<int>& log_;
  int id_;
};

TEST(Component, OwnedComponentsDieWithOwnerNewestFirst) {
  std::vector<int> log;
  auto* owner = new Tracked(nullptr, log, 0);
  new Tracked(owner, log, 1);
  auto* middle = new Tracked(owner, log, 2);
  new Tracked(middle, log, 21);
  new Tracked(owner, log, 3);
  EXPECT_EQ(owner->ComponentCount(), 3);
  delete owner;
  // The owner logs 0, then its components go from the newest: 3, then 2, which takes its own 21
  // along before 1 follows.
  EXPECT_EQ(log, (std::vector<int>{0, 3, 2, 21, 1}));
}

TEST(Component, DeletingAnOwnedComponentRemovesItFromItsOwner) {
  // Declared before the owner, so it is destroyed after it; the destructors still write to it.
  std::vector<int> log;
  Tracked owner(nullptr, log, 0);
  auto* first = new Tracked(&owner, log, 1);
  auto* second = new Tracked(&owner, log, 2);
  delete first;
  ASSERT_EQ(owner.ComponentCount(), 1);
  EXPECT_EQ(owner.Components(0), second);
  EXPECT_EQ(second->Owner(), &owner);
}

TEST(Component, FindsOwnedComponentsByNameIgnoringCase) {
  TComponent owner(nullptr);
  auto* a = new TComponent(&owner);
  a->SetName("Memo1");
  a->SetTag(-7);
  EXPECT_EQ(owner.FindComponent("memo1"), a);
  EXPECT_EQ(owner.FindComponent("Memo2"), nullptr);
  EXPECT_EQ(owner.FindComponent(""), nullptr);
  EXPECT_EQ(a->Tag(), -7);
}

TEST(Control, BoundsAreRelativeToTheParentAndFollowIt) {
  TPanel outer(nullptr);
  outer.SetBounds(10, 20, 200, 100);
  auto* inner = new TPanel(&outer);
  inner->SetParent(&outer);
  inner->SetBounds(5, 6, 50, 40);
  auto* label = new TLabel(&outer);
  label->SetParent(inner);
  label->SetBounds(1, 2, 30, 10);

  // Only the outer panel moves, and the positions of the controls in it, being relative, must read
  // as before.
  outer.SetBounds(100, 200, 200, 100);
  EXPECT_EQ(inner->Left(), 5);
  EXPECT_EQ(inner->Top(), 6);
  EXPECT_EQ(label->Left(), 1);
  EXPECT_EQ(label->Top(), 2);
  EXPECT_EQ(label->Width(), 30);

  // The label keeps its offset of 1 but now counts it from the outer panel, so it goes from 100 +
  // 5 + 1 = 106 to 101 across.
  label->SetParent(&outer);
  EXPECT_EQ(label->Left(), 1);
  EXPECT_EQ(label->Parent(), &outer);
}

TEST(Control, ChildOrderIsInsertionOrderAndDestroyedChildrenLeave) {
  TPanel parent(nullptr);
  auto* first = new TLabel(&parent);
  auto* second = new TCustomSpeedButton(&parent);
  auto* third = new TPanel(&parent);
  // The casts give the three pointers one common type, which the braced list needs.
  for (TControl* c : {static_cast<TControl*>(first), static_cast<TControl*>(second),
                      static_cast<TControl*>(third)})
    c->SetParent(&parent);
  ASSERT_EQ(parent.ControlCount(), 3);
  EXPECT_EQ(parent.Controls(1), second);
  delete second;
  ASSERT_EQ(parent.ControlCount(), 2);
  // The panel moves from index 2 to 1 once the button has gone.
  EXPECT_EQ(parent.Controls(1), third);
}

TEST(Control, ParentDestroyedBeforeItsChildrenLeavesThemUsable) {
  TComponent owner(nullptr);
  auto* panel = new TPanel(&owner);
  auto* label = new TLabel(&owner);
  label->SetParent(panel);
  // The label belongs to the owner and only sits in the panel, so it outlives the panel and its
  // parent is reset to null.
  delete panel;
  EXPECT_EQ(label->Parent(), nullptr);
  label->SetCaption("still here");
  EXPECT_EQ(label->Caption(), "still here");
}

TEST(Control, CaptionVisibleAndColourReadBackFromTheWidget) {
  TLabel label(nullptr);
  EXPECT_EQ(label.Caption(), "");
  label.SetCaption("12,5");
  EXPECT_EQ(label.Caption(), "12,5");
  EXPECT_TRUE(label.Visible());
  label.SetVisible(false);
  EXPECT_FALSE(label.Visible());
  label.SetColor(0x00336699);
  EXPECT_EQ(label.Color(), 0x00336699u);
  // A named system colour must come back as the same constant.
  label.SetColor(clBtnFace);
  EXPECT_EQ(label.Color(), clBtnFace);
}

TEST(SpeedButton, ProgrammaticClickRunsTheHandlerWithTheButtonAsSender) {
  TCustomSpeedButton button(nullptr);
  TObject* sender = nullptr;
  button.Click(); // no handler: nothing happens
  button.OnClick = [&](TObject* s) { sender = s; };
  button.Click();
  EXPECT_EQ(sender, &button);
}

} // namespace
