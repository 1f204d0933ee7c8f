// Published properties: per class, the properties that form data stores,
// each with its name, kind, accessors and stored-test, so one writer and one
// reader serve every class. Classes are registered under their names with a
// factory; a registered class inherits its parent's properties.
#pragma once

#include "platform/classlib/forms/form_tree.h"
#include "platform/classlib/objects/component.h"
#include "platform/classlib/objects/events.h"

#include <functional>
#include <string>
#include <typeindex>
#include <variant>
#include <vector>

enum TPropKind { pkInteger, pkBoolean, pkFloat, pkString, pkEnum, pkSet, pkEvent, pkComponent };

// A handler as form data binds it: one of the class library's event types.
using THandler = std::variant<TNotifyEvent, TKeyPressEvent, TMouseEvent, TKeyEvent>;

struct TPropInfo {
  std::string Name;
  TPropKind Kind;
  std::vector<std::string> Names; // the values of an enumeration, the bits of a set
  // Integer, boolean, float and string values travel as themselves; an
  // enumeration as its ordinal, a set as its bits, a component as its name.
  std::function<TFormValue(TComponent&)> Get;
  std::function<void(TComponent&, const TFormValue&)> Set;
  std::function<void(TComponent&, const THandler&)> SetHandler; // events only
  std::function<void(TComponent&, TComponent*)> SetComponent;   // component references only
  // Whether the current value is written; none means always.
  std::function<bool(TComponent&)> Stored;
};

struct TClassInfo {
  std::string Name;
  std::string ParentName;
  std::function<TComponent*(TComponent* owner)> Create; // none for classes made in code only
  std::vector<TPropInfo> Properties;
};

// Registers (or replaces) a class; `type` is what typeid gives for its objects.
void RegisterClass(std::type_index type, TClassInfo info);
const TClassInfo* FindClass(const std::string& name);
const TClassInfo* ClassOf(const TComponent& component);
// The class's own properties and those of its registered ancestors, ancestors first.
std::vector<const TPropInfo*> AllProperties(const TClassInfo& info);

// Helpers that build property descriptions from a class's accessors.
template <class C, class V>
TPropInfo IntProp(const std::string& name, V (C::*get)() const, void (C::*set)(V),
                  std::function<bool(C&)> stored = {}) {
  TPropInfo p{name, pkInteger, {}, {}, {}, {}, {}, {}};
  p.Get = [get](TComponent& c) { return TFormValue(int64_t((dynamic_cast<C&>(c).*get)())); };
  p.Set = [set](TComponent& c, const TFormValue& v) {
    (dynamic_cast<C&>(c).*set)(static_cast<V>(std::get<int64_t>(v)));
  };
  if (stored)
    p.Stored = [stored](TComponent& c) { return stored(dynamic_cast<C&>(c)); };
  return p;
}

template <class C>
TPropInfo BoolProp(const std::string& name, bool (C::*get)() const, void (C::*set)(bool),
                   std::function<bool(C&)> stored = {}) {
  TPropInfo p{name, pkBoolean, {}, {}, {}, {}, {}, {}};
  p.Get = [get](TComponent& c) { return TFormValue((dynamic_cast<C&>(c).*get)()); };
  p.Set = [set](TComponent& c, const TFormValue& v) {
    (dynamic_cast<C&>(c).*set)(std::get<bool>(v));
  };
  if (stored)
    p.Stored = [stored](TComponent& c) { return stored(dynamic_cast<C&>(c)); };
  return p;
}

template <class C, class S>
TPropInfo StringProp(const std::string& name, S (C::*get)() const,
                     void (C::*set)(const std::string&), std::function<bool(C&)> stored = {}) {
  TPropInfo p{name, pkString, {}, {}, {}, {}, {}, {}};
  p.Get = [get](TComponent& c) { return TFormValue(std::string((dynamic_cast<C&>(c).*get)())); };
  p.Set = [set](TComponent& c, const TFormValue& v) {
    (dynamic_cast<C&>(c).*set)(std::get<std::string>(v));
  };
  if (stored)
    p.Stored = [stored](TComponent& c) { return stored(dynamic_cast<C&>(c)); };
  return p;
}

template <class C, class E>
TPropInfo EnumProp(const std::string& name, std::vector<std::string> names, E (C::*get)() const,
                   void (C::*set)(E), std::function<bool(C&)> stored = {}) {
  TPropInfo p{name, pkEnum, std::move(names), {}, {}, {}, {}, {}};
  p.Get = [get](TComponent& c) { return TFormValue(int64_t((dynamic_cast<C&>(c).*get)())); };
  p.Set = [set](TComponent& c, const TFormValue& v) {
    (dynamic_cast<C&>(c).*set)(static_cast<E>(std::get<int64_t>(v)));
  };
  if (stored)
    p.Stored = [stored](TComponent& c) { return stored(dynamic_cast<C&>(c)); };
  return p;
}

template <class C, class S>
TPropInfo SetProp(const std::string& name, std::vector<std::string> bits, S (C::*get)() const,
                  void (C::*set)(S)) {
  TPropInfo p{name, pkSet, std::move(bits), {}, {}, {}, {}, {}};
  p.Get = [get](TComponent& c) { return TFormValue(int64_t((dynamic_cast<C&>(c).*get)())); };
  p.Set = [set](TComponent& c, const TFormValue& v) {
    (dynamic_cast<C&>(c).*set)(static_cast<S>(std::get<int64_t>(v)));
  };
  return p;
}

template <class C>
TPropInfo FloatProp(const std::string& name, double (C::*get)() const, void (C::*set)(double),
                    std::function<bool(C&)> stored = {}) {
  TPropInfo p{name, pkFloat, {}, {}, {}, {}, {}, {}};
  p.Get = [get](TComponent& c) { return TFormValue((dynamic_cast<C&>(c).*get)()); };
  p.Set = [set](TComponent& c, const TFormValue& v) {
    (dynamic_cast<C&>(c).*set)(std::get<double>(v));
  };
  if (stored)
    p.Stored = [stored](TComponent& c) { return stored(dynamic_cast<C&>(c)); };
  return p;
}

// A reference to another component of the form, written as its name.
template <class C, class T>
TPropInfo ComponentProp(const std::string& name, T* (C::*get)() const, void (C::*set)(T*)) {
  TPropInfo p{name, pkComponent, {}, {}, {}, {}, {}, {}};
  p.Get = [get](TComponent& c) {
    T* target = (dynamic_cast<C&>(c).*get)();
    return TFormValue(TFormIdent{target ? target->Name() : ""});
  };
  p.SetComponent = [set](TComponent& c, TComponent* target) {
    (dynamic_cast<C&>(c).*set)(dynamic_cast<T*>(target));
  };
  p.Stored = [get](TComponent& c) { return (dynamic_cast<C&>(c).*get)() != nullptr; };
  return p;
}

// An event property: `field` is the event member that a bound handler goes into.
template <class C, class Event>
TPropInfo EventProp(const std::string& name, Event C::*field) {
  TPropInfo p{name, pkEvent, {}, {}, {}, {}, {}, {}};
  p.SetHandler = [field](TComponent& c, const THandler& h) {
    dynamic_cast<C&>(c).*field = std::get<Event>(h);
  };
  return p;
}

// Registers a class of the program (a form, a component) under its name, as a
// child of a registered class, with its own published properties.
template <class T>
void RegisterComponentClass(const std::string& name, const std::string& parent,
                            std::vector<TPropInfo> properties = {}) {
  RegisterClass(typeid(T), {name, parent, [](TComponent* owner) { return new T(owner); },
                            std::move(properties)});
}
