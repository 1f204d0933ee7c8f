/*
 * Turns live components into a TFormObject tree and applies such a tree back to them, both driven
 * by the property tables that published.h describes. Writing first groups the components the root
 * owns by the object they sit in, then recurses from the root. Reading walks the tree from the
 * root down, finding or creating each component, placing it in its container and setting its
 * properties. References between components wait until the whole tree has been read, since a name
 * may belong to an object that comes later.
 */
#include "platform/classlib/forms/form_data.h"

#include "platform/classlib/objects/component.h"
#include "platform/classlib/objects/resources.h"

#include <algorithm>
#include <map>

void TFormBindings::AddHandler(const std::string& name, THandler handler) {
  handlers_.insert_or_assign(name, std::move(handler));
}

// The pointer leads into the map's own entry, so it stays good while that entry exists; null means
// no handler of that name was added.
const THandler* TFormBindings::FindHandler(const std::string& name) const {
  auto it = handlers_.find(name);
  return it == handlers_.end() ? nullptr : &it->second;
}

void TFormBindings::BindField(const std::string& name, TComponent* component) const {
  // A component without a matching field is passed over, so form data may describe components that
  // the form keeps no pointer to.
  if (auto it = fields_.find(name); it != fields_.end())
    it->second(component);
}

namespace {

const TClassInfo& ClassInfoOf(const TComponent& component) {
  // The lookup goes by the object's exact runtime type: an unregistered subclass of a registered
  // class throws here and does not fall back to its base.
  const TClassInfo* info = ClassOf(component);
  if (!info)
    throw EReadError("Class of " + component.Name() + " is not registered");
  return *info;
}

// The object a component is written inside: its parent component (a
// control's parent, a menu entry's parent entry or menu) when the root owns
// that, else the root.
TComponent* Container(TComponent& component, TComponent& root) {
  if (TComponent* parent = component.ParentComponent(); parent && parent->Owner() == &root)
    return parent;
  return &root;
}

TFormObject WriteObject(TComponent& component,
                        const std::multimap<TComponent*, TComponent*>& contents) {
  const TClassInfo& info = ClassInfoOf(component);
  TFormObject object{info.Name, component.Name(), {}, {}};
  for (const TPropInfo* p : AllProperties(info)) {
    // An event has no Get to call. What gets written is the handler name that the component
    // remembers, and an event without one is left out.
    if (p->Kind == pkEvent) {
      const std::string handler = component.HandlerName(p->Name);
      if (!handler.empty())
        object.Properties.emplace_back(p->Name, TFormIdent{handler});
      continue;
    }
    if (p->Stored && !p->Stored(component))
      continue;
    TFormValue value = p->Get(component);
    // Get yields the ordinal, which becomes the name at that index; an ordinal beyond the list
    // makes at() throw std::out_of_range.
    if (p->Kind == pkEnum)
      value = TFormIdent{p->Names.at(std::get<int64_t>(value))};
    if (p->Kind == pkSet) {
      TFormSet set;
      // Bit n stands for the n-th name: with three names, the value 5 (binary 101) writes the
      // first and the third. Bits past the last name are not written.
      for (size_t bit = 0; bit < p->Names.size(); ++bit)
        if (std::get<int64_t>(value) & (int64_t{1} << bit))
          set.Names.push_back(p->Names[bit]);
      value = set;
    }
    object.Properties.emplace_back(p->Name, value);
  }
  // Entries with equal keys keep their insertion order, so children come out in the order in which
  // the root lists its components.
  auto [first, last] = contents.equal_range(&component);
  for (auto it = first; it != last; ++it)
    object.Children.push_back(WriteObject(*it->second, contents));
  return object;
}

// Holds the state of a single read: the references still to be resolved and the chain of enclosing
// components.
class TTreeReader {
public:
  TTreeReader(TComponent& root, const TFormBindings& bindings) : root_(root), bindings_(bindings) {}

  void Read(const TFormObject& tree) {
    Apply(tree, root_);
    for (const TFormObject& child : tree.Children)
      ReadChild(child, root_);
    // By now every component in the tree exists, so a reference may point forwards as well as
    // back. An empty name clears the reference; an unknown one throws, with the other properties
    // already applied.
    for (const auto& [component, property, name] : fixups_) {
      TComponent* target = name.empty() ? nullptr : root_.FindComponent(name);
      if (!name.empty() && !target)
        throw EReadError("Invalid property value: no component " + name);
      property->SetComponent(*component, target);
    }
  }

private:
  void ReadChild(const TFormObject& object, TComponent& container) {
    const TClassInfo* info = FindClass(object.ClassName);
    if (!info || !info->Create)
      throw EReadError("Class " + object.ClassName + " not found");
    TComponent* component = root_.FindComponent(object.Name);
    if (!component) {
      // The root owns even deeply nested components, which is what lets FindComponent on the root
      // find them by name. Nesting is expressed only through the parent component set below.
      component = info->Create(&root_);
      component->SetName(object.Name);
    }
    // A component reused inside itself would become its own parent: a loop
    // that every walk up the parents would follow for ever.
    if (std::find(reading_.begin(), reading_.end(), component) != reading_.end())
      throw EReadError("Error reading form data: " + object.Name + " lies inside itself");
    bindings_.BindField(object.Name, component);
    // The parent is set before Apply, so property setters run on a component that is already in
    // its container.
    component->SetParentComponent(&container);
    Apply(object, *component);
    reading_.push_back(component);
    for (const TFormObject& child : object.Children)
      ReadChild(child, *component);
    reading_.pop_back();
  }

  void Apply(const TFormObject& object, TComponent& component) {
    // Properties come from the component's actual class, not from the class name in the data.
    const TClassInfo& info = ClassInfoOf(component);
    const std::vector<const TPropInfo*> properties = AllProperties(info);
    for (const auto& [name, value] : object.Properties) {
      auto it = std::find_if(properties.begin(), properties.end(),
                             [&wanted = name](const TPropInfo* p) { return p->Name == wanted; });
      if (it == properties.end())
        throw EReadError("Error reading " + object.Name + "." + name + ": Property does not exist");
      // A value of the wrong kind, or a handler of another event type, surfaces as
      // bad_variant_access, and an unknown enumeration or set name as out_of_range. Both become an
      // EReadError that names the object and property.
      try {
        Set(**it, component, value);
      } catch (const std::bad_variant_access&) {
        throw EReadError("Error reading " + object.Name + "." + name + ": Invalid property value");
      } catch (const std::out_of_range&) {
        throw EReadError("Error reading " + object.Name + "." + name + ": Invalid property value");
      }
    }
  }

  // The inverse of the name lookup in WriteObject: the third name gives 2, used as an
  // enumeration's value or as a set's bit number.
  static int64_t Ordinal(const TPropInfo& p, const std::string& name) {
    auto it = std::find(p.Names.begin(), p.Names.end(), name);
    if (it == p.Names.end())
      throw std::out_of_range(name);
    return it - p.Names.begin();
  }

  void Set(const TPropInfo& p, TComponent& component, const TFormValue& value) {
    switch (p.Kind) {
    case pkEvent: {
      const std::string& name = std::get<TFormIdent>(value).Name;
      const THandler* handler = bindings_.FindHandler(name);
      if (!handler)
        throw EReadError("Error reading " + component.Name() + "." + p.Name + ": no handler " +
                         name);
      p.SetHandler(component, *handler);
      // Remembering the name is what lets WriteObject write the event out again.
      component.SetHandlerName(p.Name, name);
      return;
    }
    case pkComponent:
      // The property pointer leads into the class registry, not into Apply's local list, so it
      // outlives that call.
      fixups_.push_back({&component, &p, std::get<TFormIdent>(value).Name});
      return;
    case pkEnum:
      p.Set(component, Ordinal(p, std::get<TFormIdent>(value).Name));
      return;
    case pkSet: {
      int64_t bits = 0;
      // Names at positions 0 and 3 give 1 | 8 = 9; a repeated name changes nothing and an empty
      // set gives 0.
      for (const std::string& name : std::get<TFormSet>(value).Names)
        bits |= int64_t{1} << Ordinal(p, name);
      p.Set(component, bits);
      return;
    }
    case pkFloat:
      // A whole number in the data arrives as an integer, so 2 is accepted for a float property
      // and stored as 2.0.
      if (auto* i = std::get_if<int64_t>(&value))
        p.Set(component, static_cast<double>(*i));
      else
        p.Set(component, std::get<double>(value));
      return;
    default:
      p.Set(component, value);
    }
  }

  struct Fixup {
    TComponent* component;
    const TPropInfo* property;
    std::string name;
  };

  TComponent& root_;
  const TFormBindings& bindings_;
  std::vector<Fixup> fixups_;
  std::vector<TComponent*> reading_; // the components whose objects enclose the one being read
};

} // namespace

TFormObject WriteComponentTree(TComponent& root) {
  std::multimap<TComponent*, TComponent*> contents;
  for (int i = 0; i < root.ComponentCount(); ++i) {
    TComponent* component = root.Components(i);
    // Grouping once up front lets WriteObject find each object's children by key instead of
    // scanning all components at every level.
    contents.emplace(Container(*component, root), component);
  }
  return WriteObject(root, contents);
}

std::vector<uint8_t> WriteComponentBinary(TComponent& root) {
  return WriteFormBinary(WriteComponentTree(root));
}

void ReadComponentTree(const TFormObject& tree, TComponent& root, const TFormBindings& bindings) {
  // A root without a name takes the one in the data; a root that has one must match it.
  if (!root.Name().empty() && root.Name() != tree.Name)
    throw EReadError("Form data of " + tree.Name + " read into " + root.Name());
  root.SetName(tree.Name);
  TTreeReader(root, bindings).Read(tree);
}

bool ReadComponentRes(const std::string& resourceName, TComponent& root,
                      const TFormBindings& bindings) {
  const auto bytes = FindResource(resourceName, "FORMDATA");
  if (!bytes)
    return false;
  // The bytes are parsed completely before the root is touched, so malformed data throws with the
  // root unchanged.
  ReadComponentTree(ReadFormBinary(*bytes), root, bindings);
  return true;
}
