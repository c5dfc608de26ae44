// The lines of a client, its total and the summary per service.
//
// A line takes the consecutive rows of its key (client, office with the
// office break, service in the analytic model) whose months ascend, at most
// one row per month column; a row whose month is not after the last placed
// one begins a further line of the same key. Month totals are rounded to
// 2 decimals at every addition; line, client and service sums are plain.
#include "nTesORTotalFaturadoMensalCliente.h"

#include <cmath>

#include "engine/Report.h"
#include "rtl/Rtl.h"

namespace nrw {

namespace {

bool MesmoMes(TDateTime a, TDateTime b) { return YearOf(a) == YearOf(b) && MonthOf(a) == MonthOf(b); }

std::string Celula(int i) { return "R" + IntToStr(i); }

} // namespace

std::string TnTesORTotalFaturadoMensalCliente::FormatarValor(double valor) {
  const std::string texto = FormatFloat("#,##0.00", std::fabs(valor));
  return valor < 0 ? " (" + texto + ")" : texto + " ";
}

void TnTesORTotalFaturadoMensalCliente::ZerarTotaisCompetencia() {
  FTotalPeriodoServico = 0;
  FTotaisCompetencia.assign(static_cast<size_t>(FQtdMesesSelecao), 0.0);
}

void TnTesORTotalFaturadoMensalCliente::ImprimirCliente() {
  RepParam("pDescricaoCliente",
           FMapFaturamento->CodigoCliente->AsString() + " - " + FMapFaturamento->NomeCliente->AsString());
  RepPrintSection(10);
}

void TnTesORTotalFaturadoMensalCliente::ImprimirLinhaMeses() {
  TnClientDataSet &fat = *FCdsFaturado;
  const TnMapperFaturamento &m = *FMapFaturamento;
  const bool analitico = FModeloImprimir == ipAnalitico;
  const bool porEscritorio = FQuebraPag == qeEscritorio;
  const int32_t cliente = m.CodigoCliente->AsInteger();
  const int32_t escritorio = porEscritorio ? m.CodigoEscrit->AsInteger() : 0;
  const int32_t servico = m.CodigoServicoEscrit->AsInteger();
  auto daLinha = [&] {
    return m.CodigoCliente->AsInteger() == cliente && (!porEscritorio || m.CodigoEscrit->AsInteger() == escritorio) &&
           (!analitico || m.CodigoServicoEscrit->AsInteger() == servico);
  };

  RepParam("pDescricao", analitico ? m.DescrServicoEscrit->AsString() : "Total Faturado");
  double soma = 0;
  bool colocou = false;
  for (int i = 1; i <= kColunas; ++i) {
    if (i > FQtdMesesSelecao) {
      RepParam(Celula(i), "");
    } else if (!fat.Eof() && daLinha() && MesmoMes(m.DataFaturamento->AsDateTime(), MesDaColuna(i))) {
      const double valor = m.ValorTotalServNotaItem->AsFloat();
      RepParam(Celula(i), FormatarValor(valor));
      double &mes = FTotaisCompetencia[static_cast<size_t>(i - 1)];
      mes = RoundValor(mes + valor, 2);
      SomarTotalServico();
      fat.Next();
      colocou = true;
      soma += valor;
    } else {
      RepParam(Celula(i), FormatarValor(0));
    }
  }
  RepParam("R13", FormatarValor(soma));
  FTotalPeriodoServico += soma;
  if (analitico)
    RepPrintSection(8);
  // Back onto the last row placed: the run's step forward lands on the first row left.
  if (colocou && !fat.Eof())
    fat.Prior();
}

void TnTesORTotalFaturadoMensalCliente::ImprimirTotalCliente() {
  // A client whose items cancel out prints no total, as before its first row.
  if (FTotalPeriodoServico != 0) {
    for (int i = 1; i <= FQtdMesesSelecao; ++i)
      RepParam(Celula(i), FormatarValor(FTotaisCompetencia[static_cast<size_t>(i - 1)]));
    LimparColunas();
    RepParam("R13", FormatarValor(FTotalPeriodoServico));
    if (FModeloImprimir == ipSintetico) {
      RepPrintSection(8);
    } else {
      RepPrintSection(9);
      if (!FCdsFaturado->Eof())
        RepPrintSection(11);
    }
  }
  ZerarTotaisCompetencia();
}

void TnTesORTotalFaturadoMensalCliente::LimparColunas() {
  for (int i = FQtdMesesSelecao + 1; i <= kColunas; ++i)
    RepParam(Celula(i), "");
}

void TnTesORTotalFaturadoMensalCliente::SomarTotalServico() {
  TnClientDataSet &totais = *FCdsTotalServico;
  const TnMapperTotalServico &t = *FMapTotalServ;
  const TnMapperFaturamento &m = *FMapFaturamento;
  const int32_t codigo = m.CodigoServicoEscrit->AsInteger();
  if (totais.FindKey({Variant(codigo)})) {
    totais.Edit();
  } else {
    totais.Append();
    t.Codigo->SetAsInteger(codigo);
    t.Descricao->SetAsString(m.DescrServicoEscrit->AsString());
  }
  t.Total->SetAsFloat(t.Total->AsFloat() + m.ValorTotalServNotaItem->AsFloat());
  totais.Post();
}

void TnTesORTotalFaturadoMensalCliente::ImprimirResumoServicos() {
  TnClientDataSet &totais = *FCdsTotalServico;
  if (totais.IsEmpty())
    return;
  const TnMapperTotalServico &t = *FMapTotalServ;
  RepPrintSection(12);
  double soma = 0;
  for (totais.First(); !totais.Eof(); totais.Next()) {
    RepParam("R1", t.Descricao->AsString());
    RepParam("R2", FormatarValor(t.Total->AsFloat()));
    RepPrintSection(13);
    soma += t.Total->AsFloat();
  }
  RepParam("R1", "Total");
  RepParam("R2", FormatarValor(soma));
  RepPrintSection(14);
}

} // namespace nrw
