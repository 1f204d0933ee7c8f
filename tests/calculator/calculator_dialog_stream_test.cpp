/*
 * Builds a calculator dialog on a form, writes the form to a property tree and checks which
 * properties the tree names. The second test then reads that tree into a fresh form and compares
 * the values. The dialog's class is registered once before either test runs.
 */
#include "calculator/calculator_classes.h"
#include "calculator/calculator_dialog.h"
#include "platform/classlib/forms/form_data.h"
#include "platform/classlib/windows/form.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

class Registered : public testing::Environment {
  void SetUp() override { RegisterCalculatorClasses(); }
};
// Added during static initialisation, so SetUp runs before the first test; googletest owns the
// object and deletes it.
const auto* const kRegistered = testing::AddGlobalTestEnvironment(new Registered);

// Names only, as a set: the order of writing and a property written twice go unnoticed.
std::set<std::string> WrittenNames(const TFormObject& object) {
  std::set<std::string> names;
  for (const auto& [name, value] : object.Properties)
    names.insert(name);
  return names;
}

TEST(CalculatorDialogStream, AtItsDefaultsOnlyLayoutAndValueAreWritten) {
  TForm form(nullptr);
  auto* dialog = new TCalculatorDialog(&form);
  dialog->SetName("CalculatorDialog1");
  const TFormObject tree = WriteComponentTree(form);
  ASSERT_EQ(tree.Children.size(), 1u);
  EXPECT_EQ(tree.Children[0].ClassName, "TCalculatorDialog");
  EXPECT_EQ(WrittenNames(tree.Children[0]), (std::set<std::string>{"CalculatorLayout", "Value"}));
}

TEST(CalculatorDialogStream, ChangedPropertiesAndHandlersSurviveARoundTrip) {
  TForm source(nullptr);
  auto* written = new TCalculatorDialog(&source);
  written->SetName("CalculatorDialog1");
  written->CalculatorLayout = clSimple;
  written->Value = 12.5;
  // An empty title must be written too: left out, it would read back as the default.
  written->SetTitle("");
  written->Precision = 4;
  written->BeepOnError = false;
  written->HelpContext = 7;
  TFormObject tree = WriteComponentTree(source);
  EXPECT_EQ(WrittenNames(tree.Children[0]),
            (std::set<std::string>{"CalculatorLayout", "Value", "Title", "Precision", "BeepOnError",
                                   "HelpContext"}));
  // The written dialog has no handler, so the event is added to the tree by hand, as an identifier
  // that must match the name given to AddHandler.
  tree.Children[0].Properties.push_back({"OnCalcKey", TFormIdent{"CalculatorDialog1CalcKey"}});

  TForm target(nullptr);
  TCalculatorDialog* read = nullptr;
  int calls = 0;
  TFormBindings bindings;
  // Reading the tree fills this pointer, which stays null if no component has that name.
  bindings.AddField("CalculatorDialog1", read);
  bindings.AddHandler("CalculatorDialog1CalcKey",
                      TKeyPressEvent([&](TObject*, char&) { ++calls; }));
  ReadComponentTree(tree, target, bindings);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->CalculatorLayout, clSimple);
  EXPECT_EQ(read->Value, 12.5);
  EXPECT_EQ(read->Title(), "");
  EXPECT_EQ(read->Precision, 4);
  EXPECT_FALSE(read->BeepOnError);
  EXPECT_EQ(read->HelpContext, 7);
  char key = '1';
  read->DoCalcKey(key);
  EXPECT_EQ(calls, 1);
}

} // namespace
