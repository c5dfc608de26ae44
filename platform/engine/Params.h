#pragma once
// The report's parameter set: dialog parameters and report variables, text
// values addressed by name.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "rtl/Object.h"

namespace nrw {

class TnpqParamItem : public TObject {
public:
  explicit TnpqParamItem(std::string name) : Name(std::move(name)) {}
  ~TnpqParamItem() override;
  std::string Name;
  std::string Value;
};

class TnpqPowerParam : public TObject {
public:
  TnpqPowerParam();
  ~TnpqPowerParam() override;
  std::string GetValues(const std::string &name) const; // "" when unset or unknown
  void SetValues(const std::string &name, const std::string &value); // creates when missing

private:
  std::vector<std::unique_ptr<TnpqParamItem>> items_;
  TnpqParamItem *find(const std::string &name) const;
};

} // namespace nrw
