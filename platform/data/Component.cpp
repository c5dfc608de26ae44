/*
 * Implements the owner/child links of TComponent: a component built with an owner registers itself
 * there, and an owner's destructor deletes each owned child from the back of its list. A child has
 * at most one owner; InsertComponent detaches it from a previous owner before appending it.
 */
#include "data/Component.h"

#include <algorithm>

#include "rtl/Exceptions.h"
#include "rtl/StrUtils.h"

namespace nrw {

TPersistent::~TPersistent() = default;

TComponent::TComponent(TComponent *owner) {
  if (owner)
    owner->InsertComponent(this);
}

TComponent::~TComponent() {
  // Children remove themselves from components_ as they go.
  while (!components_.empty())
    delete components_.back();
  if (owner_)
    owner_->RemoveComponent(this);
}

TComponent *TComponent::FindComponent(const std::string &name) const {
  if (name.empty())
    return nullptr;
  for (TComponent *c : components_)
    if (SameText(c->name_, name))
      return c;
  return nullptr;
}

TComponent *TComponent::Components(int i) const {
  if (i < 0 || i >= ComponentCount())
    throw ERangeError("List index out of bounds (" + std::to_string(i) + ")");
  return components_[static_cast<size_t>(i)];
}

void TComponent::InsertComponent(TComponent *child) {
  // Re-inserting a child already owned here does nothing, so the list never holds it twice.
  if (!child || child->owner_ == this)
    return;
  if (child->owner_)
    child->owner_->RemoveComponent(child);
  components_.push_back(child);
  child->owner_ = this;
}

void TComponent::RemoveComponent(TComponent *child) {
  auto it = std::find(components_.begin(), components_.end(), child);
  if (it == components_.end())
    return;
  components_.erase(it);
  child->owner_ = nullptr;
}

} // namespace nrw
