// TCommonDialog and the file dialog components. The base keeps what every
// dialog component publishes; TOpenDialog and TSaveDialog show FLTK's file
// chooser when executed.
#pragma once

#include "platform/classlib/objects/component.h"
#include "platform/classlib/objects/events.h"

#include <cstdint>
#include <string>

class TCommonDialog : public TComponent {
public:
  explicit TCommonDialog(TComponent* AOwner);

  // Shows the dialog; true when the user accepted it.
  virtual bool Execute() = 0;

  int Width() const { return width_; }
  void SetWidth(int width) { width_ = width; }
  int Height() const { return height_; }
  void SetHeight(int height) { height_ = height; }
  int32_t HelpContext() const { return helpContext_; }
  void SetHelpContext(int32_t context) { helpContext_ = context; }

  TNotifyEvent OnShow;
  TNotifyEvent OnClose;

private:
  int width_ = 0;
  int height_ = 0;
  int32_t helpContext_ = 0;
};

class TOpenDialog : public TCommonDialog {
public:
  explicit TOpenDialog(TComponent* AOwner);

  bool Execute() override;

  // Descriptions and patterns separated by "|": "Text file (*.txt)|*.txt".
  const std::string& Filter() const { return filter_; }
  void SetFilter(const std::string& filter) { filter_ = filter; }
  int FilterIndex() const { return filterIndex_; }
  void SetFilterIndex(int index) { filterIndex_ = index; }
  // Added to a name typed without an extension; a leading dot is allowed.
  const std::string& DefaultExt() const { return defaultExt_; }
  void SetDefaultExt(const std::string& ext) { defaultExt_ = ext; }
  const std::string& FileName() const { return fileName_; }
  void SetFileName(const std::string& name) { fileName_ = name; }
  const std::string& InitialDir() const { return initialDir_; }
  void SetInitialDir(const std::string& dir) { initialDir_ = dir; }
  const std::string& Title() const { return title_; }
  void SetTitle(const std::string& title) { title_ = title; }

protected:
  bool Run(bool save);

private:
  std::string filter_;
  int filterIndex_ = 1;
  std::string defaultExt_;
  std::string fileName_;
  std::string initialDir_;
  std::string title_;
};

class TSaveDialog : public TOpenDialog {
public:
  using TOpenDialog::TOpenDialog;

  bool Execute() override;
};

// FLTK's filter text for a "description|pattern|..." filter: one
// "description\tpattern" line per pair.
std::string FlFilter(const std::string& filter);
