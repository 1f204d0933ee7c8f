/*
 * Deletes a shown form full of controls and checks that what it owns goes with it, both when the
 * form goes first and when its panel and menu were deleted before it. The constructor argument
 * names the owner, which frees the control, while SetParent names the control it sits in, so the
 * two can differ.
 */
#include "platform/classlib/controls/button.h"
#include "platform/classlib/controls/combo_box.h"
#include "platform/classlib/controls/common_dialog.h"
#include "platform/classlib/controls/edit.h"
#include "platform/classlib/controls/image.h"
#include "platform/classlib/controls/label.h"
#include "platform/classlib/controls/list_box.h"
#include "platform/classlib/controls/main_menu.h"
#include "platform/classlib/controls/memo.h"
#include "platform/classlib/controls/panel.h"
#include "platform/classlib/controls/speed_button.h"
#include "platform/classlib/testing/test_kit.h"
#include "platform/classlib/windows/form.h"

#include <gtest/gtest.h>

namespace {

// Counts its living instances in the caller's int, which must outlive them.
class TCounted : public TObject {
public:
  explicit TCounted(int& alive) : alive_(alive) { ++alive_; }
  ~TCounted() override { --alive_; }

private:
  int& alive_;
};

// Every kind of control on a shown form, some nested in a panel owned by the
// form; the sanitizer build catches a widget freed twice or used after free.
TEST(Ownership, AShownFormTakesEverythingItOwnsWithItInAnyOrder) {
  for (int order = 0; order < 2; ++order) {
    int alive = 0;
    auto* form = new TForm(nullptr);
    form->SetBounds(0, 0, 238, 268);
    auto* panel = new TPanel(form);
    panel->SetParent(form);
    panel->SetAlign(alBottom);
    auto* menu = new TMainMenu(form);
    auto* item = new TMenuItem(form);
    item->SetCaption("menu");
    menu->Items().Add(item);
    form->SetMenu(menu);
    auto* memo = new TMemo(form);
    memo->SetParent(form);
    memo->Lines().Add("pending until the loop runs");
    auto* list = new TListBox(form);
    list->SetParent(panel);
    // Told to own its objects, the list deletes the TCounted when it goes itself, which takes
    // `alive` from 1 back to 0.
    list->Items().SetOwnsObjects(true);
    list->Items().AddObject("entry", new TCounted(alive));
    auto* combo = new TComboBox(form);
    combo->SetParent(panel);
    combo->Items().Add("a");
    for (TControl* c :
         std::initializer_list<TControl*>{new TLabel(form), new TButton(form), new TEdit(form),
                                          new TImage(form), new TCustomSpeedButton(form)})
      c->SetParent(panel);
    // No pointer is kept, as the owning form deletes it.
    new TSaveDialog(form);
    form->Show();
    WaitUntilShown(*form);
    // The form must forget components deleted early, or its own deletion would free them a second
    // time.
    if (order == 1) {
      delete panel; // the panel's children stay, owned by the form
      delete menu;
      EXPECT_EQ(list->Parent(), nullptr);
      EXPECT_EQ(form->Menu(), nullptr);
    }
    delete form;
    EXPECT_EQ(alive, 0);
  }
}

} // namespace
