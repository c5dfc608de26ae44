// The run: parameters, the period and its month columns, the office loop and
// one listing from receivables issued or from receipts.
#include "nTesORAcompanhamentoClientes.h"

#include "app/Queries.h"
#include "calc/MonthsBetween.h"
#include "data/Inclusion.h"
#include "engine/Report.h"
#include "nrwBaseDllReg.h"
#include "rtl/Rtl.h"

namespace nrw {

namespace {

// Entry i-1 names matrix month column i. There are twelve names, one for each of kMaxMeses.
const char *const kColunasMes[] = {"PrimeiroMes", "SegundoMes", "TerceiroMes",       "QuartoMes",
                                   "QuintoMes",   "SextoMes",   "SetimoMes",         "OitavoMes",
                                   "NonoMes",     "DecimoMes",  "DecimoPrimeiroMes", "DecimoSegundoMes"};

} // namespace

TnTesORAcompanhamentoClientes::TnTesORAcompanhamentoClientes(TnrwReport *_ARep) : TnrwBaseDll(_ARep) {}

TnTesORAcompanhamentoClientes::~TnTesORAcompanhamentoClientes() = default;

void TnTesORAcompanhamentoClientes::ImprimirInterno() {
  // The guard is built before ImprimirTudo, and the lambda it holds frees the queries and the
  // matrix through Liberar.
  const TnLiberarAoSair liberar([this] { Liberar(); });
  ImprimirTudo();
}

void TnTesORAcompanhamentoClientes::Liberar() {
  DestruirSQL(curContaReceber);
  DestruirSQL(curContaRecebida);
  DestruirSQL(cdsTotalPeriodo);
  DestruirSQL(cdsAcompanhamento);
}

void TnTesORAcompanhamentoClientes::ImprimirTudo() {
  // Nothing prints without an office list or when that list is empty.
  TnClientDataSet *escritorios = RepDataSet();
  if (!escritorios)
    return;
  escritorios->First();
  if (escritorios->Eof())
    return;

  // Set again on each run, because MontarListagem clears it after the first listing when there is
  // no break.
  FImprime = true;
  const TField *codigoEscrit = escritorios->FieldByName("CodigoEscrit");
  const TField *nomeEscrit = escritorios->FieldByName("NomeEscrit");
  const int qtdEscritorios = escritorios->RecordCount();

  TnpqPowerParam *params = Report->GetParams();
  // Only pQuebra 1 selects one listing per office. Any other value, blank included, gives a single
  // listing.
  FQuebra = StrToIntDef(params->GetValues("pQuebra"), 0) == 1 ? tqEscritorio : tqNenhum;
  FMascara = "##,###,##0.00";
  FOrdenar = StrToIntDef(params->GetValues("pOrdenar"), 1);
  FInformacao = StrToIntDef(params->GetValues("pInformacao"), 1);
  // The default of 1 means a blank parameter keeps only receivables with an invoice series and
  // number.
  FApenasFaturamento = StrToIntDef(params->GetValues("pApenasFaturamento"), 1) == 1;
  FCodigoEscrit = Trim(params->GetValues("pCodigoEscrit"));
  // The period must be loaded before the loop, because every query binds FDataInicial and
  // FDataFinal through Valores.
  CarregarPeriodo();

  RepParam("pTitulo", FInformacao == 1 ? "Conta Receber" : "Recebimentos");
  // The matrix is created once per run and emptied after each office.
  CriarMatriz();
  RepParam("pCodDescr", "Financeiro");

  int feitos = 0;
  while (!escritorios->Eof()) {
    const int codigo = codigoEscrit->AsInteger();
    if (FQuebra == tqEscritorio)
      RepParam("pCodDescr", FormatFloat("0000", codigo) + " " + nomeEscrit->AsString());
    // Without the break, the first office's queries already cover the whole office list. FImprime
    // then turns false, so later offices only advance the progress bar.
    if (FImprime) {
      if (FInformacao == 1)
        MontarMatrizContaReceber(codigo);
      else
        MontarMatrizRecebimentos(codigo);
    }
    // A true result from CSLShowProgress ends the loop before the next office.
    if (Report->CSLShowProgress(++feitos, qtdEscritorios))
      break;
    escritorios->Next();
    cdsAcompanhamento->EmptyDataSet();
    // Each office ends its page and restarts the page number.
    if (!Report->CSLIsPageEnd())
      Report->SetCSLIsPageEnd(true);
    Report->SetPageNo(0);
  }
}

// The period runs from the start date as entered to the last instant of the
// final date's month, in calendar-month columns. A period longer than the
// matrix's twelve months keeps its first twelve, as the dialog would set it.
void TnTesORAcompanhamentoClientes::CarregarPeriodo() {
  TnpqPowerParam *params = Report->GetParams();
  // A blank or invalid date becomes 0.
  FDataInicial = StrToDateDef(params->GetValues("pDataInicial"), 0);
  // Example: a final date on the 15th is moved to the last instant of that month.
  FDataFinal = EndOfTheMonth(StrToDateDef(params->GetValues("pDataFinal"), 0));
  FQtdMeses = MonthsBetween(FDataInicial, FDataFinal);
  // Example: a start in early February on a longer period is cut to the end of the following
  // January, which is IncMonth by 11.
  if (FQtdMeses > kMaxMeses) {
    FQtdMeses = kMaxMeses;
    FDataFinal = EndOfTheMonth(IncMonth(FDataInicial, kMaxMeses - 1));
    Report->MsgConfigurar({"Mensagem"});
    Report->MsgMensagem(tmAviso, "O período passa de 12 meses: o relatório considera de " + DateToStr(FDataInicial) +
                                     " a " + DateToStr(FDataFinal) + ".");
  }
  RepParam("pPeriodo", DateToStr(FDataInicial) + " a " + DateToStr(FDataFinal));

  // R1 to R12 are the month headers. R13 to R21 are the cell parameters reused by the line
  // printing. Headers beyond FQtdMeses stay blank.
  for (int i = 1; i <= 21; ++i)
    RepParam("R" + IntToStr(i), "");
  FPosicoesMes.fill(0);
  for (int i = 1; i <= FQtdMeses; ++i) {
    const TDateTime mes = IncMonth(FDataInicial, i - 1);
    RepParam("R" + IntToStr(i), FormatDateTime("mm/yyyy", mes));
    // The key is the month of the year, which is enough because there are at most twelve
    // consecutive months. Example: a three-month period starting in November gives November 1,
    // December 2, January 3. Other months stay 0.
    FPosicoesMes[static_cast<size_t>(MonthOf(mes))] = i;
  }
}

void TnTesORAcompanhamentoClientes::CriarMatriz() {
  cdsAcompanhamento = std::make_unique<TnClientDataSet>();
  TFieldDefs &defs = cdsAcompanhamento->FieldDefs();
  defs.Add("CodigoCliente", ftInteger);
  defs.Add("RazaoSocialCliente", ftString, 50);
  for (const char *coluna : kColunasMes)
    defs.Add(coluna, ftBCD);
  defs.Add("Soma", ftBCD);
  defs.Add("Percentual", ftFloat);
  cdsAcompanhamento->CreateDataSet();

  const TnClientDataSet &m = *cdsAcompanhamento;
  ixACodigoCliente = IndiceDe(m, "CodigoCliente");
  ixARazaoSocialCliente = IndiceDe(m, "RazaoSocialCliente");
  // ixAMes[0] stays unused, matching TCelulas.
  for (int i = 1; i <= kMaxMeses; ++i)
    ixAMes[static_cast<size_t>(i)] = IndiceDe(m, kColunasMes[i - 1]);
  ixATotal = IndiceDe(m, "Soma");
  ixAPercentual = IndiceDe(m, "Percentual");
}

// The office of the break as a bound value; without the break the office list.
std::string TnTesORAcompanhamentoClientes::CondicaoEscritorio(const std::string &coluna) const {
  // With the break, the office is a bound parameter. Without it, the condition is the office list,
  // or nothing when that list is blank.
  if (FQuebra == tqEscritorio)
    return "and " + coluna + " = :pCodigoEscrit ";
  if (FCodigoEscrit.empty())
    return "";
  return FilterInterval(coluna, FCodigoEscrit, tiCodigo, true, 0) + " ";
}

std::string TnTesORAcompanhamentoClientes::CondicoesFaturamento(const std::string &prefixo) const {
  if (!FApenasFaturamento)
    return "";
  // Keeps only receivables that have both an invoice series and a number.
  return " and " + prefixo + "SerieNS is not null and " + prefixo + "NumeroNS is not null ";
}

// The values follow the order in which :pDataInicial, :pDataFinal and :pCodigoEscrit appear in the
// statements.
Variant TnTesORAcompanhamentoClientes::Valores(int codigoEscrit) const {
  // Without the break the statements name no office: the extra value is ignored.
  return VarArrayOf({Variant::FromDate(FDataInicial), Variant::FromDate(FDataFinal), codigoEscrit});
}

// sql is used only on the first call. Later calls re-run the statement already held, with new
// values.
bool TnTesORAcompanhamentoClientes::AbrirOuReexecutar(TDataSetPtr &ds, const std::string &sql, int codigoEscrit) {
  if (!ds)
    ds = ExecutarSQL(sql, Valores(codigoEscrit));
  else
    RefreshSQL(ds.get(), Valores(codigoEscrit), true);
  ds->First();
  return !ds->Eof();
}

bool TnTesORAcompanhamentoClientes::AbrirMes(TDataSetPtr &ds, const std::string &sql, int codigoEscrit,
                                             const char *data, const char *valor, TColunasMes &ix) {
  // Read before opening, because ds is non-null afterwards.
  const bool primeira = !ds;
  if (!AbrirOuReexecutar(ds, sql, codigoEscrit))
    return false;
  if (primeira) {
    ix.CodigoCliente = IndiceDe(*ds, "CodigoCliente");
    ix.RazaoSocial = IndiceDe(*ds, "RazaoSocialCliente");
    ix.Data = IndiceDe(*ds, data);
    ix.Valor = IndiceDe(*ds, valor);
  }
  return true;
}

double TnTesORAcompanhamentoClientes::TotalPeriodo(const std::string &sql, int codigoEscrit) {
  AbrirOuReexecutar(cdsTotalPeriodo, sql, codigoEscrit);
  // An empty result gives a total of 0.
  return cdsTotalPeriodo->Eof() ? 0 : cdsTotalPeriodo->Fields(0)->AsFloat();
}

void TnTesORAcompanhamentoClientes::MontarMatrizContaReceber(int codigoEscrit) {
  // Rows are grouped by client and by the first day of the emission month. They are ordered by
  // client, then month, so each client's rows are contiguous for MontarListagem. Example: an
  // emission on the 17th is counted on the 1st of its month.
  const std::string sql =
      "select cr.CodigoCliente, CAST(cast(Extract(Year from cr.DataEmissaoCR) as varchar(4)) || '-' || "
      "cast(Extract(Month from cr.DataEmissaoCR) as varchar(2)) || '-01' as Date) DataEmissaoCR, "
      "cr.CODIGOESCRIT, sum(cr.ValorCR) ValorCr, c.RazaoSocialCliente from ContaReceber cr inner join "
      "Cliente c on cr.CodigoCliente = c.CodigoCliente where DataEmissaoCR between :pDataInicial and "
      ":pDataFinal " +
      CondicaoEscritorio("CODIGOESCRIT") + CondicoesFaturamento("") +
      " group by cr.CodigoCliente, DataEmissaoCR, cr.CODIGOESCRIT, c.RazaoSocialCliente  order by 1, 2";
  // An office without rows prints nothing, and FImprime stays true.
  if (!AbrirMes(curContaReceber, sql, codigoEscrit, "DataEmissaoCR", "ValorCr", ixCR))
    return;
  // The total of the whole period over all clients, used as the denominator of each share.
  const double total = TotalPeriodo("select sum(ValorCR) from ContaReceber where DataEmissaoCR between "
                                    ":pDataInicial and :pDataFinal " +
                                        CondicaoEscritorio("CODIGOESCRIT") + CondicoesFaturamento("") + " order by 1",
                                    codigoEscrit);
  MontarListagem(*curContaReceber, ixCR, total);
}

void TnTesORAcompanhamentoClientes::MontarMatrizRecebimentos(int codigoEscrit) {
  const std::string juncao = "from ContaReceber cr inner join ContaRecebida cb on cr.CodigoEscrit = "
                             "cb.CodigoEscrit and cr.NumeroDctoCR = cb.NumeroDctoCR ";
  // The month query and the total query share this text, so both cover the same receipts.
  const std::string condicoes = "where cb.DataRctoCR between :pDataInicial and :pDataFinal " +
                                CondicaoEscritorio("cr.CODIGOESCRIT") + CondicoesFaturamento("cr.");
  const std::string sql =
      "select cr.CodigoCliente, CAST(cast(Extract(Year from cb.DataRctoCR) as varchar(4)) || '-' || "
      "cast(Extract(Month from cb.DataRctoCR) as varchar(2)) || '-01' as Date) DataRctoCR, "
      "sum(cb.ValorRctoCR) ValorRctoCR, c.RazaoSocialCliente " +
      juncao + "inner join Cliente c on cr.CodigoCliente = c.CodigoCliente " + condicoes +
      "group by cr.CodigoCliente, DataRctoCR, c.RazaoSocialCliente order by 1, 2";
  if (!AbrirMes(curContaRecebida, sql, codigoEscrit, "DataRctoCR", "ValorRctoCR", ixCRB))
    return;
  const double total =
      TotalPeriodo("select sum(cb.ValorRctoCR) ValorRctoCR " + juncao + condicoes + " order by 1", codigoEscrit);
  MontarListagem(*curContaRecebida, ixCRB, total);
}

// One matrix row per client of the month query (ordered by client, then
// month); nothing is rounded. A period total of 0 gives every share 0.
void TnTesORAcompanhamentoClientes::MontarListagem(TnClientDataSet &mes, const TColunasMes &ix, double total) {
  // Cells 1 to 12: cliente restarts for each client, while listagem accumulates the month totals
  // of the whole listing.
  TCelulas cliente{}, listagem{};
  double totalCliente = 0;
  TnClientDataSet &m = *cdsAcompanhamento;
  for (mes.First(); !mes.Eof();) {
    const int codigo = mes.Fields(ix.CodigoCliente)->AsInteger();
    const std::string nome = mes.Fields(ix.RazaoSocial)->AsString();
    // A row whose month lies outside the period has position 0 and adds nothing. It still counts
    // for grouping, so a client with only such rows gets a row of zeros.
    const int p = FPosicoesMes[static_cast<size_t>(MonthOf(mes.Fields(ix.Data)->AsDateTime()))];
    if (p > 0) {
      const double valor = mes.Fields(ix.Valor)->AsFloat();
      cliente[static_cast<size_t>(p)] += valor;
      listagem[static_cast<size_t>(p)] += valor;
      totalCliente += valor;
    }
    mes.Next();
    // While the next row belongs to the same client, values keep accumulating. At a change of
    // client or at the end, the row is written.
    if (!mes.Eof() && mes.Fields(ix.CodigoCliente)->AsInteger() == codigo)
      continue;
    m.Append();
    m.Fields(ixACodigoCliente)->SetAsInteger(codigo);
    m.Fields(ixARazaoSocialCliente)->SetAsString(nome);
    for (int i = 1; i <= kMaxMeses; ++i)
      m.Fields(ixAMes[static_cast<size_t>(i)])->SetAsFloat(cliente[static_cast<size_t>(i)]);
    m.Fields(ixATotal)->SetAsFloat(totalCliente);
    // Example: a client total of 250 against a period total of 1000 gives 25.
    m.Fields(ixAPercentual)->SetAsFloat(total != 0 ? totalCliente * 100 / total : 0);
    m.Post();
    cliente.fill(0);
    totalCliente = 0;
  }

  ImprimirClientes();
  ImprimirTotais(listagem, total);
  // Without the break, the first listing already covers every chosen office, so later ones are
  // skipped.
  if (FQuebra == tqNenhum)
    FImprime = false;
}

} // namespace nrw

using nrw::TnTesORAcompanhamentoClientes;
NRW_REGISTER_REPORT(TnTesORAcompanhamentoClientes)
