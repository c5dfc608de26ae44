#pragma once
// Tax statements: the client companies' tax obligations with every payment of
// each and a running balance, grouped by tax (nTesORExtratoImpImpostos) or by
// company (nTesORExtratoImpCliente). One source builds both libraries; the
// symbol NRW_EXTRATO_IMP_CLIENTE picks the class a library registers. The
// obligations are the rows of the definition's own query, one group's rows
// together; the report queries only the payments.
//
//   nTesORExtratoImpImpostos.cpp        the run, the payments query, the classes
//   nTesORExtratoImpImpostosLinhas.cpp  group heads, lines and group totals
#include <memory>
#include <string>

#include "data/ClientDataSet.h"
#include "engine/BaseDll.h"

namespace nrw {

// A code column and its name column; each prints in the variable of its own
// name with a "p" before it ("CodigoImposto" in "pCodigoImposto").
struct TnParExtrato {
  const char *codigo, *nome;
};

// What tells the two statements apart: the pair that heads a group (its code
// is the group key), the pair on the lines and the group total's variable.
struct TnAgrupamentoExtrato {
  TnParExtrato cabecalho, linha;
  const char *saldo;
};

class TnTesORExtratoImp : public TnrwBaseDll {
public:
  ~TnTesORExtratoImp() override;

  void ImprimirInterno() override;

protected:
  TnTesORExtratoImp(TnrwReport *_ARep, const TnAgrupamentoExtrato &agrupamento);

private:
  // Run and payments
  void ImprimirTudo();
  void AbrirPagamentos(int chave);

  // Lines
  void ImprimirCabecalho();
  void ImprimirImposto();
  void ImprimirPagamentos();
  void ImprimirTotal();
  // "0000" of the integer in a column of the obligation row.
  std::string Codigo(int ix) const;
  std::string Texto(int ix) const;

  const TnAgrupamentoExtrato &FAgrupamento;
  TnClientDataSet *FImpostos = nullptr;
  std::unique_ptr<TnClientDataSet> cdsPagamentos;
  double FSaldo = 0;

  int ixChaveControleImposto = 0, ixDataVctoImposto = 0, ixValorImposto = 0, ixObservImpostoControle = 0;
  int ixCodigoCabecalho = 0, ixNomeCabecalho = 0, ixCodigoLinha = 0, ixNomeLinha = 0;
  int ixDataPgtoImposto = 0, ixValorPgtoImposto = 0, ixObservImpostoBaixa = 0;
};

// Grouped by tax: the tax heads the group, the company stands on the lines.
class TnTesORExtratoImpImpostos final : public TnTesORExtratoImp {
public:
  explicit TnTesORExtratoImpImpostos(TnrwReport *_ARep);
  static std::string Versao() { return "[versao: 1.0.9.0]"; }
};

// Grouped by company: the company heads the group, the tax stands on the lines.
class TnTesORExtratoImpCliente final : public TnTesORExtratoImp {
public:
  explicit TnTesORExtratoImpCliente(TnrwReport *_ARep);
  static std::string Versao() { return "[versao: 1.0.9.0]"; }
};

} // namespace nrw
