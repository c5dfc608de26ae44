#pragma once
// GPS payment slips for the INSS that clients withheld on the office's
// invoices of one competence month. The report gathers one slip row per
// invoice into its origin, then prints them through the sibling module's GPS
// slip report of the chosen model, which reads the rows by reference.
//
//   nTesORGPSTes.cpp        the run: origin, sibling report, page setup, parameters
//   nTesORGPSTesOrigem.cpp  the gathering: the query and one slip row per invoice
#include <memory>
#include <string>
#include <vector>

#include "engine/BaseDll.h"
#include "suite/OrigemGPS.h"

namespace nrw {

class TnClientDataSet;
class TnDMReport;

// The report's own origin: Gerar reads the report's parameters and adds the
// invoices with INSS of the competence month, and keeps a warning for each
// row an office or a client lacks.
class TnOrigemGPSTes : public TnOrigemGPS {
public:
  bool Gerar() override;
  const std::vector<std::string> &Avisos() const { return avisos_; }

private:
  void AvisarCadastros(TnClientDataSet &cds);

  std::vector<std::string> avisos_;
};

class TnTesORGPSTes : public TnrwBaseDll {
public:
  explicit TnTesORGPSTes(TnrwReport *_ARep);
  ~TnTesORGPSTes() override;

  static std::string Versao() { return "[versao: 1.1.21.0]"; }

  void ImprimirInterno() override;

private:
  void Imprimir();
  void Liberar();

  std::unique_ptr<TnOrigemGPSTes> FOrigem;
  std::unique_ptr<TnDMReport> FModulo;
};

} // namespace nrw
