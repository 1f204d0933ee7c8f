// A small program for the accessibility tests: a window with a menu, a memo
// loaded from a file, a list, a read-only path box too narrow for its text, a
// combo box and a picture that opens a modal adding dialog; the menu also
// opens a notice box and hides or shows the path box. It is served on the
// accessibility bus once the session bus says assistive technology is on. The
// dialog's keys add two numbers and print "A+B=" and the sum onto the memo;
// each change of the dialog's display is also written to stdout, so a test can
// follow the program while the bus is stopped.
#include "platform/classlib/controls/button.h"
#include "platform/classlib/controls/combo_box.h"
#include "platform/classlib/controls/edit.h"
#include "platform/classlib/controls/image.h"
#include "platform/classlib/controls/label.h"
#include "platform/classlib/controls/list_box.h"
#include "platform/classlib/controls/main_menu.h"
#include "platform/classlib/controls/memo.h"
#include "platform/classlib/controls/speed_button.h"
#include "platform/classlib/windows/application.h"
#include "platform/classlib/windows/form.h"
#include "platform/classlib/windows/message_box.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

class TAddingDialog : public TForm {
public:
  TAddingDialog(TComponent* owner, TMemo& tape) : TForm(owner), tape_(tape) {
    SetCaption("Calculator");
    SetBounds(40, 40, 160, 120);
    SetKeyPreview(true);
    OnKeyPress = [this](TObject*, char& key) { Press(std::string(1, key)); };
    display_ = new TLabel(this);
    display_->SetParent(this);
    display_->SetBounds(4, 4, 150, 16);
    display_->SetAlignment(taRightJustify);
    display_->SetCaption("0");
    memory_ = new TLabel(this);
    memory_->SetParent(this);
    memory_->SetBounds(4, 22, 20, 16);
    int left = 4;
    for (const char* caption : {"7", "5", "+", "=", "C"}) {
      auto* key = new TCustomSpeedButton(this);
      key->SetParent(this);
      key->SetCaption(caption);
      key->SetBounds(left, 44, 26, 24);
      key->OnClick = [this, caption](TObject*) { Press(caption); };
      left += 30;
    }
    auto* ok = new TButton(this);
    ok->SetParent(this);
    ok->SetBounds(4, 80, 60, 24);
    ok->SetModalResult(mrOk);
  }

private:
  void Press(const std::string& key) {
    if (key == "=") {
      const std::string sum = std::to_string(first_ + std::stoi(display_->Caption()));
      tape_.Append(std::to_string(first_) + "+" + display_->Caption() + "=\r\n" + sum + "\r\n");
      Show(sum);
      fresh_ = true;
    } else if (key == "+") {
      first_ = std::stoi(display_->Caption());
      fresh_ = true;
    } else if (key == "C") {
      Show("0");
    } else if (key.size() == 1 && key[0] >= '0' && key[0] <= '9') {
      Show(fresh_ || display_->Caption() == "0" ? key : display_->Caption() + key);
      fresh_ = false;
    }
  }

  void Show(const std::string& text) {
    display_->SetCaption(text);
    std::printf("display %s\n", text.c_str());
    std::fflush(stdout);
  }

  TMemo& tape_;
  TLabel* display_;
  TLabel* memory_;
  int first_ = 0;
  bool fresh_ = true;
};

class THostForm : public TForm {
public:
  explicit THostForm(TComponent* owner) : TForm(owner) {}

  void Build(const std::string& tapeFile) {
    SetCaption("Tape");
    SetBounds(10, 10, 240, 300);
    auto* menu = new TMainMenu(this);
    auto* top = new TMenuItem(this);
    top->SetCaption("menu");
    menu->Items().Add(top);
    auto* show = new TMenuItem(this);
    show->SetCaption("&Show calculator");
    show->OnClick = [this](TObject*) { ShowCalculator(); };
    top->Add(show);
    auto* notice = new TMenuItem(this);
    notice->SetCaption("&Notice");
    notice->OnClick = [this](TObject*) {
      NoticeBox(this, "Tape saved.\r\nAll lines kept.", "Notice");
    };
    top->Add(notice);
    auto* pathItem = new TMenuItem(this);
    pathItem->SetCaption("&Path box");
    pathItem->OnClick = [this](TObject*) { path_->SetVisible(!path_->Visible()); };
    top->Add(pathItem);
    auto* exitItem = new TMenuItem(this);
    exitItem->SetCaption("e&xit");
    exitItem->OnClick = [this](TObject*) { Close(); };
    top->Add(exitItem);
    SetMenu(menu);
    tape_ = new TMemo(this);
    tape_->SetParent(this);
    tape_->SetBounds(0, 0, 236, 150);
    std::ifstream file(tapeFile, std::ios::binary);
    tape_->SetText(std::string(std::istreambuf_iterator<char>(file), {}));
    auto* picture = new TImage(this);
    picture->SetParent(this);
    picture->SetBounds(8, 160, 50, 50);
    picture->OnClick = [this](TObject*) { ShowCalculator(); };
    auto* list = new TListBox(this);
    list->SetParent(this);
    list->SetBounds(70, 160, 100, 60);
    list->Items().Add("first entry");
    list->Items().Add("second entry");
    path_ = new TEdit(this);
    path_->SetName("PathBox");
    path_->SetParent(this);
    path_->SetBounds(70, 226, 100, 22);
    path_->SetReadOnly(true);
    path_->SetText("receipts/2026/december.txt");
    auto* filter = new TComboBox(this);
    filter->SetName("FilterBox");
    filter->SetParent(this);
    filter->SetBounds(8, 250, 160, 21);
    filter->Items().Add("Receipts (*.txt)");
    filter->Items().Add("All files (*)");
    filter->SetItemIndex(0);
  }

private:
  void ShowCalculator() {
    TAddingDialog dialog(this, *tape_);
    std::printf("calculator shown\n");
    std::fflush(stdout);
    dialog.ShowModal();
  }

  TMemo* tape_ = nullptr;
  TEdit* path_ = nullptr;
};

} // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: accessibility_host TAPE_FILE\n");
    return 2;
  }
  Application->Initialize();
  THostForm* form = nullptr;
  Application->CreateForm(form);
  form->Build(argv[1]);
  Application->Run();
  return 0;
}
