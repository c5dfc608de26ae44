#pragma once
// Services due for adjustment: the fixed monthly services whose fee falls due
// for adjustment in a period, as the adjustment provider selects them, one
// line each, optionally grouped by service with a total per service; each
// office on pages of its own numbered from 1, and a total for the period.
//
//   nTesORServicoFixoReajustar.cpp         the run: provider, office caption, walk
//   nTesORServicoFixoReajustarLinhas.cpp   service heads, lines and totals
#include <memory>
#include <string>

#include "engine/BaseDll.h"

namespace nrw {

class TnClientDataSet;
class TnDMPowerParam;

// 0 none, 1 by service; any other number of pTipoQuebra is kept as it came.
enum TnQuebraRelatorio : int { qeNenhum = 0, qeServico = 1 };

class TnTesORServicoFixoReajustar : public TnrwBaseDll {
public:
  explicit TnTesORServicoFixoReajustar(TnrwReport *_ARep);
  ~TnTesORServicoFixoReajustar() override;

  static std::string Versao() { return "[versao: 1.0.12.0]"; }

  void ImprimirInterno() override;

private:
  // Run
  void Imprimir();
  void Liberar();
  TnClientDataSet *ExecutarProvedor();
  void DefinirEscritorio(int codigoEscrit);

  // Lines and totals
  void ConfigurarTituloColunaServico();
  bool MudouGrupoServico() const;
  void ImprimirCabecalhoServico();
  void ImprimirLinha();
  void ImprimirTotalServico();
  void ImprimirTotalPeriodo(double total);

  TnQuebraRelatorio FTipoQuebra = qeNenhum;
  double FTotalQuebraServico = 0;

  std::unique_ptr<TnDMPowerParam> FProvedor;
  TnClientDataSet *FDados = nullptr; // the provider's
  std::unique_ptr<TnClientDataSet> curEscritorio;
  int FUltimoEscrit = 0, FUltimoServico = 0;
  int ixCodigoEscrit = 0, ixCodigoCliente = 0, ixCodigoServicoEscrit = 0, ixValorServicoFixo = 0, ixDataReajuste = 0;
};

} // namespace nrw
