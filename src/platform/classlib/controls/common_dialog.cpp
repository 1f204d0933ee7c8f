/*
 * Runs FLTK's native file chooser for the open and save components and stores the user's choice
 * back in them. Both Execute methods go through Run, which hands the stored properties to the
 * chooser, shows it between OnShow and OnClose, and updates the file name and filter index only
 * when a file was accepted. Publishing registers the properties, each with a test that is true
 * when the value differs from its default.
 */
#include "platform/classlib/controls/common_dialog.h"

#include "platform/classlib/forms/class_publishing.h"
#include "platform/classlib/forms/published.h"

#include <FL/Fl_Native_File_Chooser.H>

TCommonDialog::TCommonDialog(TComponent* AOwner) : TComponent(AOwner) {}

TOpenDialog::TOpenDialog(TComponent* AOwner) : TCommonDialog(AOwner) {}

bool TOpenDialog::Execute() {
  return Run(false);
}

bool TSaveDialog::Execute() {
  return Run(true);
}

bool TOpenDialog::Run(bool save) {
  Fl_Native_File_Chooser chooser(save ? Fl_Native_File_Chooser::BROWSE_SAVE_FILE
                                      : Fl_Native_File_Chooser::BROWSE_FILE);
  chooser.title(title_.c_str());
  const std::string filter = FlFilter(filter_);
  chooser.filter(filter.c_str());
  // FilterIndex counts from 1 and the chooser from 0, so 2 becomes 1; zero or a negative index
  // selects the first filter.
  chooser.filter_value(filterIndex_ > 0 ? filterIndex_ - 1 : 0);
  chooser.directory(initialDir_.c_str());
  chooser.preset_file(fileName_.c_str());
  if (save)
    chooser.options(Fl_Native_File_Chooser::SAVEAS_CONFIRM);
  Fire(OnShow, this);
  // The result is 0 for a chosen file, 1 for cancel and -1 for an error. OnClose fires in each
  // case, before the choice is stored, so its handler still reads the old FileName.
  const int result = chooser.show();
  Fire(OnClose, this);
  if (result != 0 || !chooser.filename())
    return false;
  fileName_ = chooser.filename();
  // A dot counts as an extension only in the last part of the path. With DefaultExt "txt" or
  // ".txt", "/a.b/notes" has its dot at 2 before the slash at 4 and becomes "/a.b/notes.txt",
  // while "/a/notes.md" stays as it is.
  const size_t slash = fileName_.rfind('/');
  const size_t dot = fileName_.rfind('.');
  if (save && !defaultExt_.empty() &&
      (dot == std::string::npos || (slash != std::string::npos && dot < slash)))
    fileName_ += (defaultExt_[0] == '.' ? "" : ".") + defaultExt_;
  // Back to counting from 1, so the next Execute starts on the filter used last.
  filterIndex_ = chooser.filter_value() + 1;
  return true;
}

// Parts are taken in turn as description and pattern: "Text|*.txt|All|*" becomes
// "Text\t*.txt\nAll\t*". A description without a pattern still gets its tab.
std::string FlFilter(const std::string& filter) {
  std::string out;
  // Without this the loop would run once on an empty part and return a lone tab.
  if (filter.empty())
    return out;
  size_t start = 0;
  bool description = true;
  while (start <= filter.size()) {
    size_t bar = filter.find('|', start);
    if (bar == std::string::npos)
      bar = filter.size();
    const std::string part = filter.substr(start, bar - start);
    if (description)
      out += (out.empty() ? "" : "\n") + part + "\t";
    else
      out += part;
    description = !description;
    // After the last part bar equals the size, so start passes it and the loop ends.
    start = bar + 1;
  }
  return out;
}

void PublishCommonDialogs() {
  // TCommonDialog is abstract, as Execute is pure virtual, so it is registered by its type and not
  // as a component that can be made.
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
  RegisterComponentClass<TOpenDialog>(
      "TOpenDialog", "TCommonDialog",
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
      });
  RegisterComponentClass<TSaveDialog>("TSaveDialog", "TOpenDialog");
}
