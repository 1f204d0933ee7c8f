// The receipt window's save and load commands: the platform's save dialog
// and the program's own file picker, over the receipt file unit.
#include "receipt/receipt_window.h"

#include "platform/classlib/windows/message_box.h"
#include "platform/core/unicode.h"
#include "pocketops/pocketops.h"
#include "receipt/file_picker.h"
#include "receipt/receipt_file.h"

namespace {

// One description and pattern pair, NUL-separated, ended by an empty entry:
// 26 units before the string's own terminator.
constexpr char16_t kSaveFilter[] = u"Text files (*.txt)\0*.txt\0\0";
static_assert(sizeof kSaveFilter / sizeof(char16_t) == 27);

} // namespace

void TForm1::SaveReceiptToFile() {
  // The library's text is only good until its next call: copied at once.
  const std::string chosen = Utf16ToUtf8(myOpenSaveDialog(1, u"", kSaveFilter, u"txt"));
  if (chosen == "CANCEL")
    return;
  SaveReceiptFile(chosen, Memo1->Text());
  NoticeBox(this, "Saved " + chosen, "");
}

void TForm1::LoadReceiptFromFile() {
  std::string path;
  if (!PickFile("receipt.txt loading..", "Text files (*.txt)|*.txt", path))
    return;
  std::string text;
  try {
    text = LoadReceiptFile(path);
  } catch (const EReceiptTooLarge& notice) {
    NoticeBox(this, notice.Message(), "");
    return;
  }
  // Ctrl+Z brings the earlier receipt back; the same text again leaves the
  // memo, its caret, its undo and its change event alone.
  Memo1->ReplaceTextUndoably(text);
}
