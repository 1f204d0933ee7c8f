/*
 * Describes TCalculatorDialog to the form reader and writer as a list of named properties.
 * FieldProp wraps a plain data member in a getter and a setter, while Title goes through its
 * accessors because its member is private. The optional stored test compares a property with its
 * default, so the defaults here and the initial values in the dialog's class must agree.
 */
#include "calculator/calculator_classes.h"

#include "calculator/calculator_dialog.h"
#include "platform/classlib/forms/published.h"

namespace {

// Throws std::bad_cast when the component is not a calculator dialog.
TCalculatorDialog& Dialog(TComponent& c) {
  return dynamic_cast<TCalculatorDialog&>(c);
}

// A published field of the dialog, read and written as the form value type V.
template <class V, class Field>
TPropInfo FieldProp(const std::string& name, TPropKind kind, Field TCalculatorDialog::*field,
                    std::function<bool(TCalculatorDialog&)> stored = {}) {
  TPropInfo p{name, kind, {}, {}, {}, {}, {}, {}};
  p.Get = [field](TComponent& c) { return TFormValue(static_cast<V>(Dialog(c).*field)); };
  // The value must hold exactly V, since std::get does not convert. The cast then bridges to the
  // member's type: Precision, a uint8_t, travels as int64_t.
  p.Set = [field](TComponent& c, const TFormValue& v) {
    Dialog(c).*field = static_cast<Field>(std::get<V>(v));
  };
  // Stays empty for CalculatorLayout and Value, which pass no test.
  if (stored)
    p.Stored = [stored](TComponent& c) { return stored(Dialog(c)); };
  return p;
}

// Must equal the initial title_ in the dialog; otherwise a title matching this text would count as
// default and yet not be what a new dialog starts with.
const char* const kDefaultTitle = "Calculator";

} // namespace

void RegisterCalculatorClasses() {
  TPropInfo layout =
      FieldProp<int64_t>("CalculatorLayout", pkEnum, &TCalculatorDialog::CalculatorLayout);
  // In enum order, because the property's value is the enum's number: 0 is clNormal, 1 is
  // clSimple.
  layout.Names = {"clNormal", "clSimple"};
  RegisterComponentClass<TCalculatorDialog>(
      "TCalculatorDialog", "TCommonDialog",
      {
          layout,
          FieldProp<double>("Value", pkFloat, &TCalculatorDialog::Value),
          StringProp<TCalculatorDialog, const std::string&>(
              "Title", &TCalculatorDialog::Title, &TCalculatorDialog::SetTitle,
              [](TCalculatorDialog& d) { return d.Title() != kDefaultTitle; }),
          FieldProp<int64_t>("Precision", pkInteger, &TCalculatorDialog::Precision,
                             [](TCalculatorDialog& d) { return d.Precision != 15; }),
          FieldProp<bool>("BeepOnError", pkBoolean, &TCalculatorDialog::BeepOnError,
                          [](TCalculatorDialog& d) { return !d.BeepOnError; }),
          FieldProp<int64_t>("HelpContext", pkInteger, &TCalculatorDialog::HelpContext,
                             [](TCalculatorDialog& d) { return d.HelpContext != 0; }),
          EventProp<TCalculatorDialog, TNotifyEvent>("OnChange", &TCalculatorDialog::OnChange),
          EventProp<TCalculatorDialog, TKeyPressEvent>("OnCalcKey", &TCalculatorDialog::OnCalcKey),
          EventProp<TCalculatorDialog, TNotifyEvent>("OnDisplayChange",
                                                     &TCalculatorDialog::OnDisplayChange),
      });
}
