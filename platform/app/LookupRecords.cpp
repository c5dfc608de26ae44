#include "app/LookupRecords.h"

#include "app/Queries.h"
#include "data/Field.h"
#include "engine/Params.h"

namespace nrw {

std::map<std::string, Variant> LerRegistroLookup(const std::string &sql, const std::string &value) {
  std::unique_ptr<TnClientDataSet> ds = ExecutarSQL(sql, Variant(value), false, false, 0);
  std::map<std::string, Variant> registro;
  ds->First();
  if (ds->IsEmpty())
    return registro;
  for (int i = 0; i < ds->FieldCount(); ++i)
    registro[ds->Fields(i)->FieldName()] = ds->Fields(i)->Value();
  return registro;
}

namespace {
[[maybe_unused]] const bool leitorInstalado = (SetLookupReader(&LerRegistroLookup), true);
} // namespace

} // namespace nrw
