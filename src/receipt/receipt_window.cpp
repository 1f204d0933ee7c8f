#include "receipt/receipt_window.h"

#include "platform/classlib/forms/form_data.h"
#include "platform/classlib/forms/published.h"
#include "platform/classlib/windows/application.h"
#include "platform/classlib/windows/message_box.h"
#include "platform/core/system_metrics.h"
#include "receipt/mail_command.h"
#include "receipt/mail_date.h"
#include "receipt/program_sound.h"
#include "receipt/tape_recorder.h"

void RegisterReceiptFormData();
void RegisterReceiptFaces();

TForm1* Form1 = nullptr;

namespace {

const char* const kAboutMakers = "Made by the tallystrip developers";
const char* const kAboutAddress = "https://tallystrip.github.io/";

} // namespace

void RegisterReceiptWindow() {
  RegisterReceiptFormData();
  RegisterReceiptFaces();
  RegisterComponentClass<TForm1>("TForm1", "TForm");
  PendingKeys.clear();
  RegionalDate(); // read once, at start
}

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) {}

const std::string& TForm1::KeptText() const {
  return Memo1->Text();
}

void TForm1::RestoreKeptText(const std::string& text) {
  Memo1->SetText(text);
}

TCustomForm* TForm1::NoticeOwner() {
  return this;
}

void TForm1::DeclareBindings(TFormBindings& b) {
  b.AddField("CalculatorDialog1", CalculatorDialog1);
  b.AddField("Image1", Image1);
  b.AddField("Image2", Image2);
  b.AddField("Image3", Image3);
  b.AddField("Image4", Image4);
  b.AddField("MainMenu1", MainMenu1);
  b.AddField("Memo1", Memo1);
  b.AddField("MenuItem1", MenuItem1);
  b.AddField("MenuItem2", MenuItem2);
  b.AddField("MenuItem3", MenuItem3);
  b.AddField("MenuItem4", MenuItem4);
  b.AddField("MenuItem5", MenuItem5);
  b.AddField("MenuItem6", MenuItem6);
  b.AddField("MenuItem7", MenuItem7);
  b.AddField("MenuItem8", MenuItem8);
  b.AddField("OpenDialog1", OpenDialog1);
  b.AddField("SaveDialog1", SaveDialog1);
  b.AddHandler("FormCreate", Bind(this, &TForm1::FormCreate));
  b.AddHandler("Image1MouseDown", Bind(this, &TForm1::Image1MouseDown));
  b.AddHandler("Image1MouseUp", Bind(this, &TForm1::Image1MouseUp));
  b.AddHandler("Image2MouseDown", Bind(this, &TForm1::Image2MouseDown));
  b.AddHandler("Image2MouseUp", Bind(this, &TForm1::Image2MouseUp));
  b.AddHandler("Image3MouseDown", Bind(this, &TForm1::Image3MouseDown));
  b.AddHandler("Image3MouseUp", Bind(this, &TForm1::Image3MouseUp));
  b.AddHandler("close", Bind(this, &TForm1::close));
  b.AddHandler("Image4MouseUp", Bind(this, &TForm1::Image4MouseUp));
  b.AddHandler("Image1Click", Bind(this, &TForm1::Image1Click));
  b.AddHandler("Image2Click", Bind(this, &TForm1::Image2Click));
  b.AddHandler("Image3Click", Bind(this, &TForm1::Image3Click));
  b.AddHandler("Image4Click", Bind(this, &TForm1::Image4Click));
  b.AddHandler("MenuItem2Click", Bind(this, &TForm1::MenuItem2Click));
  b.AddHandler("MenuItem3Click", Bind(this, &TForm1::MenuItem3Click));
  b.AddHandler("MenuItem4Click", Bind(this, &TForm1::MenuItem4Click));
  b.AddHandler("MenuItem5Click", Bind(this, &TForm1::MenuItem5Click));
  b.AddHandler("MenuItem6Click", Bind(this, &TForm1::MenuItem6Click));
  b.AddHandler("MenuItem7Click", Bind(this, &TForm1::MenuItem7Click));
  b.AddHandler("MenuItem8Click", Bind(this, &TForm1::MenuItem8Click));
  b.AddHandler("CalculatorDialog1CalcKey", Bind(this, &TForm1::CalculatorDialog1CalcKey));
  b.AddHandler("CalculatorDialog1DisplayChange",
               Bind(this, &TForm1::CalculatorDialog1DisplayChange));
}

int TForm1::WorkAreaWidth() const {
  RECT area;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  return area.right - area.left - 2 * GetSystemMetrics(SM_CXBORDER);
}

// A window's border is as thick at its top and bottom as at its sides, so the
// border width (SM_CXBORDER) serves for the height too.
int TForm1::WorkAreaHeight() const {
  RECT area;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  return area.bottom - area.top - GetSystemMetrics(SM_CYMENU) - 2 * GetSystemMetrics(SM_CXBORDER);
}

// Lays the window out for the device's screen: the tape over the full width,
// the button row two pixels below it, the close button flush right. That
// layout is the window's least size; a larger window, which only a desktop
// gives, widens and lengthens the tape, and the buttons follow its bottom.
void TForm1::FormCreate(TObject*) {
  SetWidth(WorkAreaWidth());
  // The application gives the main window this height too, but only after
  // this, when the tape's anchors would take it for a resize.
  SetClientHeight(WorkAreaHeight());
  Memo1->SetWidth(Width());
  Memo1->SetHeight(WorkAreaHeight() - Image1->Height() - 6);
  Memo1->SetAnchors(akLeft | akTop | akRight | akBottom);
  Image1->SetLeft(Memo1->Left());
  Image1->SetBorderSpacing({0, 2, 0, 0, 0});
  Image1->SetAnchorSide(akTop, Memo1, asrBottom);
  Image4->SetBorderSpacing({0, 2, 0, 0, 0});
  Image4->SetAnchorSide(akTop, Memo1, asrBottom);
  Image4->SetAnchorSide(akRight, Memo1, asrRight);
  Image4->SetAnchors(akTop | akRight);
  Image2->SetBorderSpacing({4, 2, 0, 0, 0});
  Image2->SetAnchorSide(akTop, Memo1, asrBottom);
  Image2->SetAnchorSide(akLeft, Image1, asrRight);
  Image2->SetAnchors(akTop | akLeft);
  Image3->SetBorderSpacing({4, 2, 0, 0, 0});
  Image3->SetAnchorSide(akTop, Memo1, asrBottom);
  Image3->SetAnchorSide(akLeft, Image2, asrRight);
  Image3->SetAnchors(akTop | akLeft);
  for (TImage* image : {Image1, Image2, Image3, Image4})
    image->SetVisible(true);
  SetConstraints({Width(), Height(), 0, 0});
  // Every change of the tape, whatever made it (an entry, the user's typing,
  // a clear, a load), goes to the journal.
  Memo1->AddChangeListener([](TObject*) { ReceiptChanged(); });
}

void TForm1::ShowFace(TImage& image, const std::string& face) {
  image.Picture().LoadFromResourceName(face, "BMP");
  Application->ProcessMessages();
}

void TForm1::Image1MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  ShowFace(*Image1, "calc_d");
}

void TForm1::Image1MouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  ShowFace(*Image1, "calc");
}

void TForm1::Image2MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  ShowFace(*Image2, "save_d");
}

void TForm1::Image2MouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  ShowFace(*Image2, "save");
}

void TForm1::Image3MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  ShowFace(*Image3, "email_d");
}

void TForm1::Image3MouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  ShowFace(*Image3, "email");
}

void TForm1::close(TObject*, TMouseButton, TShiftState, int, int) {
  ShowFace(*Image4, "close_d");
}

void TForm1::Image4MouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  ShowFace(*Image4, "close");
}

void TForm1::Image1Click(TObject* Sender) {
  MenuItem6Click(Sender);
}

void TForm1::Image2Click(TObject* Sender) {
  MenuItem4Click(Sender);
}

void TForm1::Image3Click(TObject* Sender) {
  MenuItem5Click(Sender);
}

void TForm1::Image4Click(TObject*) {
  EndProgram();
}

void TForm1::MenuItem2Click(TObject*) {
  EndProgram();
}

void TForm1::MenuItem3Click(TObject*) {
  ResetReceipt();
}

void TForm1::MenuItem4Click(TObject*) {
  SaveReceiptToFile();
}

void TForm1::MenuItem5Click(TObject*) {
  SendReceiptByEmail();
}

void TForm1::MenuItem6Click(TObject*) {
  ShowCalculator();
}

void TForm1::MenuItem7Click(TObject*) {
  ShowAbout();
}

void TForm1::MenuItem8Click(TObject*) {
  LoadReceiptFromFile();
}

void TForm1::EndProgram() {
  Application->Terminate();
}

void TForm1::ResetReceipt() {
  // Ctrl+Z brings the receipt back until it changes again.
  Memo1->ReplaceTextUndoably("");
  PlayProgramSound(kChimeSound);
}

// Saving and loading are in receipt_file_commands.cpp.

void TForm1::SendReceiptByEmail() {
  SendReceiptByMail(this, Memo1->Text());
}

void TForm1::ShowCalculator() {
  PlayProgramSound(kChimeSound);
  CalculatorDialog1->Execute();
}

void TForm1::ShowAbout() {
  NoticeBox(this, Caption() + "\r\n" + kAboutMakers + "\r\n" + kAboutAddress, "About");
}

void TForm1::CalculatorDialog1CalcKey(TObject*, char& Key) {
  PlayProgramSound(kClickSound);
  RecordCalcKey(Key);
  // The tape's own changes reach the journal through the memo.
  ReceiptChanged();
}

void TForm1::CalculatorDialog1DisplayChange(TObject*) {
  PlayProgramSound(kPinflipSound);
  WriteTapeEntry(CalculatorDialog1->DisplayedValue(), Memo1->Lines());
}
