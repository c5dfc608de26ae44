#pragma once
// Billed totals per service with a chart: for the invoices of a period (by
// issue date or by the due dates of their receivables), per service the
// quantity, the value, the average value and the share of what was billed
// without deductions; by code or description, or grouped by service type
// with a summary of the invoices' taxes and the net value. A chart gets a
// slice per service (services under 1 % together as "Outros") or, grouped by
// type, the billing and reimbursement slices. The list, the chart or both.
// All offices together under "Financeiro"; cancelled invoices do not count.
//
//   nTesORServicoNotaItem.cpp           the run, the parameters, the filter and the queries
//   nTesORServicoNotaItemImpressao.cpp  the walk: lines, type groups, the summary, the page header
//   nTesORServicoNotaItemGrafico.cpp    the chart's slices
#include <cstdint>
#include <memory>
#include <string>

#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "data/Mapper.h"
#include "engine/BaseDll.h"

namespace nrw {

class TnChart;
class TnChartSeries;

// The taxes of one invoice of the selection.
struct TnMapperImpostoNota : TObject {
  TField *ValorIrrf = nullptr;
  TField *ValorCsll = nullptr;
  TField *ValorPis = nullptr;
  TField *ValorCofins = nullptr;
  TField *ValorIss = nullptr;
  TField *ValorInss = nullptr;
  TField *ValorIssRetido = nullptr;
  static MapperMembers<TnMapperImpostoNota> Members() {
    return {{"ValorIrrf", &TnMapperImpostoNota::ValorIrrf},
            {"ValorCsll", &TnMapperImpostoNota::ValorCsll},
            {"ValorPis", &TnMapperImpostoNota::ValorPis},
            {"ValorCofins", &TnMapperImpostoNota::ValorCofins},
            {"ValorIss", &TnMapperImpostoNota::ValorIss},
            {"ValorInss", &TnMapperImpostoNota::ValorInss},
            {"ValorIssRetido", &TnMapperImpostoNota::ValorIssRetido}};
  }
};

class TnTesORServicoNotaItem : public TnrwBaseDll {
public:
  explicit TnTesORServicoNotaItem(TnrwReport *_ARep);
  ~TnTesORServicoNotaItem() override;

  static std::string Versao() { return "[versao: 1.1.31.0]"; }

  void ImprimirInterno() override;
  // The page header's handler: the column header and, grouped by type, the
  // current group's header, on a page that opens with a service line.
  void DoAdd(TObject *Sender, int Section);

private:
  enum TnDataFiltrar : int32_t { dtEmissao = 0, dtVencimento = 1 };
  static constexpr int kTipoMin = -2, kTipoMax = 2;
  static constexpr const char *kMascara = "##,###,##0.00";

  int32_t FTipo = 0;
  int32_t FOrdenacao = 1;
  int32_t ixQCodigoServicoEscrit = 0, ixQTipoServico = 0, ixQDescrServicoEscrit = 0, ixQQtd = 0, ixQValorTotal = 0;
  int32_t ixSValorTotalSemDesc = 0;
  std::unique_ptr<TnClientDataSet> FCdsImpostoNF;
  std::unique_ptr<TnClientDataSet> curServico;
  std::unique_ptr<TnClientDataSet> QueryTotais;
  std::string FrrDescTipoServico[kTipoMax - kTipoMin + 1];
  TnDataFiltrar FDataFiltrar = dtEmissao;
  TnMapperImpostoNota *FImpostoNota = nullptr;

  // Run state: the chart and its series, the normalized type list, the
  // total billed without deductions, and the sums (quantities as stored:
  // fractions of an hour too).
  struct TnSoma {
    double Qtd = 0;
    double Valor = 0;
    void Somar(double qtd, double valor) {
      Qtd += qtd;
      Valor += valor;
    }
  };
  TnChart *FGrafico = nullptr;
  TnChartSeries *FSerie = nullptr;
  std::string FTiposServico;
  double FTotalSemDesc = 0;
  TnSoma FFaturamento, FRessarcimento, FCredito, FDesconto, FGrupo, FGeral;
  bool FImprimindoLinha = false; // a service line is printing: a page it opens gets the headers
  double FFatiaFaturamento = 0, FFatiaRessarcimento = 0, FOutros = 0;

  // Run, filter and queries (.cpp)
  void Imprimir();
  void Liberar();
  void LerParametros();
  std::string TextoOrdem() const;
  std::string MontarFiltro() const;
  std::string FiltroDatas() const;
  std::string TituloRelatorio() const;
  void AbrirConsultas(const std::string &filtro, const std::string &ordem);
  std::string SqlServicos(const std::string &filtro, const std::string &ordem) const;
  std::string SqlImpostos(const std::string &filtro, const std::string &ordem) const;
  std::string SqlTotais(const std::string &filtro) const;
  bool PorTipo() const { return FOrdenacao == 3 || FOrdenacao == 4; }
  bool ComLista() const { return FTipo != 2; }
  bool ComGrafico() const { return FTipo != 1; }
  const std::string &DescTipoServico(int tipo) const;

  // The walk (Impressao.cpp)
  bool Percorrer(int total); // false when the user stopped it
  void DefinirLinha(double qtd, double valor);
  void SomarPorTipo(int tipo, double qtd, double valor);
  void ImprimirTotalGrupo();
  void ImprimirFinal();
  void ImprimirResumo();
  void ImprimirResumoComQtd(const std::string &titulo, const TnSoma &soma);
  void ImprimirResumoValor(const std::string &titulo, double valor);
  void DefinirSomaGrupo();
  int TipoAtual() const;
  double Percentual(double valor) const;

  // The chart (Grafico.cpp)
  void IniciarGrafico();
  void PrepararGrafico();
  void SomarGrafico(int tipo, double valor);
  void AdicionarFatiasPorTipo();
  void FecharGrafico();
};

} // namespace nrw
