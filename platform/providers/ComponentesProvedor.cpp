/*
 * Holds a provider's named result components as column lists and builds an empty open data set
 * from one of them. Campos finds a component's columns by name in any case, and CriarComponente
 * takes such a list, creates the data set and hands it to a module under a name.
 */
#include "providers/ComponentesProvedor.h"

#include <memory>

#include "data/ClientDataSet.h"
#include "engine/Modules.h"
#include "rtl/Exceptions.h"
#include "rtl/StrUtils.h"

namespace nrw {

TnComponentesProvedor::TnComponentesProvedor(std::string provedor, std::vector<Componente> componentes)
    : provedor_(std::move(provedor)), componentes_(std::move(componentes)) {
  // Names are gathered once here, so Nomes returns the list without building it.
  for (const Componente &c : componentes_)
    nomes_.push_back(c.first);
}

const std::vector<TFieldDef> &TnComponentesProvedor::Campos(const std::string &componente) const {
  // The first name that matches wins when two differ only in case; the returned reference stays
  // valid as long as this object.
  for (const Componente &c : componentes_)
    if (SameText(c.first, componente))
      return c.second;
  throw Exception(provedor_ + " não tem o componente " + componente);
}

TnClientDataSet *CriarComponente(TnDataModule &modulo, const std::string &nome, const std::vector<TFieldDef> &campos) {
  auto ds = std::make_unique<TnClientDataSet>();
  for (const TFieldDef &f : campos)
    ds->FieldDefs().Add(f.Name, f.DataType, f.Size, f.Required);
  ds->CreateDataSet();
  // The module receives the owning pointer; the pointer returned is whatever Own gives back.
  return modulo.Own(nome, std::move(ds));
}

} // namespace nrw
