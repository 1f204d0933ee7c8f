// TForm1: the receipt window, the program's main window. The tape (Memo1)
// over a row of four picture buttons (calculator, save, e-mail, close) and a
// menu with the program's commands; its calculator's key and display events
// write the tape. Built from its registered form data. It tells safekeeping
// of every change to the tape and the pending keys.
#pragma once

#include "calculator/calculator_dialog.h"
#include "platform/classlib/controls/common_dialog.h"
#include "platform/classlib/controls/image.h"
#include "platform/classlib/controls/main_menu.h"
#include "platform/classlib/controls/memo.h"
#include "platform/classlib/windows/form.h"
#include "receipt/receipt_safekeeping.h"

#include <string>

class TForm1 : public TForm, public TKeptReceipt {
public:
  explicit TForm1(TComponent* AOwner);

  const std::string& KeptText() const override;
  void RestoreKeptText(const std::string& text) override;
  TCustomForm* NoticeOwner() override;

  void DeclareBindings(TFormBindings& bindings) override;

  void FormCreate(TObject* Sender);
  void Image1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Image1MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Image2MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Image2MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Image3MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Image3MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  // Image4's mouse-down handler.
  void close(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Image4MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Image1Click(TObject* Sender);
  void Image2Click(TObject* Sender);
  void Image3Click(TObject* Sender);
  void Image4Click(TObject* Sender);
  void MenuItem2Click(TObject* Sender);
  void MenuItem3Click(TObject* Sender);
  void MenuItem4Click(TObject* Sender);
  void MenuItem5Click(TObject* Sender);
  void MenuItem6Click(TObject* Sender);
  void MenuItem7Click(TObject* Sender);
  void MenuItem8Click(TObject* Sender);
  void CalculatorDialog1CalcKey(TObject* Sender, char& Key);
  void CalculatorDialog1DisplayChange(TObject* Sender);

  // The window's commands. The form data names the handlers above, which
  // forward here: the menu entries and the pictures that do the same.
  void EndProgram();
  void ResetReceipt();
  void SaveReceiptToFile();
  void LoadReceiptFromFile();
  void SendReceiptByEmail();
  void ShowCalculator();
  void ShowAbout();

  TCalculatorDialog* CalculatorDialog1 = nullptr;
  TImage* Image1 = nullptr;
  TImage* Image2 = nullptr;
  TImage* Image3 = nullptr;
  TImage* Image4 = nullptr;
  TMainMenu* MainMenu1 = nullptr;
  TMemo* Memo1 = nullptr;
  TMenuItem* MenuItem1 = nullptr;
  TMenuItem* MenuItem2 = nullptr;
  TMenuItem* MenuItem3 = nullptr;
  TMenuItem* MenuItem4 = nullptr;
  TMenuItem* MenuItem5 = nullptr;
  TMenuItem* MenuItem6 = nullptr;
  TMenuItem* MenuItem7 = nullptr;
  TMenuItem* MenuItem8 = nullptr;
  TOpenDialog* OpenDialog1 = nullptr;
  TSaveDialog* SaveDialog1 = nullptr;

private:
  int WorkAreaWidth() const;
  int WorkAreaHeight() const;
  // Shows a face at once: the pressed one while a command runs, then the released one.
  void ShowFace(TImage& image, const std::string& face);
};

extern TForm1* Form1;

// Registers the receipt window's form data and its eight button faces, in
// that order, and its class with form data. Once, at program start.
void RegisterReceiptWindow();
