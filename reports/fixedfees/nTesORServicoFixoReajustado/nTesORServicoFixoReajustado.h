#pragma once
// Adjusted services: the fixed monthly services of the definition's query
// (adjusted or started in a period) with their new and previous values and
// the adjustment factor; totals per office or for the period, optionally
// split into new contracts and adjusted contracts.
//
//   nTesORServicoFixoReajustado.cpp         the run over the rows
//   nTesORServicoFixoReajustadoTotais.cpp   the total lines
#include <string>

#include "engine/BaseDll.h"

namespace nrw {

class TnTesORServicoFixoReajustado : public TnrwBaseDll {
public:
  explicit TnTesORServicoFixoReajustado(TnrwReport *_ARep);
  ~TnTesORServicoFixoReajustado() override;

  static std::string Versao() { return "[versao: 1.0.12.0]"; }

  void ImprimirInterno() override;

private:
  void ImprimirTotais(const std::string &descricao);
  void ImprimirTotalContratosNovos();
  void ImprimirTotalContratosReajustados();
  void ImprimirFechamento(const std::string &descricao);
  void ZerarTotais();

  // Unrounded sums, whatever the currency.
  double FTotalNovo = 0, FTotalAnterior = 0, FTotalContratosNovos = 0;
  bool FExibirTotalNovoSeparado = false;
  // The mask of the row printed last, which the totals use.
  std::string FMascara;
};

} // namespace nrw
