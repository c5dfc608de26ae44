// The run: the parameters, the services of the period and their figures
// month by month, gathered in memory by service code.
#include "nTesORServicoNotaItemColunas.h"

#include "app/Queries.h"
#include "calc/MonthsBetween.h"
#include "data/Inclusion.h"
#include "data/SqlLiterals.h"
#include "data/TextHelpers.h"
#include "engine/Modules.h"
#include "engine/Report.h"
#include "nrwBaseDllReg.h"
#include "rtl/Rtl.h"

namespace nrw {

// Every month starts as the text "0", so a month in which the service has no row still reads as 0
// in PegarItem. With `_Intervalo` 0 the list is empty.
TValoresCompet::TValoresCompet(int _Intervalo) : Lista(static_cast<size_t>(_Intervalo), "0") {}

void TValoresCompet::Adicionar(const std::string &_Valor, int _IndeceInclusao) {
  // Month numbers count from 1 (month i is stored at i - 1). `Lista.at` throws `std::out_of_range`
  // for a number outside 1.._Intervalo; AtualizarServicos passes only 1..FIntervalo to a list
  // built with FIntervalo entries.
  Lista.at(static_cast<size_t>(_IndeceInclusao - 1)) = _Valor;
}

// The index counts from 0, unlike Adicionar.
double TValoresCompet::PegarItem(int _Index) const { return StrToFloatDef(Lista.at(static_cast<size_t>(_Index)), 0); }

TnTesORServicoNotaItemColunas::TnTesORServicoNotaItemColunas(TnrwReport *_ARep) : TnrwBaseDll(_ARep) {}

TnTesORServicoNotaItemColunas::~TnTesORServicoNotaItemColunas() = default;

// AtualizarServicos stores with this key and ImprimirServicos looks up with it, so a code that
// differs only in blanks or case finds the same entry.
std::string TnTesORServicoNotaItemColunas::Chave(const std::string &codigo) { return UpperCase(Trim(codigo)); }

// A missing or empty report dataset ends the run before any parameter is read.
void TnTesORServicoNotaItemColunas::ImprimirInterno() {
  TnClientDataSet *rep = RepDataSet();
  if (!rep)
    return;
  rep->First();
  if (rep->Eof())
    return;

  // The types text is rebuilt from pTipoServico split on ";", each part trimmed.
  FTipos.clear();
  for (const std::string &tipo : StrToStrArray(RepParam("pTipoServico"), ";"))
    Add(FTipos, Trim(tipo), ";");

  FDataInicial = StrToDate(RepParam("pDataIni"));
  FDataFinal = StrToDate(RepParam("pDataFim"));
  FIntervalo = MonthsBetween(FDataInicial, FDataFinal);
  FModelo = StrToIntDef(RepParam("pModelo"), 1);
  // An interval of 0 or fewer months ends the run before the vectors are sized or any query runs.
  if (FIntervalo <= 0)
    return;

  // Both vectors hold one entry per month, and the totals start at 0 each run. FServicos is
  // emptied so figures from an earlier run do not carry over.
  FIntervaloDatas.assign(static_cast<size_t>(FIntervalo), 0);
  FTotaisColunas.assign(static_cast<size_t>(FIntervalo), 0.0);
  FServicos.clear();
  // EscolherFigura can throw before the guard below exists, so nothing is released in that case.
  EscolherFigura();
  IniciarIntervalo();

  // Liberar is handed to a guard that lives until the method ends, after Imprimir.
  const TnLiberarAoSair liberar([this] { Liberar(); });
  Imprimir();
}

// Resets the after-section handler that Imprimir set, and drops the query, the clone and the month
// figures.
void TnTesORServicoNotaItemColunas::Liberar() {
  DestruirSQL(cdsServicos);
  FServicos.clear();
  cdsEscritorio.reset();
  Report->SetOnAfterSection(TnOnAfterSection());
}

// Without a value column the first month would end the run on a missing field:
// the choice is refused where the user made it, before any query.
void TnTesORServicoNotaItemColunas::EscolherFigura() {
  // A pListar value that is not a number counts as 1, the total value.
  FListar = StrToIntDef(RepParam("pListar"), 1);
  switch (FListar) {
  case 1:
    FCampoValor = "Valortotalservnotaitem";
    RepParam("C9", "Valor Total");
    break;
  case 2:
    FCampoValor = "ValorMedio";
    RepParam("C9", "Valor Médio");
    break;
  case 3:
    FCampoValor = "Qtdadeservnotaitem";
    RepParam("C9", "Quantidade");
    break;
  default:
    throw EnParam(Report->GetParams()->Param("pListar"),
                  "Listar deve ser 1 (valor total), 2 (valor médio) ou 3 (quantidade), verifique!");
  }
}

void TnTesORServicoNotaItemColunas::IniciarIntervalo() {
  // Months are aligned to their first day. A start of 15/03 with three months gives 01/03, 01/04
  // and 01/05.
  FTitulosCabecalho[0] = "Serviço";
  FTitulosCabecalho[1] = "";
  TDateTime data = StartOfTheMonth(FDataInicial);
  for (TDateTime &mes : FIntervaloDatas) {
    mes = data;
    data = IncMonth(data, 1);
  }
}

void TnTesORServicoNotaItemColunas::Imprimir() {
  // The handler is set before any section prints, so section 1 is followed by the month titles
  // (DepoisSecao).
  Report->SetOnAfterSection(TnOnAfterSection::Of(this, &TnTesORServicoNotaItemColunas::DepoisSecao));
  RepParam("C10", "Financeiro");
  AbrirServicos();
  // No service in the period prints nothing, not even the totals.
  if (cdsServicos->IsEmpty())
    return;
  // The clone keeps the period's rows for the service lines; AtualizarServicos then re-runs
  // cdsServicos month by month.
  cdsEscritorio = CloneCDS(cdsServicos.get());
  AtualizarServicos();
  ImprimirServicos();
  ImprimirTotais();
}

// One row per service code, description and type over the whole period. Services of negative type
// have their value negated.
void TnTesORServicoNotaItemColunas::AbrirServicos() {
  // A service whose quantities sum to 0 has no average: NULLIF makes it null
  // (the figure 0) instead of a division error that would end the run.
  std::string sql =
      "select S.CODIGOSERVICOESCRIT, SE.DESCRSERVICOESCRIT, SE.TIPOSERVICO, SUM(S.QTDADESERVNOTAITEM) "
      "Qtdadeservnotaitem, SUM(CASE WHEN SE.TIPOSERVICO >= 0 THEN S.VALORTOTALSERVNOTAITEM ELSE "
      "(S.VALORTOTALSERVNOTAITEM * -1) END) Valortotalservnotaitem,cast(CASE WHEN SE.TIPOSERVICO >= 0 THEN "
      "(SUM(S.VALORTOTALSERVNOTAITEM) / NULLIF(SUM(S.QTDADESERVNOTAITEM), 0)) ELSE "
      "(SUM(S.VALORTOTALSERVNOTAITEM * -1) / NULLIF(SUM(S.QTDADESERVNOTAITEM), 0)) END as numeric(18,6)) "
      "ValorMedio from SERVICONOTAITEM S join SERVICONOTA SN on SN.CODIGOESCRIT = S.CODIGOESCRIT and "
      "SN.SERIENS = S.SERIENS and SN.NUMERONS = S.NUMERONS join SERVICOESCRIT SE on S.CODIGOSERVICOESCRIT = "
      "SE.CODIGOSERVICOESCRIT where SN.DATAEMISSAONS BETWEEN :pDataInicial AND :pDataFinal ";
  // A cancelled invoice is usually issued again: counting it too would count it twice.
  sql += "and SN.CANCELADANS = " + ValorParaSQL(Variant("0"), ftString) + " ";
  if (!FTipos.empty())
    sql += FilterInterval("SE.TipoServico", FTipos, tiCodigo, 0, true, 3);
  if (const std::string escritorios = Trim(RepParam("pCodigoEscrit")); !escritorios.empty())
    sql += FilterInterval("S.CODIGOESCRIT", escritorios, tiCodigo, 0, true, 0) + " ";
  if (const std::string servicos = Trim(RepParam("pCodigoServicoEscrit")); !servicos.empty())
    sql += FilterInterval("S.CODIGOSERVICOESCRIT", servicos, tiCodigo, 0, true, 0) + " ";
  sql += "group by S.CODIGOSERVICOESCRIT, SE.DESCRSERVICOESCRIT, SE.TIPOSERVICO ";
  // pOrdenar "1" orders by code (column 1); any other value orders by description (column 2).
  sql += std::string("ORDER BY ") + (RepParam("pOrdenar") == "1" ? "1" : "2");

  cdsServicos = ExecutarSQL(sql, VarArrayOf({Variant::FromDate(FDataInicial), Variant::FromDate(FDataFinal)}));
  // The printing code reads the clone through these field positions.
  ixQCodigoServicoEscrit = cdsServicos->FieldByName("CodigoServicoEscrit")->Index();
  ixQDescrServicoEscrit = cdsServicos->FieldByName("DescrServicoEscrit")->Index();
}

// Whole calendar months, also where the period starts or ends inside one.
void TnTesORServicoNotaItemColunas::AtualizarServicos() {
  // For each month the query runs again with that month's first and last day. Every service row
  // found then stores its figure in month i; months without a row stay "0". For example, with
  // three months and a service billed only in the second, its list is {"0", x, "0"}.
  TnClientDataSet &ds = *cdsServicos;
  for (int i = 1; i <= FIntervalo; ++i) {
    const TDateTime mes = FIntervaloDatas[static_cast<size_t>(i - 1)];
    RefreshSQL(&ds, VarArrayOf({Variant::FromDate(mes), Variant::FromDate(EndOfTheMonth(mes))}), true);
    const TField *codigo = ds.Fields(ixQCodigoServicoEscrit);
    const TField *valor = ds.FieldByName(FCampoValor);
    for (ds.First(); !ds.Eof(); ds.Next()) {
      // `operator[]` adds an empty pointer for a new code, and the check below creates its list.
      std::unique_ptr<TValoresCompet> &valores = FServicos[Chave(codigo->AsString())];
      if (!valores)
        valores = std::make_unique<TValoresCompet>(FIntervalo);
      valores->Adicionar(valor->AsString(), i);
    }
  }
}

} // namespace nrw

using nrw::TnTesORServicoNotaItemColunas;
NRW_REGISTER_REPORT(TnTesORServicoNotaItemColunas)
