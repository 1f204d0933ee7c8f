// TComponent: a named, tagged object that owns the components created with it
// as owner and destroys them when it is destroyed itself.
#pragma once

#include "platform/classlib/objects/object.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class TComponent : public TObject {
public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;

  TComponent* Owner() const { return owner_; }
  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* Components(int index) const { return components_.at(index); }
  // Destroys every owned component, newest first. An owner whose components
  // call back into it while they go calls this from its own destructor.
  void DestroyComponents();
  // The owned component with this name (ASCII case-insensitive), or none.
  TComponent* FindComponent(const std::string& name) const;

  const std::string& Name() const { return name_; }
  void SetName(const std::string& name) { name_ = name; }
  int32_t Tag() const { return tag_; }
  void SetTag(int32_t tag) { tag_ = tag; }

  // The name of the handler bound to an event by form data, so that writing
  // the component out gives the same binding; empty when none was bound by name.
  std::string HandlerName(const std::string& event) const;
  void SetHandlerName(const std::string& event, const std::string& handler);

  // The component this one is written inside in form data (a control's
  // parent, a menu entry's parent entry or menu), or none: then it is written
  // inside its owner.
  virtual TComponent* ParentComponent() const { return nullptr; }
  // Puts a component read from form data inside the one it was written in;
  // a container of a kind it cannot go into leaves it where it is.
  virtual void SetParentComponent(TComponent* container) { (void)container; }

private:
  void InsertComponent(TComponent* component);
  void RemoveComponent(TComponent* component);

  TComponent* owner_ = nullptr;
  std::vector<TComponent*> components_;
  std::string name_;
  int32_t tag_ = 0;
  std::vector<std::pair<std::string, std::string>> handlerNames_;
};
