#pragma once
// Twelve-month client follow-up: per client, the receivables issued (or the
// receipts) of each month of a period of up to twelve months, the client's
// total and share of the period, then the month totals and the grand total;
// one listing for all chosen offices or one per office.
//
//   nTesORAcompanhamentoClientes.cpp         the run, its queries and the listings
//   nTesORAcompanhamentoClientesLinhas.cpp   client lines and total lines
//   nTesORAcompanhamentoClientesDialogo.cpp  the parameter dialog
#include <array>
#include <memory>
#include <string>

#include "data/ClientDataSet.h"
#include "engine/BaseDll.h"
#include "rtl/DateTime.h"

namespace nrw {

class TnTesORAcompanhamentoClientes : public TnrwBaseDll {
public:
  explicit TnTesORAcompanhamentoClientes(TnrwReport *_ARep);
  ~TnTesORAcompanhamentoClientes() override;

  static std::string Versao() { return "[versao: 1.0.0.0]"; }

  void ImprimirInterno() override;
  void DoParamExit(TObject *Sender, TnpqParamItem *_AParam) override;

  enum TnQuebras { tqNenhum = 0, tqEscritorio = 1 };

  // The matrix has twelve month cells.
  static constexpr int kMaxMeses = 12;

private:
  using TDataSetPtr = std::unique_ptr<TnClientDataSet>;
  using TCelulas = std::array<double, kMaxMeses + 1>; // month columns 1 to 12; 0 unused

  // Run and listings
  void ImprimirTudo();
  void Liberar();
  void CarregarPeriodo();
  void CriarMatriz();
  std::string CondicaoEscritorio(const std::string &coluna) const;
  std::string CondicoesFaturamento(const std::string &prefixo) const;
  Variant Valores(int codigoEscrit) const;
  void MontarMatrizContaReceber(int codigoEscrit);
  void MontarMatrizRecebimentos(int codigoEscrit);
  // Column positions of a month query, looked up when it first opens.
  struct TColunasMes {
    int CodigoCliente = -1, RazaoSocial = -1, Data = -1, Valor = -1;
  };
  // Opens a query on first use, re-runs it afterwards; false when it has no row.
  bool AbrirOuReexecutar(TDataSetPtr &ds, const std::string &sql, int codigoEscrit);
  bool AbrirMes(TDataSetPtr &ds, const std::string &sql, int codigoEscrit, const char *data, const char *valor,
                TColunasMes &ix);
  double TotalPeriodo(const std::string &sql, int codigoEscrit);
  // Steps shared by both listings once the month query has rows.
  void MontarListagem(TnClientDataSet &mes, const TColunasMes &ix, double total);

  // Client lines and totals
  void ImprimirClientes();
  void ImprimirTotais(const TCelulas &celulas, double total);
  std::string FormatarCelulaMes(double valor);
  void DefinirSeisCelulas(const double *celulas);

  TDataSetPtr curContaReceber;
  TDataSetPtr curContaRecebida;
  TDataSetPtr cdsAcompanhamento;
  TDataSetPtr cdsTotalPeriodo;
  std::string FMascara;
  std::array<int, kMaxMeses + 1> FPosicoesMes{}; // by month of the year 1 to 12; 0 unused
  TDateTime FDataInicial = 0;
  TDateTime FDataFinal = 0;
  TnQuebras FQuebra = tqNenhum;
  int FCtrlMes = 1;
  int FQtdMeses = 0;
  int FOrdenar = 1;
  int FInformacao = 1;
  bool FApenasFaturamento = true;
  std::string FCodigoEscrit; // the office list, trimmed

  int ixACodigoCliente = 0, ixARazaoSocialCliente = 0, ixATotal = 0, ixAPercentual = 0;
  // ixAPrimeiroMes .. ixADecimoSegundoMes: the month columns, by position 1 to 12.
  std::array<int, kMaxMeses + 1> ixAMes{};
  TColunasMes ixCR;  // receivables: CodigoCliente, RazaoSocialCliente, DataEmissaoCR, ValorCr
  TColunasMes ixCRB; // receipts: CodigoCliente, RazaoSocialCliente, DataRctoCR, ValorRctoCR
  bool FImprime = true;
};

} // namespace nrw
