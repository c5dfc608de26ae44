#include "engine/Params.h"

#include "rtl/Exceptions.h"
#include "rtl/StrUtils.h"
#include "rtl/SysUtils.h"

namespace nrw {

TnpqParamItem::TnpqParamItem(std::string name) : name_(std::move(name)) {}
TnpqParamItem::~TnpqParamItem() = default;

int32_t TnpqParamItem::GetAsInteger() const { return StrToIntDef(value_, 0); }
void TnpqParamItem::SetAsInteger(int32_t value) { assign(IntToStr(value)); }
TDateTime TnpqParamItem::GetAsDate() const { return StrToDateDef(value_, 0); }
void TnpqParamItem::SetAsDate(TDateTime value) { assign(value == 0 ? std::string() : DateToStr(value)); }
double TnpqParamItem::GetAsFloat() const { return StrToFloatDef(value_, 0); }
void TnpqParamItem::SetAsFloat(double value) { assign(FloatToStr(value)); }

namespace {
TnLookupReader &lookupReader() {
  static TnLookupReader reader;
  return reader;
}
} // namespace

void SetLookupReader(TnLookupReader reader) { lookupReader() = std::move(reader); }

const std::map<std::string, Variant> &TnpqParamItem::LookupRecord() const {
  if (lookupRead_)
    return lookup_;
  lookup_.clear();
  if (!Trim(value_).empty()) {
    const TnLookupReader &reader = lookupReader();
    if (!reader)
      throw Exception("Parâmetro " + name_ + ": nenhuma leitura de registros instalada");
    try {
      lookup_ = reader(lookupSql_, value_);
    } catch (const ENotConnected &) {
      throw; // the host tells that the run needs a database
    } catch (const std::exception &e) {
      throw Exception("Parâmetro " + name_ + ": " + e.what());
    }
  }
  lookupRead_ = true;
  return lookup_;
}

TnpqPowerParam::TnpqPowerParam() = default;
TnpqPowerParam::~TnpqPowerParam() = default;

size_t TnpqPowerParam::FoldHash::operator()(const std::string &s) const {
  size_t h = 1469598103934665603ULL;
  for (unsigned char c : s)
    h = (h ^ static_cast<size_t>(AsciiUpper(c))) * 1099511628211ULL;
  return h;
}

bool TnpqPowerParam::FoldEq::operator()(const std::string &a, const std::string &b) const { return SameText(a, b); }

TnpqParamItem *TnpqPowerParam::find(const std::string &name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

std::string TnpqPowerParam::GetValues(const std::string &name) const {
  auto *item = find(name);
  return item ? item->Value() : std::string();
}

TnpqParamItem *TnpqPowerParam::Add(const std::string &name) {
  if (auto *item = find(name))
    return item;
  if (name.empty())
    throw Exception("Nome de parâmetro vazio");
  if (static_cast<int>(name.size()) > MaxNameLength)
    throw Exception("Nome de parâmetro com mais de 128 caracteres: " + name.substr(0, 32) + "...");
  items_.push_back(std::make_unique<TnpqParamItem>(name));
  byName_.emplace(name, items_.back().get());
  ++version_;
  return items_.back().get();
}

void TnpqPowerParam::SetValues(const std::string &name, const std::string &value) {
  Add(name)->SetValue(value);
}

TnpqParamItem *TnpqPowerParam::Param(const std::string &name) const {
  auto *item = find(name);
  if (!item && checkParam_)
    throw Exception("Parâmetro " + name + " não encontrado");
  return item;
}

Variant TnpqPowerParam::PegarValorLookup(const std::string &paramName, const std::string &column) const {
  auto *item = find(paramName);
  if (!item)
    return Variant::Null();
  for (const auto &[col, value] : item->LookupRecord())
    if (SameText(col, column))
      return value;
  return Variant::Null();
}

TnpqParamItem *TnpqPowerParam::Items(int i) const {
  if (i < 0 || i >= Count())
    throw ERangeError("Índice de parâmetro fora dos limites: " + std::to_string(i));
  return items_[i].get();
}

} // namespace nrw
