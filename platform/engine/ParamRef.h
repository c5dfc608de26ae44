#pragma once
// A report variable written once per printed line: found by name on its
// first write and again only after the set made or dropped an item, so the
// lines of a long run skip the lookup by name. It writes as
// TnpqPowerParam::SetValues does (the item is made on the first write, in
// the same order as SetValues would make it).
#include <cstdint>
#include <string>

#include "engine/Params.h"

namespace nrw {

class TnParamRef {
public:
  explicit TnParamRef(std::string name) : name_(std::move(name)) {}

  void Set(TnpqPowerParam &params, const std::string &value) {
    if (!item_ || version_ != params.Version() || params_ != &params) {
      item_ = params.Add(name_);
      version_ = params.Version();
      params_ = &params;
    }
    item_->SetValue(value);
  }

private:
  std::string name_;
  TnpqPowerParam *params_ = nullptr;
  TnpqParamItem *item_ = nullptr;
  uint64_t version_ = 0;
};

} // namespace nrw
