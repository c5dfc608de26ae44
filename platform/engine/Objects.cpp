/*
 * Gives the report objects their destructors, copies a TBitmap's bytes into an image, and keeps
 * loose properties in a map looked up case-blind.
 */
#include "engine/Objects.h"

#include "engine/Helpers.h"
#include "rtl/StrUtils.h"

namespace nrw {

TnpqObject::TnpqObject(Kind kind, std::string name, int section)
    : kind_(kind), name_(std::move(name)), section_(section) {}
TnpqObject::~TnpqObject() = default;
TnpqLabel::~TnpqLabel() = default;
TnpqShape::~TnpqShape() = default;
TnpqImage::~TnpqImage() = default;
TnpqGrafico::~TnpqGrafico() = default;

void TnpqImage::SetImage(const TBitmap *bitmap) { bytes_ = bitmap ? bitmap->Bytes() : std::string(); }

Variant TnpqObject::Property(const std::string &name) const {
  // A linear SameText scan lets any spelling find the entry, though the map itself is keyed by
  // exact text.
  for (const auto &[key, value] : props_)
    if (SameText(key, name))
      return value;
  return Variant();
}

void TnpqObject::SetProperty(const std::string &name, const Variant &value) {
  for (auto &[key, v] : props_)
    if (SameText(key, name)) {
      v = value;
      return;
    }
  // A new name keeps the caller's spelling; later sets in another case update that same entry.
  props_[name] = value;
}

} // namespace nrw
