// Reading and writing components as form data: the published properties of
// a root component (a form) and of everything it owns, with handlers and
// component fields bound by name through the root's bindings.
#pragma once

#include "platform/classlib/forms/form_stream.h"
#include "platform/classlib/forms/published.h"

#include <functional>
#include <map>
#include <string>

// What a form offers its form data by name: its handlers, and the fields that
// receive the components the data creates.
class TFormBindings {
public:
  void AddHandler(const std::string& name, THandler handler);
  template <class T>
  void AddField(const std::string& name, T*& field) {
    fields_[name] = [&field](TComponent* component) { field = dynamic_cast<T*>(component); };
  }
  const THandler* FindHandler(const std::string& name) const;
  void BindField(const std::string& name, TComponent* component) const;

private:
  std::map<std::string, THandler> handlers_;
  std::map<std::string, std::function<void(TComponent*)>> fields_;
};

// The published state of the root and everything it owns; values whose
// stored-test says no are left out.
TFormObject WriteComponentTree(TComponent& root);
std::vector<uint8_t> WriteComponentBinary(TComponent& root);

// Applies form data to the root: its own properties, then the components it
// describes, created with the root as owner (or reused when the root owns one
// of that name already). Throws EReadError.
void ReadComponentTree(const TFormObject& tree, TComponent& root, const TFormBindings& bindings);
// Reads the registered "FORMDATA" resource of that name; false when there is none.
bool ReadComponentRes(const std::string& resourceName, TComponent& root,
                      const TFormBindings& bindings);
