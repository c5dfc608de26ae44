#include "engine/Params.h"

#include "rtl/StrUtils.h"

namespace nrw {

TnpqParamItem::~TnpqParamItem() = default;
TnpqPowerParam::TnpqPowerParam() = default;
TnpqPowerParam::~TnpqPowerParam() = default;

TnpqParamItem *TnpqPowerParam::find(const std::string &name) const {
  for (auto &item : items_)
    if (SameText(item->Name, name))
      return item.get();
  return nullptr;
}

std::string TnpqPowerParam::GetValues(const std::string &name) const {
  auto *item = find(name);
  return item ? item->Value : std::string();
}

void TnpqPowerParam::SetValues(const std::string &name, const std::string &value) {
  auto *item = find(name);
  if (!item) {
    items_.push_back(std::make_unique<TnpqParamItem>(name));
    item = items_.back().get();
  }
  item->Value = value;
}

} // namespace nrw
