// TStrings: an ordered list of 8-bit strings, each with an object slot, as
// memo lines, list box and combo box items are. Text joins the strings with
// CR LF after each; SetText splits at CR LF, LF or CR.
#pragma once

#include "platform/classlib/objects/object.h"

#include <string>
#include <utility>
#include <vector>

class TStrings {
public:
  TStrings() = default;
  TStrings(const TStrings&) = delete;
  TStrings& operator=(const TStrings&) = delete;
  virtual ~TStrings() = default;

  virtual int Count() const = 0;
  virtual std::string Strings(int index) const = 0;
  std::string operator[](int index) const { return Strings(index); }
  virtual TObject* Objects(int index) const;
  virtual void SetObjects(int index, TObject* object);

  int Add(const std::string& s) { return AddObject(s, nullptr); }
  virtual int AddObject(const std::string& s, TObject* object);
  virtual void Insert(int index, const std::string& s) = 0;
  virtual void Delete(int index) = 0;
  virtual void Clear() = 0;
  int IndexOf(const std::string& s) const;

  virtual std::string Text() const;
  virtual void SetText(const std::string& text);
};

// A plain list of strings. With OwnsObjects set it deletes the objects of the
// entries it drops (Delete, Clear, destruction).
class TStringList : public TStrings {
public:
  ~TStringList() override;

  int Count() const override { return static_cast<int>(items_.size()); }
  std::string Strings(int index) const override { return items_.at(index).first; }
  TObject* Objects(int index) const override { return items_.at(index).second; }
  void SetObjects(int index, TObject* object) override;
  int AddObject(const std::string& s, TObject* object) override;
  void Insert(int index, const std::string& s) override;
  void InsertObject(int index, const std::string& s, TObject* object);
  void Delete(int index) override;
  void Clear() override;

  bool OwnsObjects() const { return ownsObjects_; }
  void SetOwnsObjects(bool owns) { ownsObjects_ = owns; }

protected:
  // Told of each change, so that a control showing the list can follow it.
  virtual void Inserted(int /*index*/) {}
  virtual void Deleted(int /*index*/) {}
  virtual void Cleared() {}

private:
  std::vector<std::pair<std::string, TObject*>> items_;
  bool ownsObjects_ = false;
};

// The lines of a text: split at CR LF, LF or CR; a final line end adds no line.
std::vector<std::string> SplitLines(const std::string& text);
