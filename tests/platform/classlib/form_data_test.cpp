/*
 * Takes one form design through its representations and checks that nothing is lost or wrongly
 * accepted on the way. Text is parsed into a tree of objects, the tree is written to bytes and
 * read back, and a live form is filled from a tree and can be walked back into one. The fixture
 * registers the class and its binary resource first, because creating a form looks its design up
 * by class name. Tests outside the fixture work on small texts of their own, including damaged
 * ones, and end with a form whose text was compiled at build time.
 */
#include "platform/classlib/controls/button.h"
#include "platform/classlib/controls/image.h"
#include "platform/classlib/controls/main_menu.h"
#include "platform/classlib/controls/memo.h"
#include "platform/classlib/controls/panel.h"
#include "platform/classlib/form_text/form_text.h"
#include "platform/classlib/forms/form_data.h"
#include "platform/classlib/objects/resources.h"
#include "platform/classlib/testing/test_kit.h"
#include "platform/classlib/windows/application.h"
#include "platform/classlib/windows/form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// Menu names MainMenu1 before that object appears, so the reference can be settled only once the
// children exist. The caption mixes a doubled quote with character codes: 'tally''s'#13#10'strip'
// stands for tally's, CR, LF, strip.
const char* const formText = R"(object TestForm1: TTestForm
  Left = 264
  Top = 139
  Width = 229
  Height = 223
  Caption = 'tally''s'#13#10'strip'
  BorderStyle = bsSingle
  BorderIcons = [biSystemMenu, biMinimize]
  Menu = MainMenu1
  OnCreate = FormCreate
  PixelsPerInch = 96
  object Memo1: TMemo
    Left = 0
    Top = 0
    Width = 226
    Height = 136
    ScrollBars = ssAutoVertical
  end
  object Panel1: TPanel
    Left = 4
    Top = 140
    Width = 100
    Height = 60
    BevelOuter = bvLowered
    object Image1: TImage
      Left = 8
      Top = 5
      Width = 50
      Height = 50
      Stretch = True
      Proportional = True
      OnClick = Image1Click
      OnMouseDown = Image1MouseDown
    end
  end
  object MainMenu1: TMainMenu
    object MenuItem1: TMenuItem
      Caption = 'menu'
      object MenuItem2: TMenuItem
        Caption = 'e&xit'
        Tag = -3
        OnClick = MenuItem2Click
      end
    end
  end
end
)";

// A form whose design comes from form data, as the receipt window's does.
class TTestForm : public TForm {
public:
  using TForm::TForm;

  // Ties names in the form data to this object's members. AddField must reach the pointer itself,
  // since reading fills it in. Panel1, MenuItem1 and MainMenu1 have no field here and are found by
  // name instead.
  void DeclareBindings(TFormBindings& b) override {
    b.AddField("Memo1", Memo1);
    b.AddField("Image1", Image1);
    b.AddField("MenuItem2", MenuItem2);
    b.AddHandler("FormCreate", Bind(this, &TTestForm::FormCreate));
    b.AddHandler("Image1Click", Bind(this, &TTestForm::Image1Click));
    b.AddHandler("Image1MouseDown", Bind(this, &TTestForm::Image1MouseDown));
    b.AddHandler("MenuItem2Click", Bind(this, &TTestForm::MenuItem2Click));
  }

  // Dereferences Memo1 on purpose: OnCreate may run only after the fields are filled and the sizes
  // read, and the logged width shows both.
  void FormCreate(TObject*) { log.push_back("create, memo " + std::to_string(Memo1->Width())); }
  void Image1Click(TObject*) { log.push_back("image"); }
  void Image1MouseDown(TObject*, TMouseButton, TShiftState, int, int) { log.push_back("down"); }
  void MenuItem2Click(TObject*) { log.push_back("exit"); }

  // Null until a read fills them through the bindings.
  TMemo* Memo1 = nullptr;
  TImage* Image1 = nullptr;
  TMenuItem* MenuItem2 = nullptr;
  std::vector<std::string> log;
};

// The constructor runs before each test of the fixture, so both registrations are repeated under
// the same names. The resource goes by the class name TTestForm, not by the object name TestForm1
// that the text gives.
struct FormData : testing::Test {
  FormData() {
    RegisterComponentClass<TTestForm>("TTestForm", "TForm");
    RegisterResource("TTestForm", "FORMDATA", WriteFormBinary(ParseFormText(formText)));
  }
};

TEST_F(FormData, CreatesTheFormFromItsResourceThenRunsOnCreate) {
  TTestForm* form = nullptr;
  // CreateForm sets the pointer passed to it, and the test deletes that form at its end.
  Application->CreateForm(form);
  ASSERT_NE(form->Memo1, nullptr);
  EXPECT_EQ(form->log, std::vector<std::string>{"create, memo 226"});
  EXPECT_EQ(form->Name(), "TestForm1");
  EXPECT_EQ(form->Caption(), "tally's\r\nstrip");
  EXPECT_EQ(form->BorderStyle(), bsSingle);
  EXPECT_EQ(form->BorderIcons(), biSystemMenu | biMinimize);
  EXPECT_EQ(form->Width(), 229);
  // Menu stands ahead of MainMenu1 in the text, so a non-null value shows that the forward
  // reference was resolved.
  ASSERT_NE(form->Menu(), nullptr);
  // The main window runs down the device's work area (268) inside its borders, under its menu.
  EXPECT_EQ(form->ClientHeight(), 268 - 2 - 26);
  EXPECT_EQ(form->Memo1->ScrollBars(), ssAutoVertical);
  // Nesting in the text becomes parenthood: Image1 was written inside Panel1, MenuItem2 inside
  // MenuItem1.
  EXPECT_EQ(form->Image1->Parent(), form->FindComponent("Panel1"));
  EXPECT_EQ(form->Image1->Left(), 8);
  EXPECT_EQ(form->MenuItem2->Parent(), form->FindComponent("MenuItem1"));
  EXPECT_EQ(form->MenuItem2->Tag(), -3);

  form->Image1->Click();
  // Calls the handler directly with the image as sender, without a pointer event passing through
  // the window.
  Fire(form->Image1->OnMouseDown, form->Image1, mbLeft, 0, 1, 1);
  form->MenuItem2->Click();
  EXPECT_EQ(form->log, (std::vector<std::string>{"create, memo 226", "image", "down", "exit"}));
  delete form;
}

TEST_F(FormData, WritingAndReadingBackGivesTheSamePublishedValues) {
  TTestForm* first = nullptr;
  Application->CreateForm(first);
  first->Image1->SetCaption("pic");
  // The s suffix keeps all five characters, a, CR, LF, NUL and b; a plain literal would end at the
  // NUL. It proves that text is stored by length.
  first->Memo1->SetText("a\r\n\0b"s);
  // Bytes and tree are taken from the same state, so the tree can stand as the expected value for
  // what the bytes give back.
  const std::vector<uint8_t> bytes = WriteComponentBinary(*first);
  const TFormObject written = WriteComponentTree(*first);

  // Filled by hand from the bytes instead of through CreateForm. OnCreate does not run on this
  // path, which is why its log later holds "exit" alone.
  TTestForm second(nullptr);
  TFormBindings bindings;
  second.DeclareBindings(bindings);
  ReadComponentTree(ReadFormBinary(bytes), second, bindings);
  EXPECT_EQ(WriteComponentTree(second), written);
  EXPECT_EQ(second.Image1->Caption(), "pic");
  // Handlers are bound again by name, to the new form's own.
  second.MenuItem2->Click();
  EXPECT_EQ(second.log, std::vector<std::string>{"exit"});
  // The first form still has just its own creation entry, so the click did not reach its handler.
  EXPECT_TRUE(first->log.size() == 1);
  delete first;
}

TEST_F(FormData, PropertiesAtTheirDefaultAreNotWritten) {
  TTestForm form(nullptr);
  TFormBindings bindings;
  form.DeclareBindings(bindings);
  ReadComponentTree(ParseFormText(formText), form, bindings);
  const TFormObject tree = WriteComponentTree(form);
  auto names = [](const TFormObject& o) {
    std::vector<std::string> n;
    for (const auto& p : o.Properties)
      n.push_back(p.first);
    return n;
  };
  // Children keep the order of the text, so Memo1 is at index 0. TabOrder is written although the
  // text doesn't give it, and Tag is left out while it has its default.
  const TFormObject& memo = tree.Children.at(0);
  ASSERT_EQ(memo.Name, "Memo1");
  EXPECT_EQ(names(memo),
            (std::vector<std::string>{"Left", "Top", "Width", "Height", "ScrollBars", "TabOrder"}));
  // Going back to ssNone removes ScrollBars from the output, and a Tag of 7 brings Tag in. Tag
  // comes first though it was set last: the order is that of the published properties, not of the
  // assignments.
  form.Memo1->SetScrollBars(ssNone);
  form.Memo1->SetTag(7);
  EXPECT_EQ(names(WriteComponentTree(form).Children.at(0)),
            (std::vector<std::string>{"Tag", "Left", "Top", "Width", "Height", "TabOrder"}));
}

TEST(FormText, ParsesAndFormatsEveryKindOfValue) {
  const std::string text = "object A: TX\n"
                           "  I = -12\n"
                           "  F = 2.5\n"
                           "  B = False\n"
                           "  S = 'x''y'#0#255'zè'\n"
                           "  E = bsDialog\n"
                           "  G = [biHelp, biMinimize]\n"
                           "  N = []\n"
                           "end\n";
  const TFormObject tree = ParseFormText(text);
  // Asserted, not just expected, because the lines below index into the list. The empty set N
  // counts as a property too, making seven.
  ASSERT_EQ(tree.Properties.size(), 7u);
  EXPECT_EQ(std::get<int64_t>(tree.Properties[0].second), -12);
  EXPECT_EQ(std::get<double>(tree.Properties[1].second), 2.5);
  EXPECT_EQ(std::get<bool>(tree.Properties[2].second), false);
  // #0 and #255 each become one byte, while è stays as its two UTF-8 bytes, so the value is eight
  // bytes long.
  EXPECT_EQ(std::get<std::string>(tree.Properties[3].second), "x'y\0\xffz\xc3\xa8"s);
  EXPECT_EQ(std::get<TFormIdent>(tree.Properties[4].second).Name, "bsDialog");
  EXPECT_EQ(std::get<TFormSet>(tree.Properties[5].second).Names.size(), 2u);
  EXPECT_EQ(FormatFormText(tree), text);
  EXPECT_EQ(ReadFormBinary(WriteFormBinary(tree)), tree);
}

TEST(FormText, DamagedDataIsReportedNotTrusted) {
  // In turn: a quote left open, a property with no value, a missing colon after the name, and text
  // after the last end.
  const char* const texts[] = {"object A: TX\n  P = 'open\nend\n", "object A: TX\n  P =\n",
                               "object A TX\nend\n", "object A: TX\nend\nextra"};
  for (const char* text : texts)
    EXPECT_THROW(ParseFormText(text), EReadError) << text;
  std::vector<uint8_t> bytes = WriteFormBinary(ParseFormText("object A: TX\n  P = 'abc'\nend\n"));
  // Tries each proper prefix, from no bytes at all to one byte short, so a cut inside a name, a
  // length or a value must raise the error too.
  for (size_t cut = 0; cut < bytes.size(); ++cut)
    EXPECT_THROW(ReadFormBinary(std::span(bytes).first(cut)), EReadError) << cut;
  // The bindings are empty, so Missing can't be matched to a handler; Nope fails earlier, as a
  // property TForm doesn't publish.
  TForm form(nullptr);
  EXPECT_THROW(ReadComponentTree(ParseFormText("object F: TForm\n  Nope = 1\nend\n"), form, {}),
               EReadError);
  EXPECT_THROW(
      ReadComponentTree(ParseFormText("object F: TForm\n  OnCreate = Missing\nend\n"), form, {}),
      EReadError);
}

TEST(ComponentTree, AComponentNamedInsideItselfIsReportedNotMadeItsOwnParent) {
  // The repeated name sits directly inside itself, then with Q between, then among menu items,
  // whose parent is another item.
  const char* const texts[] = {
      "object F: TForm\n  object P: TPanel\n    object P: TPanel\n    end\n  end\nend\n",
      "object F: TForm\n  object P: TPanel\n    object Q: TPanel\n      object P: TPanel\n"
      "      end\n    end\n  end\nend\n",
      "object F: TForm\n  object M: TMainMenu\n    object I: TMenuItem\n      object I: "
      "TMenuItem\n      end\n    end\n  end\nend\n",
  };
  for (const char* text : texts) {
    // A new form for each text, so components left by a failed read can't affect the next one.
    TForm form(nullptr);
    EXPECT_THROW(ReadComponentTree(ParseFormText(text), form, {}), EReadError) << text;
  }
}

} // namespace

// Declared between the unnamed namespaces to keep external linkage; inside one it would declare a
// different function, local to this source.
void RegisterSampleForm();

namespace {

class TSampleForm : public TForm {
public:
  using TForm::TForm;
};

TEST(FormCompiler, FormTextCompiledAtBuildTimeCreatesItsForm) {
  RegisterSampleForm();
  RegisterComponentClass<TSampleForm>("TSampleForm", "TForm");
  TSampleForm form(nullptr);
  // The form stands on the stack, so the test makes this call itself; what follows depends on the
  // design having been read.
  form.AfterConstruction();
  EXPECT_EQ(form.Caption(), "Sample");
  EXPECT_EQ(form.BorderStyle(), bsDialog);
  auto* ok = dynamic_cast<TButton*>(form.FindComponent("OkButton"));
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->ModalResult(), mrOk);
  // Queued before ShowModal, which doesn't return until the showing has ended.
  PushModalScript([&](TCustomForm&) { ClickControl(*ok); });
  EXPECT_EQ(form.ShowModal(), mrOk);
}

} // namespace
