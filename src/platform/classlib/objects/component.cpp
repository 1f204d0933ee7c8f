/*
 * Keeps the ownership tree: an owner holds plain pointers to its components and deletes them, and
 * each component points back at its owner. InsertComponent and RemoveComponent change both ends
 * together, so a component can be deleted directly or through its owner.
 */
#include "platform/classlib/objects/component.h"

#include <algorithm>
#include <cctype>

TComponent::TComponent(TComponent* AOwner) {
  if (AOwner)
    AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  DestroyComponents();
  if (owner_)
    owner_->RemoveComponent(this);
}

void TComponent::DestroyComponents() {
  // The newest component goes first, so a component never outlives one made after it.
  while (!components_.empty()) {
    // Read afresh on each pass, since a component's destructor may remove others from the list.
    TComponent* last = components_.back();
    components_.pop_back();
    // Already off the list, so its destructor need not call RemoveComponent.
    last->owner_ = nullptr;
    delete last;
  }
}

TComponent* TComponent::FindComponent(const std::string& name) const {
  auto sameName = [&name](const TComponent* c) {
    return std::equal(
        c->name_.begin(), c->name_.end(), name.begin(), name.end(),
        [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); });
  };
  // Unnamed components would otherwise match an empty name.
  if (name.empty())
    return nullptr;
  auto it = std::find_if(components_.begin(), components_.end(), sameName);
  return it == components_.end() ? nullptr : *it;
}

void TComponent::InsertComponent(TComponent* component) {
  components_.push_back(component);
  component->owner_ = this;
}

void TComponent::RemoveComponent(TComponent* component) {
  std::erase(components_, component);
  component->owner_ = nullptr;
}

std::string TComponent::HandlerName(const std::string& event) const {
  for (const auto& [e, handler] : handlerNames_)
    if (e == event)
      return handler;
  return "";
}

void TComponent::SetHandlerName(const std::string& event, const std::string& handler) {
  // Leaves one entry at most per event; an empty handler only unbinds.
  std::erase_if(handlerNames_, [&event](const auto& entry) { return entry.first == event; });
  if (!handler.empty())
    handlerNames_.emplace_back(event, handler);
}
