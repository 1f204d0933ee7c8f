#include "platform/classlib/forms/published.h"

#include "platform/classlib/forms/class_publishing.h"

#include <algorithm>
#include <map>
#include <typeinfo>

namespace {

struct TRegistry {
  std::map<std::string, TClassInfo> byName;
  std::map<std::type_index, std::string> byType;
};

TRegistry& Storage() {
  static TRegistry registry;
  return registry;
}

// The root of every registered class: its Name is the object's name in form
// data, its Tag a published property.
void PublishComponent() {
  RegisterComponentClass<TComponent>(
      "TComponent", "",
      {IntProp<TComponent, int32_t>("Tag", &TComponent::Tag, &TComponent::SetTag,
                                    [](TComponent& c) { return c.Tag() != 0; })});
}

// The class library's own classes are registered on first use.
TRegistry& Registry() {
  static const bool standard = [] {
    PublishComponent();
    PublishControls();
    PublishForm();
    PublishPanel();
    PublishLabel();
    PublishSpeedButton();
    PublishButton();
    PublishMemo();
    PublishEdit();
    PublishImage();
    PublishMainMenu();
    PublishListBox();
    PublishComboBox();
    PublishCommonDialogs();
    return true;
  }();
  (void)standard;
  return Storage();
}

} // namespace

void RegisterClass(std::type_index type, TClassInfo info) {
  TRegistry& registry = Storage();
  registry.byType.insert_or_assign(type, info.Name);
  registry.byName.insert_or_assign(info.Name, std::move(info));
}

const TClassInfo* FindClass(const std::string& name) {
  auto it = Registry().byName.find(name);
  return it == Registry().byName.end() ? nullptr : &it->second;
}

const TClassInfo* ClassOf(const TComponent& component) {
  auto it = Registry().byType.find(typeid(component));
  return it == Registry().byType.end() ? nullptr : FindClass(it->second);
}

std::vector<const TPropInfo*> AllProperties(const TClassInfo& info) {
  std::vector<const TPropInfo*> properties;
  if (const TClassInfo* parent = info.ParentName.empty() ? nullptr : FindClass(info.ParentName))
    properties = AllProperties(*parent);
  // A class's own property of an ancestor's name takes the ancestor's place.
  for (const TPropInfo& p : info.Properties) {
    auto same = [&p](const TPropInfo* q) { return q->Name == p.Name; };
    if (auto it = std::find_if(properties.begin(), properties.end(), same); it != properties.end())
      *it = &p;
    else
      properties.push_back(&p);
  }
  return properties;
}
