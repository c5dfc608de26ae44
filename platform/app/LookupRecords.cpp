#include "app/LookupRecords.h"

#include "app/Queries.h"
#include "engine/Params.h"

namespace nrw {

std::map<std::string, Variant> LerRegistroLookup(const std::string &sql, const std::string &value) {
  // Read as fetched: a lookup wants one record, not a data set.
  std::map<std::string, Variant> registro;
  bool lido = false;
  LerSQL(sql, Variant(value), [&](const TnQueryRow &row) {
    if (lido)
      return;
    lido = true;
    for (int i = 0; i < row.Count(); ++i)
      registro[row.Column(i).Name] = row.Value(i);
  });
  return registro;
}

namespace {
[[maybe_unused]] const bool leitorInstalado = (SetLookupReader(&LerRegistroLookup), true);
} // namespace

} // namespace nrw
