#pragma once
// What the tests' provider doubles share: a provider that holds the real
// one's parameters and result components (less a component, or a column
// "component.column", it is told to omit), counts its making and freeing,
// records the parameters of each run and fills its components with a test's
// rows (columns a row does not name are null; an omitted column is skipped).
#include <map>
#include <string>
#include <vector>

#include "data/Field.h"
#include "engine/Modules.h"
#include "rtl/Variant.h"

namespace nrw::test {

class ProvedorDouble : public TnDMPowerParam {
public:
  using Row = std::map<std::string, Variant>;
  // The real provider's side, as its static tables give it.
  struct Real {
    const std::vector<std::string> &parametros;
    const std::vector<std::string> &componentes;
    const std::vector<TFieldDef> &(*campos)(const std::string &componente);
  };

  ProvedorDouble(const Real &real, const std::string &omit, int &made, int &freed);
  ~ProvedorDouble() override;

protected:
  // Every parameter by name, as the provider holds them now.
  std::map<std::string, std::string> Valores() const;
  // Replaces a component's rows and goes to the first; nothing for an omitted component.
  void Load(const std::string &componente, const std::vector<Row> &rows);
  // nullptr for an omitted component.
  TnClientDataSet *Componente(const std::string &nome) const;

private:
  std::string omit_;
  int &freed_;
  std::map<std::string, TnClientDataSet *> sets_;
};

} // namespace nrw::test
