// The class library's classes as form data knows them: names, factories and
// published properties with their stored-tests.
#include "platform/classlib/button.h"
#include "platform/classlib/combo_box.h"
#include "platform/classlib/common_dialog.h"
#include "platform/classlib/edit.h"
#include "platform/classlib/form.h"
#include "platform/classlib/image.h"
#include "platform/classlib/label.h"
#include "platform/classlib/list_box.h"
#include "platform/classlib/main_menu.h"
#include "platform/classlib/memo.h"
#include "platform/classlib/panel.h"
#include "platform/classlib/published.h"
#include "platform/classlib/speed_button.h"

#include <typeindex>

namespace {

// Makes the creation function kept in a class's registration. T must be a class that can be
// constructed directly from its owner alone, or the instantiation does not compile; bases that
// fail this test pass {} below, which leaves their function empty.
template <class T>
std::function<TComponent*(TComponent*)> Factory() {
  // Each lambda creates a different T, but std::function converts the result to TComponent*, so
  // one function type covers every registered class. The owner goes straight to T's constructor
  // and is not looked at here.
  return [](TComponent* owner) { return new T(owner); };
}

// These lists hold names without values, so a name's position is all that ties it to its enum
// value. Keep each list in the order of its enum: here taRightJustify sits at 1 and taCenter at 2,
// not in the order one might expect.
const std::vector<std::string> alignments{"taLeftJustify", "taRightJustify", "taCenter"};
// Order matters here too: bvLowered is at 1 and bvRaised at 2, and swapping them would exchange
// the two looks in form data without any compile error.
const std::vector<std::string> bevels{"bvNone", "bvLowered", "bvRaised"};
// Only TForm's BorderStyle uses this list. A new style has to be added here and in TBorderStyle at
// the same position.
const std::vector<std::string> borderStyles{"bsNone",   "bsSingle",     "bsSizeable",
                                            "bsDialog", "bsToolWindow", "bsSizeToolWin"};
// Unlike its neighbours, this list serves a set property, so several names can hold at once, such
// as biSystemMenu together with biMinimize, or none at all.
const std::vector<std::string> borderIcons{"biSystemMenu", "biMinimize", "biMaximize", "biHelp"};
// Inserting a name in the middle moves those after it: one placed before poScreenCenter would
// shift that name from position 2 to 3. poDesigned is also the value that TForm's stored-test for
// Position compares with.
const std::vector<std::string> positions{"poDesigned", "poDefault", "poScreenCenter",
                                         "poMainFormCenter", "poOwnerFormCenter"};
// The automatic styles follow the plain ones at positions 4 to 6, so a plain style added before
// them would shift all three.
const std::vector<std::string> scrollStyles{"ssNone",    "ssHorizontal",     "ssVertical",
                                            "ssBoth",    "ssAutoHorizontal", "ssAutoVertical",
                                            "ssAutoBoth"};

} // namespace

// Each call passes the C++ type, the name used in form data, the base class's name, the factory
// and the class's own properties. A base is registered before the classes that name it; keep to
// that order when adding one. The lists above are built during static initialisation, so this must
// not be called from a static initialiser in another source file, which may run before they exist.
void RegisterClassLibraryClasses() {
  // The root of the hierarchy, hence the empty base name. The closing lambda is a stored-test: it
  // is false for a Tag of 0 and true for any other value, such as 5.
  RegisterClass(typeid(TComponent),
                {"TComponent",
                 "",
                 Factory<TComponent>(),
                 {IntProp<TComponent, int32_t>("Tag", &TComponent::Tag, &TComponent::SetTag,
                                               [](TComponent& c) { return c.Tag() != 0; })}});
  // TControl's constructor is protected, so there is no factory. The four bounds carry no
  // stored-test; each setter passes the other three current values to SetBounds, so one can be set
  // on its own. Visible's test is reversed: it is true for a hidden control, because being visible
  // is the state that needs no record.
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
  // Adds no properties and cannot be created directly, but TForm and TPanel name it as their base,
  // so it must be present to link them to TControl.
  RegisterClass(typeid(TWinControl), {"TWinControl", "TControl", {}, {}});
  // The accessors belong to TCustomForm, which has no entry of its own here, so its properties are
  // listed under TForm. BorderStyle, BorderIcons, PixelsPerInch and Menu have no stored-test,
  // while Position has one that is false for poDesigned. Menu refers to another component, a
  // TMainMenu, rather than holding a plain value.
  RegisterClass(
      typeid(TForm),
      {"TForm",
       "TWinControl",
       Factory<TForm>(),
       {
           EnumProp<TCustomForm, TBorderStyle>("BorderStyle", borderStyles,
                                               &TCustomForm::BorderStyle,
                                               &TCustomForm::SetBorderStyle),
           SetProp<TCustomForm, TBorderIcons>("BorderIcons", borderIcons, &TCustomForm::BorderIcons,
                                              &TCustomForm::SetBorderIcons),
           EnumProp<TCustomForm, TPosition>(
               "Position", positions, &TCustomForm::Position, &TCustomForm::SetPosition,
               [](TCustomForm& f) { return f.Position() != poDesigned; }),
           BoolProp<TCustomForm>("KeyPreview", &TCustomForm::KeyPreview,
                                 &TCustomForm::SetKeyPreview,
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
       }});
  // BevelOuter has no stored-test, so no bevel is singled out here as the default.
  RegisterClass(typeid(TPanel),
                {"TPanel",
                 "TWinControl",
                 Factory<TPanel>(),
                 {EnumProp<TPanel, TBevelCut>("BevelOuter", bevels, &TPanel::BevelOuter,
                                              &TPanel::SetBevelOuter)}});
  // Both tests are true when the flag is on, so off is the default for WordWrap and AutoSize.
  // TMemo publishes a WordWrap as well, with the opposite default.
  RegisterClass(typeid(TLabel),
                {"TLabel",
                 "TControl",
                 Factory<TLabel>(),
                 {EnumProp<TLabel, TAlignment>("Alignment", alignments, &TLabel::Alignment,
                                               &TLabel::SetAlignment),
                  BoolProp<TLabel>("WordWrap", &TLabel::WordWrap, &TLabel::SetWordWrap,
                                   [](TLabel& l) { return l.WordWrap(); }),
                  BoolProp<TLabel>("AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize,
                                   [](TLabel& l) { return l.AutoSize(); })}});
  // The C++ class and the published name differ: form data says TSpeedButton, while the object
  // created is a TCustomSpeedButton. Lookups by typeid therefore need the C++ class, and lookups
  // by name the published one.
  RegisterClass(typeid(TCustomSpeedButton), {"TSpeedButton",
                                             "TControl",
                                             Factory<TCustomSpeedButton>(),
                                             {EventProp("OnClick", &TCustomSpeedButton::OnClick)}});
  // TabOrder's accessors are TControl's, yet it is listed here and again for TMemo and TEdit
  // instead of under TControl, so classes such as TLabel do not publish it. A ModalResult of 0
  // means the button has none, and its test is then false.
  RegisterClass(
      typeid(TButton),
      {"TButton",
       "TControl",
       Factory<TButton>(),
       {
           IntProp<TButton, int>("ModalResult", &TButton::ModalResult, &TButton::SetModalResult,
                                 [](TButton& b) { return b.ModalResult() != 0; }),
           BoolProp<TButton>("Cancel", &TButton::Cancel, &TButton::SetCancel,
                             [](TButton& b) { return b.Cancel(); }),
           BoolProp<TButton>("Default", &TButton::Default, &TButton::SetDefault,
                             [](TButton& b) { return b.Default(); }),
           BoolProp<TButton>("AutoSize", &TButton::AutoSize, &TButton::SetAutoSize,
                             [](TButton& b) { return b.AutoSize(); }),
           IntProp<TControl, int>("TabOrder", &TControl::TabOrder, &TControl::SetTabOrder),
           EventProp("OnClick", &TButton::OnClick),
       }});
  // WordWrap and WantReturns are on by default, so their tests are negated and true only once the
  // flag is off; ReadOnly works the other way round. The second template argument of StringProp
  // matches the getter's return type, here a reference to the memo's text.
  RegisterClass(
      typeid(TMemo),
      {"TMemo",
       "TControl",
       Factory<TMemo>(),
       {
           StringProp<TMemo, const std::string&>("Text", &TMemo::Text, &TMemo::SetText,
                                                 [](TMemo& m) { return !m.Text().empty(); }),
           BoolProp<TMemo>("ReadOnly", &TMemo::ReadOnly, &TMemo::SetReadOnly,
                           [](TMemo& m) { return m.ReadOnly(); }),
           BoolProp<TMemo>("WordWrap", &TMemo::WordWrap, &TMemo::SetWordWrap,
                           [](TMemo& m) { return !m.WordWrap(); }),
           BoolProp<TMemo>("WantReturns", &TMemo::WantReturns, &TMemo::SetWantReturns,
                           [](TMemo& m) { return !m.WantReturns(); }),
           EnumProp<TMemo, TScrollStyle>("ScrollBars", scrollStyles, &TMemo::ScrollBars,
                                         &TMemo::SetScrollBars,
                                         [](TMemo& m) { return m.ScrollBars() != ssNone; }),
           IntProp<TControl, int>("TabOrder", &TControl::TabOrder, &TControl::SetTabOrder),
           EventProp("OnChange", &TMemo::OnChange),
       }});
  // Text is returned by value here, hence std::string where TMemo has const std::string&. The two
  // have to agree with the getter, or the member pointer does not fit.
  RegisterClass(
      typeid(TEdit),
      {"TEdit",
       "TControl",
       Factory<TEdit>(),
       {
           StringProp<TEdit, std::string>("Text", &TEdit::Text, &TEdit::SetText,
                                          [](TEdit& e) { return !e.Text().empty(); }),
           BoolProp<TEdit>("ReadOnly", &TEdit::ReadOnly, &TEdit::SetReadOnly,
                           [](TEdit& e) { return e.ReadOnly(); }),
           IntProp<TControl, int>("TabOrder", &TControl::TabOrder, &TControl::SetTabOrder),
           EventProp("OnChange", &TEdit::OnChange),
       }});
  // Picture is published as its source string, not as image data, and an empty source fails the
  // stored-test. The three layout flags are off by default. Events are given as the address of the
  // public event field, with no getter or setter.
  RegisterClass(
      typeid(TImage),
      {"TImage",
       "TControl",
       Factory<TImage>(),
       {
           StringProp<TImage, std::string>("Picture", &TImage::PictureSource,
                                           &TImage::SetPictureSource,
                                           [](TImage& i) { return !i.PictureSource().empty(); }),
           BoolProp<TImage>("Stretch", &TImage::Stretch, &TImage::SetStretch,
                            [](TImage& i) { return i.Stretch(); }),
           BoolProp<TImage>("Proportional", &TImage::Proportional, &TImage::SetProportional,
                            [](TImage& i) { return i.Proportional(); }),
           BoolProp<TImage>("Center", &TImage::Center, &TImage::SetCenter,
                            [](TImage& i) { return i.Center(); }),
           EventProp("OnClick", &TImage::OnClick),
           EventProp("OnMouseDown", &TImage::OnMouseDown),
           EventProp("OnMouseUp", &TImage::OnMouseUp),
       }});
  // A menu is not a control, so its base is TComponent and it has none of TControl's bounds or
  // caption. A form refers to it through its Menu property.
  RegisterClass(typeid(TMainMenu), {"TMainMenu", "TComponent", Factory<TMainMenu>(), {}});
  // Caption is listed here because a menu item does not descend from TControl; unlike TControl's
  // Caption it has no stored-test. Enabled is on by default, so its test is true only for a
  // disabled item.
  RegisterClass(typeid(TMenuItem),
                {"TMenuItem",
                 "TComponent",
                 Factory<TMenuItem>(),
                 {
                     StringProp<TMenuItem, const std::string&>("Caption", &TMenuItem::Caption,
                                                               &TMenuItem::SetCaption),
                     BoolProp<TMenuItem>("Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled,
                                         [](TMenuItem& m) { return !m.Enabled(); }),
                     EventProp("OnClick", &TMenuItem::OnClick),
                 }});
  // Only events are published: the items and the selection have no entry, so they are not among
  // the properties form data can name for this class.
  RegisterClass(typeid(TListBox), {"TListBox",
                                   "TControl",
                                   Factory<TListBox>(),
                                   {
                                       EventProp("OnClick", &TListBox::OnClick),
                                       EventProp("OnDblClick", &TListBox::OnDblClick),
                                       EventProp("OnKeyUp", &TListBox::OnKeyUp),
                                   }});
  // As with the list box, there is no entry for the items, only for the change event.
  RegisterClass(typeid(TComboBox), {"TComboBox",
                                    "TControl",
                                    Factory<TComboBox>(),
                                    {EventProp("OnChange", &TComboBox::OnChange)}});
  // Execute is pure virtual, so this base has no factory. A dialog is not a TControl and needs its
  // own Width and Height; 0 is their default, whereas TControl's bounds carry no test.
  RegisterClass(
      typeid(TCommonDialog),
      {"TCommonDialog",
       "TComponent",
       {},
       {
           IntProp<TCommonDialog, int>("Width", &TCommonDialog::Width, &TCommonDialog::SetWidth,
                                       [](TCommonDialog& d) { return d.Width() != 0; }),
           IntProp<TCommonDialog, int>("Height", &TCommonDialog::Height, &TCommonDialog::SetHeight,
                                       [](TCommonDialog& d) { return d.Height() != 0; }),
           IntProp<TCommonDialog, int32_t>("HelpContext", &TCommonDialog::HelpContext,
                                           &TCommonDialog::SetHelpContext,
                                           [](TCommonDialog& d) { return d.HelpContext() != 0; }),
           EventProp("OnShow", &TCommonDialog::OnShow),
           EventProp("OnClose", &TCommonDialog::OnClose),
       }});
  // FilterIndex counts as default at 1, not 0, so its test is true for 2 and also for 0. The
  // strings are all tested for being non-empty.
  RegisterClass(typeid(TOpenDialog),
                {"TOpenDialog",
                 "TCommonDialog",
                 Factory<TOpenDialog>(),
                 {
                     StringProp<TOpenDialog, const std::string&>(
                         "DefaultExt", &TOpenDialog::DefaultExt, &TOpenDialog::SetDefaultExt,
                         [](TOpenDialog& d) { return !d.DefaultExt().empty(); }),
                     StringProp<TOpenDialog, const std::string&>(
                         "FileName", &TOpenDialog::FileName, &TOpenDialog::SetFileName,
                         [](TOpenDialog& d) { return !d.FileName().empty(); }),
                     StringProp<TOpenDialog, const std::string&>(
                         "Filter", &TOpenDialog::Filter, &TOpenDialog::SetFilter,
                         [](TOpenDialog& d) { return !d.Filter().empty(); }),
                     IntProp<TOpenDialog, int>("FilterIndex", &TOpenDialog::FilterIndex,
                                               &TOpenDialog::SetFilterIndex,
                                               [](TOpenDialog& d) { return d.FilterIndex() != 1; }),
                     StringProp<TOpenDialog, const std::string&>(
                         "InitialDir", &TOpenDialog::InitialDir, &TOpenDialog::SetInitialDir,
                         [](TOpenDialog& d) { return !d.InitialDir().empty(); }),
                     StringProp<TOpenDialog, const std::string&>(
                         "Title", &TOpenDialog::Title, &TOpenDialog::SetTitle,
                         [](TOpenDialog& d) { return !d.Title().empty(); }),
                 }});
  // Names TOpenDialog as its base, not TCommonDialog, because the file name, filter and title
  // properties are listed only there. Its own list is empty, yet it needs a factory of its own to
  // create the right class.
  RegisterClass(typeid(TSaveDialog), {"TSaveDialog", "TOpenDialog", Factory<TSaveDialog>(), {}});
}
