// The run: the transaction around it, the walk over the definition's
// invoices, the item query re-run per invoice, office ends and page headers.
#include "nTesORServicoNota.h"

#include "app/Conexao.h"
#include "app/Queries.h"
#include "app/Transacao.h"
#include "engine/Report.h"
#include "nrwBaseDllReg.h"
#include "rtl/Rtl.h"

namespace nrw {

namespace {

// The item query for one invoice, keyed by office, series and number. AbrirItensNota builds its
// values in the same order the placeholders appear here, and the items print in service-code
// order.
const char *const kSqlItens =
    "select sni.CodigoServicoEscrit, sni.QtdadeServNotaItem, sni.ValorUnitServNotaItem, sni.ValorTotalServNotaItem, "
    "sni.ObsServNotaItem, se.DescrServicoescrit, se.TipoServico from ServicoNotaitem sni inner join ServicoEscrit se "
    "on "
    "sni.CodigoServicoEscrit = se.CodigoServicoEscrit where sni.CodigoEscrit = :pCodigoEscrit and sni.SerieNS = "
    ":pSerieNS and sni.NumeroNS = :pNumeroNS order by sni.CodigoServicoEscrit ";

} // namespace

TnTesORServicoNota::TnTesORServicoNota(TnrwReport *_ARep) : TnrwBaseDll(_ARep) {}

TnTesORServicoNota::~TnTesORServicoNota() = default;

// Without invoices no transaction is opened. Otherwise what is pending is
// committed first, and the run's own transaction is committed on every way
// out: at the end, after a stop, and when an error ends the run.
void TnTesORServicoNota::ImprimirInterno() {
  TnClientDataSet *notas = RepDataSet();
  if (!notas)
    return;
  notas->First();
  if (notas->Eof())
    return;
  // Opened only after the checks above, so an empty or missing dataset never starts a transaction.
  TnTransacao transacao(*nDMConexao());
  {
    // Finalizar runs when this block is left, so the summary, the item query and the page-header
    // hook are released before the commit below.
    const TnLiberarAoSair liberar([this] { Finalizar(); });
    ImprimirNotas(*notas);
  }
  transacao.Confirmar();
}

void TnTesORServicoNota::Finalizar() {
  // Dropping both datasets means the next run recreates them and looks up their column indexes
  // again.
  cdsResumoServicos.reset();
  DestruirSQL(curItemsNota);
  // Clears the hook so the report no longer calls back into this object after the run.
  Report->SetOnAfterSection({});
}

void TnTesORServicoNota::ImprimirNotas(TnClientDataSet &notas) {
  // A missing or non-numeric pModelo gives 0, which takes the per-invoice item path like any
  // layout other than 1.
  FModelo = StrToIntDef(RepParam("pModelo"), 0);
  const int total = notas.RecordCount();
  Report->SetOnAfterSection(TnOnAfterSection::Of(this, &TnTesORServicoNota::CabecalhoPagina));
  FMascara = "##,###,##0.00";
  FTotalLiquido = FTotalBruto = FTotalImpostos = 0;

  // Column positions are looked up once per run, and the loop reads fields by index.
  ixValorLiquido = IndiceDe(notas, "ValorLiquido");
  ixValorBruto = IndiceDe(notas, "ValorBruto");
  ixValorImpostos = IndiceDe(notas, "ValorImpostos");
  ixSerieNS = IndiceDe(notas, "SerieNS");
  ixNumeroNS = IndiceDe(notas, "NumeroNS");
  ixVistaPrazo = IndiceDe(notas, "VistaPrazo");
  ixDataVctoCR = IndiceDe(notas, "DataVctoCR");
  ixDataEmissaoNS = IndiceDe(notas, "DataEmissaoNS");
  ixCodigoEscrit = IndiceDe(notas, "CodigoEscrit");
  ixValorIRRF = IndiceDe(notas, "ValorIRRF");
  ixValorCSLL = IndiceDe(notas, "ValorCSLL");
  ixValorPIS = IndiceDe(notas, "ValorPIS");
  ixValorCOFINS = IndiceDe(notas, "ValorCOFINS");
  ixValorINSS = IndiceDe(notas, "ValorINSS");
  ixValorISSRetido = IndiceDe(notas, "ValorISSRETIDO");

  int feitas = 0;
  while (!notas.Eof()) {
    // A term invoice without a receivable has no due date: it prints blank.
    const int vcto = notas.Fields(ixVistaPrazo)->AsInteger() == 1 ? ixDataEmissaoNS : ixDataVctoCR;
    RepParam("pDataVcto", FormatDateTime("dd/mm/yyyy", notas.Fields(vcto)->AsDateTime()));
    // Layout 1 prints one line per invoice and only adds to the office's totals.
    if (FModelo == 1) {
      RepPrintSection(12);
      FTotalLiquido = RoundValor(FTotalLiquido + notas.Fields(ixValorLiquido)->AsFloat());
      FTotalBruto = RoundValor(FTotalBruto + notas.Fields(ixValorBruto)->AsFloat());
      FTotalImpostos = RoundValor(FTotalImpostos + notas.Fields(ixValorImpostos)->AsFloat());
    } else {
      // The summary dataset is created on the first itemised invoice and filled for every such
      // layout. FinalizarEscritorio prints it only for layout 2.
      if (!cdsResumoServicos)
        CriarResumoServicos();
      RepPrintSection(9);
      AbrirItensNota(notas.Fields(ixCodigoEscrit)->AsInteger(), notas.Fields(ixNumeroNS)->AsInteger(),
                     notas.Fields(ixSerieNS)->AsString());
      ImprimirItens();
      ImprimirValores(notas);
      RepPrintSection(15);
    }
    // A stop returns without closing the current office, but Finalizar and the commit still run.
    if (Report->CSLShowProgress(++feitas, total))
      return;
    // The office code is read before Next, because the break compares it with the following
    // record. For offices 5, 5, 7, office 5 ends after its second invoice. This relies on each
    // office's invoices being adjacent.
    const int codigoEscrit = notas.Fields(ixCodigoEscrit)->AsInteger();
    notas.Next();
    if (notas.Eof() || notas.Fields(ixCodigoEscrit)->AsInteger() != codigoEscrit)
      FinalizarEscritorio();
  }
}

void TnTesORServicoNota::AbrirItensNota(int codigoEscrit, int numeroNS, const std::string &serieNS) {
  const Variant valores = VarArrayOf({codigoEscrit, serieNS, numeroNS});
  // Later invoices re-run the open query with new values, so the item column indexes are only
  // looked up the first time.
  if (curItemsNota) {
    RefreshSQL(curItemsNota.get(), valores, true);
    return;
  }
  curItemsNota = ExecutarSQL(kSqlItens, valores);
  const TnClientDataSet &itens = *curItemsNota;
  ixCodigoServico = IndiceDe(itens, "CodigoServicoEscrit");
  ixQtd = IndiceDe(itens, "QtdadeServNotaItem");
  ixValorUnit = IndiceDe(itens, "ValorUnitServNotaItem");
  ixValorTotal = IndiceDe(itens, "ValorTotalServNotaItem");
  ixObsServNotaItem = IndiceDe(itens, "ObsServNotaItem");
  ixDescrServico = IndiceDe(itens, "DescrServicoEscrit");
  ixTipoServico = IndiceDe(itens, "TipoServico");
}

void TnTesORServicoNota::FinalizarEscritorio() {
  if (FModelo == 1) {
    RepParam("pValorTotal", FormatFloat(FMascara, FTotalLiquido));
    RepParam("pValorTotalBruto", FormatFloat(FMascara, FTotalBruto));
    RepParam("pValorTotalImpostos", FormatFloat(FMascara, FTotalImpostos));
    // Totals restart at zero for the next office.
    FTotalLiquido = FTotalBruto = FTotalImpostos = 0;
    RepPrintSection(16);
  } else if (FModelo == 2 && cdsResumoServicos && !cdsResumoServicos->IsEmpty()) {
    ImprimirResumo();
  }
  // Forces the next office onto a new page and restarts its page numbering.
  if (!Report->CSLIsPageEnd())
    Report->SetCSLIsPageEnd(true);
  Report->SetPageNo(0);
}

void TnTesORServicoNota::CabecalhoPagina(TObject *, int _ASection) {
  // Section 1 triggers the page header: 11 for layout 1, 8 for the others.
  if (_ASection == 1)
    RepPrintSection(FModelo == 1 ? 11 : 8);
}

// ImprimirResumo swaps this hook in while the summary prints, then restores CabecalhoPagina.
void TnTesORServicoNota::CabecalhoPaginaResumo(TObject *, int _ASection) {
  if (_ASection == 1)
    RepPrintSection(13);
}

} // namespace nrw

using nrw::TnTesORServicoNota;
NRW_REGISTER_REPORT(TnTesORServicoNota)
