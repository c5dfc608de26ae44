// The walk over the services: a line per service, the sums by type, the
// group totals between service types, the end block with the summary of
// taxes and net value, and the page header's column and group headers.
#include "nTesORServicoNotaItem.h"

#include <iterator>

#include "data/TextHelpers.h"
#include "engine/Report.h"
#include "rtl/Rtl.h"

namespace nrw {

namespace {
enum TnTipoServico { tsCredito = -2, tsDesconto = -1, tsFaturamento = 1, tsRessarcimento = 2 };
} // namespace

int TnTesORServicoNotaItem::TipoAtual() const { return curServico->Fields(ixQTipoServico)->AsInteger(); }

// The share of what was billed without deductions; 0 when nothing was.
double TnTesORServicoNotaItem::Percentual(double valor) const {
  return FTotalSemDesc == 0 ? 0 : valor * 100 / FTotalSemDesc;
}

bool TnTesORServicoNotaItem::Percorrer(int total) {
  FFaturamento = FRessarcimento = FCredito = FDesconto = FGrupo = FGeral = TnSoma();
  FFatiaFaturamento = FFatiaRessarcimento = FOutros = 0;
  TnClientDataSet &servicos = *curServico;
  const TField *qtdField = servicos.Fields(ixQQtd);
  const TField *valorField = servicos.Fields(ixQValorTotal);
  int contador = 0;
  servicos.First();
  while (!servicos.Eof()) {
    const int tipo = TipoAtual();
    const double qtd = qtdField->AsFloat();
    const double valor = valorField->AsFloat();
    DefinirLinha(qtd, valor);
    if (ComLista()) {
      FImprimindoLinha = true;
      RepPrintSection(10);
      FImprimindoLinha = false;
    }
    if (Report->CSLShowProgress(++contador, total))
      return false;
    SomarPorTipo(tipo, qtd, valor);
    if (ComGrafico())
      SomarGrafico(tipo, valor);
    FGrupo.Somar(qtd, valor);
    FGeral.Somar(qtd, valor);
    servicos.Next();
    if (PorTipo() && !servicos.Eof() && TipoAtual() != tipo) {
      ImprimirTotalGrupo();
      FGrupo = TnSoma();
    }
  }
  return true;
}

// The average divides by the quantity as stored; none (0) gives 0,00.
void TnTesORServicoNotaItem::DefinirLinha(double qtd, double valor) {
  RepParam("pNomeEscritL", "Financeiro");
  RepParam("R1", curServico->Fields(ixQCodigoServicoEscrit)->AsString());
  RepParam("R2", curServico->Fields(ixQDescrServicoEscrit)->AsString());
  RepParam("R3", FormatQuantidade(qtd));
  RepParam("R4", FormatFloat(kMascara, valor));
  RepParam("pValorMedio", FormatFloat(kMascara, qtd == 0 ? 0 : valor / qtd));
  RepParam("pPercent", FormatFloat("##0.0000", Percentual(valor)));
}

void TnTesORServicoNotaItem::SomarPorTipo(int tipo, double qtd, double valor) {
  switch (tipo) {
  case tsFaturamento:
    FFaturamento.Somar(qtd, valor);
    break;
  case tsRessarcimento:
    FRessarcimento.Somar(qtd, valor);
    break;
  case tsCredito:
    FCredito.Somar(qtd, valor);
    break;
  case tsDesconto:
    FDesconto.Somar(qtd, valor);
    break;
  default:
    break;
  }
}

void TnTesORServicoNotaItem::DefinirSomaGrupo() {
  RepParam("pSomaQtd", FormatQuantidade(FGrupo.Qtd));
  RepParam("pSomaValorTotal", FormatFloat(kMascara, FGrupo.Valor));
}

// Between two type groups: the finished group's total, then the header of
// the group that begins (the current row's). A header with no room for a
// line under it goes to the next page, whose page header prints it.
void TnTesORServicoNotaItem::ImprimirTotalGrupo() {
  if (!ComLista())
    return;
  DefinirSomaGrupo();
  RepPrintSection(11);
  if (!Report->DllCanPrintSection({{13, 1}, {14, 1}, {15, 1}, {10, 1}})) {
    Report->SetCSLIsPageEnd(true);
    return;
  }
  RepPrintSection(13);
  RepPrintSection(14);
  RepParam("pDescricaoTipoServico", DescTipoServico(TipoAtual()));
  RepPrintSection(15);
}

void TnTesORServicoNotaItem::ImprimirFinal() {
  if (ComGrafico() && PorTipo())
    AdicionarFatiasPorTipo();
  DefinirSomaGrupo();
  if (ComLista()) {
    RepPrintSection(11);
    if (PorTipo())
      ImprimirResumo();
  }
  if (ComGrafico())
    FecharGrafico();
}

void TnTesORServicoNotaItem::ImprimirResumoComQtd(const std::string &titulo, const TnSoma &soma) {
  RepParam("pTotalGeral", titulo);
  RepParam("pSomaQtdGeral", FormatQuantidade(soma.Qtd));
  RepParam("pSomaValorTotalGeral", FormatFloat(kMascara, soma.Valor));
  RepPrintSection(16);
}

void TnTesORServicoNotaItem::ImprimirResumoValor(const std::string &titulo, double valor) {
  RepParam("pTotalGeral", titulo);
  RepParam("pSomaValorTotalGeral", FormatFloat(kMascara, valor));
  RepPrintSection(17);
}

// The taxes of every invoice of the selection, the net billing value, the
// other kinds of service and the overall line.
void TnTesORServicoNotaItem::ImprimirResumo() {
  static const char *const titulos[] = {"IRRF", "CSLL", "PIS", "COFINS", "ISS", "INSS", "ISS Retido"};
  double impostos[std::size(titulos)] = {};
  const TnMapperImpostoNota &m = *FImpostoNota;
  for (FCdsImpostoNF->First(); !FCdsImpostoNF->Eof(); FCdsImpostoNF->Next()) {
    const TField *campos[] = {m.ValorIrrf, m.ValorCsll, m.ValorPis,      m.ValorCofins,
                              m.ValorIss,  m.ValorInss, m.ValorIssRetido};
    for (size_t i = 0; i < std::size(campos); ++i)
      impostos[i] += campos[i]->AsFloat();
  }

  RepPrintSection(8);
  if (FFaturamento.Valor > 0)
    ImprimirResumoComQtd("Faturamento", FFaturamento);
  double liquido = FFaturamento.Valor;
  for (size_t i = 0; i < std::size(titulos); ++i) {
    if (impostos[i] > 0)
      ImprimirResumoValor(titulos[i], impostos[i]);
    liquido -= impostos[i];
  }
  ImprimirResumoValor("Liquido", liquido);
  if (FRessarcimento.Valor > 0)
    ImprimirResumoComQtd("Ressarcimento", FRessarcimento);
  if (FCredito.Valor != 0)
    ImprimirResumoComQtd("Troco/Crédito Mês Anterior", FCredito);
  if (FDesconto.Valor != 0)
    ImprimirResumoComQtd("Bonificação/Desconto", FDesconto);
  ImprimirResumoComQtd("", FGeral);
}

// Only a page that a service line opens: a page of totals, the summary or
// the chart alone shows no column header.
void TnTesORServicoNotaItem::DoAdd(TObject *, int Section) {
  if (Section != 1 || !FImprimindoLinha)
    return;
  RepPrintSection(9);
  if (PorTipo()) {
    RepParam("pDescricaoTipoServico", DescTipoServico(TipoAtual()));
    RepPrintSection(15);
  }
}

} // namespace nrw
