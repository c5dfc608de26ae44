#pragma once
// The result components of a stand-in provider, declared once as lists of
// columns: what the provider's Campos answers (the tests' doubles build the
// same components from it), and the empty data sets the provider owns.
// Left out: filling them, each provider's own work.
#include <string>
#include <utility>
#include <vector>

#include "data/Field.h"

namespace nrw {

class TnClientDataSet;
class TnDataModule;

class TnComponentesProvedor {
public:
  using Componente = std::pair<std::string, std::vector<TFieldDef>>;
  TnComponentesProvedor(std::string provedor, std::vector<Componente> componentes);

  // The components' names, in declaration order.
  const std::vector<std::string> &Nomes() const { return nomes_; }
  // The columns of a component (its name in any case); Exception
  // "<provider> não tem o componente <name>" for a name it lacks.
  const std::vector<TFieldDef> &Campos(const std::string &componente) const;

private:
  std::string provedor_;
  std::vector<Componente> componentes_;
  std::vector<std::string> nomes_;
};

// An empty open data set with `campos`, a component of `modulo` named `nome`.
TnClientDataSet *CriarComponente(TnDataModule &modulo, const std::string &nome, const std::vector<TFieldDef> &campos);

} // namespace nrw
