#pragma once
// Owner/child tree of named objects: an owner frees the components it owns,
// and finds them by name (case-insensitive).
#include <string>
#include <vector>

#include "rtl/Object.h"

namespace nrw {

class TPersistent : public TObject {
public:
  ~TPersistent() override;
};

class TComponent : public TPersistent {
public:
  explicit TComponent(TComponent *owner = nullptr);
  ~TComponent() override;

  const std::string &Name() const { return name_; }
  void SetName(const std::string &name) { name_ = name; }

  // The owned component of that name (any case), or nullptr.
  TComponent *FindComponent(const std::string &name) const;
  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent *Components(int i) const; // ERangeError outside

  // Takes over ownership of `child` (released from its previous owner).
  void InsertComponent(TComponent *child);
  // Gives up ownership of `child` without freeing it.
  void RemoveComponent(TComponent *child);

private:
  TComponent *owner_ = nullptr;
  std::string name_;
  std::vector<TComponent *> components_;
};

} // namespace nrw
