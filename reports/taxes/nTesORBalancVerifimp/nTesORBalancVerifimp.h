#pragma once
// Tax balance: per client company and establishment, the balance of its tax
// obligations before the period, the obligations of the period (debit), the
// payments of the period (credit), the movement and the closing balance. An
// obligation counts negative and a payment positive, so a negative balance is
// still owed.
//
//   nTesORBalancVerifimp.cpp        the run, its dates and its statement
//   nTesORBalancVerifimpLinhas.cpp  one line per company and establishment
#include <memory>
#include <string>

#include "data/ClientDataSet.h"
#include "engine/BaseDll.h"
#include "rtl/DateTime.h"

namespace nrw {

class TnTesORBalancVerifimp : public TnrwBaseDll {
public:
  explicit TnTesORBalancVerifimp(TnrwReport *_ARep);
  ~TnTesORBalancVerifimp() override;

  static std::string Versao() { return "[versao: 1.0.13.0]"; }

  void ImprimirInterno() override;

private:
  // Run and statement
  void ImprimirTudo();
  void AbrirMovimento();

  // Lines
  void ImprimirLinhas();
  void ImprimirLinha();

  std::unique_ptr<TnClientDataSet> cdsMovimento;
  TDateTime FDataInicial = 0;
  TDateTime FDataFinal = 0;
  int ixCodigoEmpresa = 0, ixCodigoEstab = 0, ixNomeEmpresa = 0, ixNomeEstab = 0, ixAnterior = 0, ixDebito = 0,
      ixCredito = 0;
};

} // namespace nrw
