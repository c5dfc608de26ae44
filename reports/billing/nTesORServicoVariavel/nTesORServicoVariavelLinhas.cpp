// The walk over RepDataSet: a group head at each new client or service, one
// detail line per row, group totals, and office or grand totals.
//
// Sections: 8 the group head, FDetalhe (9 / 12) a line, FDetalheTotal (10 /
// 13) every total; 11 is only asked whether it still fits, to repeat the
// group head before a page ends. Sums are plain, unrounded; under the suite's
// integrated base a discount (type -1) counts negated.
#include "engine/Report.h"
#include "nTesORServicoVariavel.h"
#include "rtl/Rtl.h"

namespace nrw {

namespace {

std::string Valor(double v) { return FormatFloat("#,##0.00", v); }

} // namespace

bool TnTesORServicoVariavel::Negativo(const TnExecucao &e) const {
  return e.baseIntegrada && e.TipoServico->AsInteger() == -1;
}

void TnTesORServicoVariavel::PreencherValoresLinha(const TnExecucao &e) {
  const double sinal = Negativo(e) ? -1 : 1;
  RepParam("C1", Valor(e.Valorunitservvar->AsFloat() * sinal));
  RepParam("C2", Valor(e.Valortotalservvar->AsFloat() * sinal));
}

double TnTesORServicoVariavel::ValorLinha(const TnExecucao &e) const {
  const double valor = e.Valortotalservvar->AsFloat();
  return Negativo(e) ? -valor : valor;
}

int32_t TnTesORServicoVariavel::ChaveGrupo(const TnExecucao &e) const {
  return (e.PorCliente() ? e.CodigoCliente : e.CodigoServicoEscrit)->AsInteger();
}

std::string TnTesORServicoVariavel::LegendaEscritorio(const TnExecucao &e) const {
  return FormatFloat("0000", e.CodigoEscrit->AsInteger()) + " " + e.Nome->AsString();
}

void TnTesORServicoVariavel::ImprimirCabecalhoGrupo(const TnExecucao &e) {
  const bool cliente = e.PorCliente();
  RepParam("pCodigoD0", (cliente ? e.CodigoCliente : e.CodigoServicoEscrit)->AsString());
  RepParam("pDescD0", (cliente ? e.RazaoSocialCliente : e.DescrServicoEscrit)->AsString());
  RepPrintSection(8);
}

void TnTesORServicoVariavel::ImprimirDetalhe(const TnExecucao &e) {
  const bool cliente = e.PorCliente();
  RepParam("pCodigoD1", (cliente ? e.CodigoServicoEscrit : e.CodigoCliente)->AsString());
  RepParam("pDescD1", (cliente ? e.DescrServicoEscrit : e.RazaoSocialCliente)->AsString());
  RepPrintSection(FDetalhe);
}

void TnTesORServicoVariavel::ImprimirTotalGrupo(TnExecucao &e) {
  RepParam("C1", e.PorCliente() ? "Total do Cliente" : "Total do Serviço");
  RepParam("C2", Valor(e.somaGrupo));
  e.somaGrupo = 0;
  RepPrintSection(FDetalheTotal);
}

void TnTesORServicoVariavel::ImprimirTotalEscritorio(TnExecucao &e) {
  RepParam("C1", e.quebra == 4 ? "Total Geral" : "Total do Escritório");
  RepParam("C2", Valor(e.somaEscritorio));
  e.somaEscritorio = 0;
  RepPrintSection(FDetalheTotal);
}

void TnTesORServicoVariavel::PedirFimPagina() {
  if (!Report->CSLIsPageEnd())
    Report->SetCSLIsPageEnd(true);
}

void TnTesORServicoVariavel::ImprimirLinhas(TnExecucao &e) {
  TnClientDataSet &ds = *RepDataSet();
  e.linha = 0;
  e.total = ds.RecordCount();
  e.somaGrupo = e.somaEscritorio = 0;
  e.ultimoGrupo = -1;
  RepParam("C3", e.QuebraEscritorio() ? LegendaEscritorio(e) : "Financeiro");
  RepParam("pDescCP", e.PorCliente() ? "Serviço" : "Cliente");

  bool novoEscritorio = false; // the row is the first after an office break
  while (!ds.Eof()) {
    PreencherValoresLinha(e);
    PreencherVencimento(e);
    const int32_t grupo = ChaveGrupo(e);
    if (grupo != e.ultimoGrupo || novoEscritorio)
      ImprimirCabecalhoGrupo(e);
    novoEscritorio = false;
    const double valor = ValorLinha(e);
    e.somaGrupo += valor;
    e.somaEscritorio += valor;
    ImprimirDetalhe(e);
    // The head again while the page still takes it: the group goes on below.
    if (!Report->DllCanPrintSection(11))
      RepPrintSection(8);
    if (Report->CSLShowProgress(++e.linha, e.total))
      return; // a stop prints no totals
    e.ultimoGrupo = grupo;
    e.ultimoEscrit = e.CodigoEscrit->AsInteger();
    ds.Next();

    // Past the last row the fields still read the last row.
    const bool fim = ds.Eof();
    bool totalGrupo = false;
    if (fim || ChaveGrupo(e) != e.ultimoGrupo) {
      ImprimirTotalGrupo(e);
      totalGrupo = true;
      // The break by group ends the page after every group; with the office
      // break too only inside an office, whose own end follows its total.
      if (!fim && (e.quebra == 2 || (e.quebra == 3 && e.CodigoEscrit->AsInteger() == e.ultimoEscrit)))
        PedirFimPagina();
    }
    if (fim || (e.QuebraEscritorio() && e.CodigoEscrit->AsInteger() != e.ultimoEscrit)) {
      if (!totalGrupo)
        ImprimirTotalGrupo(e);
      if (e.quebra != 2)
        ImprimirTotalEscritorio(e);
      PedirFimPagina();
      Report->SetPageNo(0);
      RepParam("C3", LegendaEscritorio(e));
      novoEscritorio = true;
    }
  }
}

} // namespace nrw
