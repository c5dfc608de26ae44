#include "ProvedorDouble.h"

#include "data/ClientDataSet.h"
#include "providers/ComponentesProvedor.h"

namespace nrw::test {

ProvedorDouble::ProvedorDouble(const Real &real, const std::string &omit, int &made, int &freed)
    : omit_(omit), freed_(freed) {
  ++made;
  for (const std::string &p : real.parametros)
    Params()->Add(p);
  for (const std::string &nome : real.componentes) {
    if (nome == omit_)
      continue;
    std::vector<TFieldDef> campos = real.campos(nome);
    std::erase_if(campos, [&](const TFieldDef &f) { return nome + "." + f.Name == omit_; });
    sets_[nome] = CriarComponente(*this, nome, campos);
  }
}

ProvedorDouble::~ProvedorDouble() { ++freed_; }

std::map<std::string, std::string> ProvedorDouble::Valores() const {
  std::map<std::string, std::string> valores;
  TnpqPowerParam *params = const_cast<ProvedorDouble *>(this)->Params();
  for (int i = 0; i < params->Count(); ++i)
    valores[params->Items(i)->Name()] = params->Items(i)->Value();
  return valores;
}

TnClientDataSet *ProvedorDouble::Componente(const std::string &nome) const {
  auto it = sets_.find(nome);
  return it == sets_.end() ? nullptr : it->second;
}

void ProvedorDouble::Load(const std::string &componente, const std::vector<Row> &rows) {
  TnClientDataSet *ds = Componente(componente);
  if (!ds)
    return;
  ds->EmptyDataSet();
  for (const auto &row : rows) {
    ds->Append();
    for (const auto &[campo, valor] : row)
      if (componente + "." + campo != omit_)
        ds->FieldByName(campo)->SetValue(valor);
    ds->Post();
  }
  ds->First();
}

} // namespace nrw::test
