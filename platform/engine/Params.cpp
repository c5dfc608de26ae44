/*
 * Stores report parameters as owned items in insertion order, indexed by an open-addressed table
 * whose hash ignores ASCII case and fronted by a small cache keyed by the caller's string address.
 * Add makes an item once per name, bumps version_ so holders such as TnParamRef look up again, and
 * links each item to the set's change counter. Values are kept as text; the typed getters parse
 * with zero defaults. A parameter's lookup record is read through one process-wide reader and
 * cached on the item.
 */
#include "engine/Params.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "engine/Modules.h"
#include "rtl/Exceptions.h"
#include "rtl/StrUtils.h"
#include "rtl/SysUtils.h"

namespace nrw {

TnpqParamItem::TnpqParamItem(std::string name) : name_(std::move(name)) {}
TnpqParamItem::~TnpqParamItem() = default;

// A value that does not parse, or an empty one, reads as 0.
int32_t TnpqParamItem::GetAsInteger() const { return StrToIntDef(value_, 0); }
void TnpqParamItem::SetAsInteger(int32_t value) { assign(IntToStr(value)); }
TDateTime TnpqParamItem::GetAsDate() const { return StrToDateDef(value_, 0); }
// A zero date is stored as empty text, which reads back as 0.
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
  // Once read, the cache is answered even when empty.
  if (lookupRead_)
    return lookup_;
  lookup_.clear();
  // A blank value means no record, so no reader is needed.
  if (!Trim(value_).empty()) {
    const TnLookupReader &reader = lookupReader();
    if (!reader)
      throw Exception("Parâmetro " + name_ + ": nenhuma leitura de registros instalada");
    // Connection errors pass unchanged; a bind error becomes an EnParam for this parameter; any
    // other is rewrapped with its name.
    try {
      lookup_ = reader(lookupSql_, value_);
    } catch (const ENotConnected &) {
      throw; // the host tells that the run needs a database
    } catch (const EBindError &) {
      // A code its query's key cannot take: the user's to mend, not the database's.
      throw EnParam(name_, "o código '" + value_ + "' não é um número");
    } catch (const std::exception &e) {
      throw Exception("Parâmetro " + name_ + ": " + e.what());
    }
  }
  // A throw above leaves this unset, so the next call reads again.
  lookupRead_ = true;
  return lookup_;
}

TnpqPowerParam::TnpqPowerParam() = default;
TnpqPowerParam::~TnpqPowerParam() = default;

namespace {

// A hash equal for names that differ only in the case of ASCII letters: bit
// 0x20 of every byte is dropped (other bytes may then collide, which the
// comparison settles), eight bytes at a time.
uint64_t FoldedHash(std::string_view name) {
  constexpr uint64_t kFold = ~0x2020202020202020ULL;
  constexpr uint64_t kMul = 0x9E3779B97F4A7C15ULL;
  // The length is mixed in first, since a zero-padded tail alone cannot tell short names from ones
  // ending in zero bytes.
  uint64_t h = name.size() * kMul;
  const char *p = name.data();
  size_t n = name.size();
  for (; n >= 8; p += 8, n -= 8) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    h = (h ^ (w & kFold)) * kMul;
    h ^= h >> 29;
  }
  if (n > 0) {
    // The last bytes as one word: the word ending with the name when it is
    // that long (its first bytes already hashed drop out), else byte by byte.
    uint64_t w = 0;
    if (name.size() >= 8) {
      std::memcpy(&w, p + n - 8, 8);
      // E.g. a 10-byte name has n = 2: bytes 2..9 are loaded and a 48-bit shift keeps the two not
      // yet hashed.
      w >>= 8 * (8 - n);
    } else
      for (size_t i = 0; i < n; ++i)
        w |= static_cast<uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i);
    h = (h ^ (w & kFold)) * kMul;
    h ^= h >> 29;
  }
  // Slots are picked by the low bits, so the high half is folded into them.
  return h ^ (h >> 32);
}

bool SameName(const std::string &a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  // Exact bytes are tried first; only a mismatch compares letters case-blind.
  if (std::memcmp(a.data(), b.data(), b.size()) == 0)
    return true;
  for (size_t i = 0; i < b.size(); ++i)
    if (AsciiUpper(static_cast<unsigned char>(a[i])) != AsciiUpper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

} // namespace

TnpqParamItem *TnpqPowerParam::find(std::string_view name) const {
  // Literals lie a few bytes apart: the address is mixed before it picks a hint.
  Hint &hint = hints_[(reinterpret_cast<uintptr_t>(name.data()) * 0x9E3779B97F4A7C15ULL) >> (64 - kHintBits)];
  // Both the pointer and the bytes must match, so a reused buffer holding another name falls back
  // to the full lookup.
  if (hint.name == name.data() && hint.item && hint.item->Name().size() == name.size() &&
      std::memcmp(hint.item->Name().data(), name.data(), name.size()) == 0)
    return hint.item;
  TnpqParamItem *item = lookUp(name);
  // Misses are not cached, so a name added later is found.
  if (item)
    hint = {name.data(), item};
  return item;
}

TnpqParamItem *TnpqPowerParam::lookUp(std::string_view name) const {
  // Before the first Add the table has no slots.
  if (slots_.empty())
    return nullptr;
  const uint64_t h = FoldedHash(name);
  const size_t mask = slots_.size() - 1;
  // Linear probing ends at an empty slot, which exists because Add keeps the table at most half
  // full.
  for (size_t i = static_cast<size_t>(h) & mask;; i = (i + 1) & mask) {
    const Slot &s = slots_[i];
    if (!s.item)
      return nullptr;
    // The stored hash screens out most slots before the name comparison.
    if (s.hash == h && SameName(s.item->Name(), name))
      return s.item;
  }
}

void TnpqPowerParam::index(TnpqParamItem *item, uint64_t hash) {
  const size_t mask = slots_.size() - 1;
  size_t i = static_cast<size_t>(hash) & mask;
  // No duplicate check: Add indexes only names find missed.
  while (slots_[i].item)
    i = (i + 1) & mask;
  slots_[i] = {hash, item};
}

std::string TnpqPowerParam::GetValues(std::string_view name) const {
  auto *item = find(name);
  return item ? item->Value() : std::string();
}

TnpqParamItem *TnpqPowerParam::Add(std::string_view name) {
  if (auto *item = find(name))
    return item;
  // Empty and over-long names are refused only when new, after find missed.
  if (name.empty())
    throw Exception("Nome de parâmetro vazio");
  if (static_cast<int>(name.size()) > MaxNameLength)
    throw Exception("Nome de parâmetro com mais de 128 caracteres: " + std::string(name.substr(0, 32)) + "...");
  items_.push_back(std::make_unique<TnpqParamItem>(std::string(name)));
  // Each new item keeps a pointer to the set's counter and is stamped with its next value.
  items_.back()->changes_ = &changes_;
  items_.back()->stamp_ = ++changes_;
  // Past half full the table is rebuilt at a power of two of at least 64 and four times the items:
  // the first Add makes 64 slots, the 33rd grows them to 256 and rehashes every item.
  if (2 * items_.size() > slots_.size()) {
    slots_.assign(std::bit_ceil(std::max<size_t>(64, 4 * items_.size())), Slot{});
    for (const auto &item : items_)
      index(item.get(), FoldedHash(item->Name()));
  } else
    index(items_.back().get(), FoldedHash(name));
  // version_ changes only when an item is added, not when a value changes.
  ++version_;
  return items_.back().get();
}

// A missing parameter is created before its value is set.
void TnpqPowerParam::SetValues(std::string_view name, const std::string &value) { Add(name)->SetValue(value); }

TnpqParamItem *TnpqPowerParam::Param(std::string_view name) const {
  auto *item = find(name);
  // With checkParam_ off an unknown name answers nullptr.
  if (!item && checkParam_)
    throw Exception("Parâmetro " + std::string(name) + " não encontrado");
  return item;
}

Variant TnpqPowerParam::PegarValorLookup(std::string_view paramName, const std::string &column) const {
  auto *item = find(paramName);
  // An unknown parameter, or a record without that column, gives Null; columns match case-blind.
  if (!item)
    return Variant::Null();
  for (const auto &[col, value] : item->LookupRecord())
    if (SameText(col, column))
      return value;
  return Variant::Null();
}

TnpqParamItem *TnpqPowerParam::Items(int i) const {
  // i counts items in insertion order.
  if (i < 0 || i >= Count())
    throw ERangeError("Índice de parâmetro fora dos limites: " + std::to_string(i));
  return items_[i].get();
}

} // namespace nrw
