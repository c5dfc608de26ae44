// The run: parameters, statement texts, opening and re-running the data sets
// and the office loop.
#include "nTesORExtratoMovimento.h"

#include <functional>

#include "app/Queries.h"
#include "data/Inclusion.h"
#include "data/SqlLiterals.h"
#include "engine/Report.h"
#include "nrwBaseDllReg.h"
#include "rtl/Rtl.h"

using namespace nrw;

namespace nrw {

TnTesORExtratoMovimento::TnTesORExtratoMovimento(TnrwReport *_ARep) : TnrwBaseDll(_ARep) {}

TnTesORExtratoMovimento::~TnTesORExtratoMovimento() = default;

// Dates default to 0, while pModelo and pQuebra default to 1; pQuebra 1 reads all offices together
// and any other value prints office by office.
void TnTesORExtratoMovimento::CarregarParametros() {
  FDataInicial = StrToDateDef(Report->GetParams()->GetValues("pDataInicial"), 0);
  FDataFinal = StrToDateDef(RepParam("pDataFinal"), 0);
  FModelo = StrToIntDef(RepParam("pModelo"), 1);
  FQuebra = StrToIntDef(RepParam("pQuebra"), 1);
}

// Returns an empty string when there is no client list; the result is stored in FInclusionCliente
// and appended by every statement.
std::string TnTesORExtratoMovimento::FiltroClientes() {
  const std::string lista = Report->GetParams()->GetValues("pCodigoCliente");
  if (Trim(lista).empty())
    return "";
  return FilterInterval("CodigoCliente", lista, tiCodigo, true, 3);
}

// Returns " 0=0 " when no office list is given, so "where " plus this still parses and the " and
// ..." clauses that follow remain valid. The prefix "ES" yields a condition on ES.CODIGOESCRIT.
std::string TnTesORExtratoMovimento::FiltroEscritorios(const std::string &prefixo) {
  const std::string lista = Trim(RepParam("pCodigoEscrit"));
  if (lista.empty())
    return " 0=0 ";
  const std::string coluna = prefixo.empty() ? "CODIGOESCRIT" : prefixo + ".CODIGOESCRIT";
  return FilterInterval(coluna, lista, tiCodigo, false, 2);
}

// Rewrites each CODIGOCLIENTE, in any case, onto the prefixed column (e.g. "sn." gives
// sn.CODIGOCLIENTE). The result always ends in CRLF, so with no filter the statement only gets a
// line break.
std::string TnTesORExtratoMovimento::FiltroClientesPrefixo(const std::string &prefixo) {
  std::string filtro;
  if (!Trim(FInclusionCliente).empty())
    filtro = StringReplace(FInclusionCliente, "CODIGOCLIENTE", prefixo + "CODIGOCLIENTE", rfReplaceAll | rfIgnoreCase);
  return filtro + "\r\n";
}

// The left join keeps an office that has no PessoaFinanceiro row, with a null name. The order by
// code is what ImprimirPorEscritorio walks.
std::string TnTesORExtratoMovimento::SqlEscritorios() {
  return Format(" select Es.CodigoEscrit ,Pf.Nome from Escritorio Es left outer join PessoaFinanceiro Pf "
                "on Es.CodigoEscrit = Pf.CodigoPessoaFin where %s  order by Es.CodigoEscrit ",
                {FiltroEscritorios("ES")});
}

// With one office, :pCodigoEscrit comes before the dates, matching the value order of
// ValoresPeriodo and ValoresAnterior. The earlier-balance set for one office is ordered by client
// and document; every other set is ordered by client and issue date.
std::string TnTesORExtratoMovimento::SqlContaReceber(bool anterior, bool umEscritorio) {
  std::string sql = "select CodigoCliente, DataEmissaoCR, NumeroDctoCR, ValorCR, StatusCR, SerieNS, "
                    "NumeroNS, CodigoEscrit, ObservCr  from ContaReceber ";
  if (umEscritorio)
    sql += " where CodigoEscrit = :pCodigoEscrit ";
  else
    sql += "where " + FiltroEscritorios("");
  if (anterior)
    sql += " and DataEmissaoCR < :pDataInicial ";
  else
    sql += " and DataEmissaoCR between :pDataInicial and :pDataFinal ";
  sql += FiltroClientesPrefixo("");
  sql += (umEscritorio && anterior) ? " order by 1, 3" : " order by 1, 2";
  return sql;
}

std::string TnTesORExtratoMovimento::SqlContaRecebida(bool anterior, bool umEscritorio) {
  // The refund's invoice is looked up, not joined: SERVICOVARIAVEL has no
  // key, and a joined twin row would print the receipt twice. Of several
  // invoices that carried it, the first one issued counts.
  std::string sql = "select cr.CodigoCliente, cb.NumeroDctoCr, cb.DataRctoCR, cb.ValorRctoCR, "
                    "cb.ValorDevolver, cb.MultaRctoCR, cb.JuroRctoCR, cb.DescontoRctoCR, "
                    "cb.CodigoEscrit, cb.DataDevValor, "
                    "(select min(sn.DataEmissaoNS) from ServicoVariavel vc "
                    "inner join ServicoNota sn "
                    "on sn.CodigoEscrit = vc.CodigoEscrit "
                    "and sn.SerieNS = vc.SerieNS "
                    "and sn.NumeroNS = vc.NumeroNS "
                    "where vc.CodigoEscrit = cb.CodigoEscrit "
                    "and vc.CodigoCliente = cr.CodigoCliente "
                    "and vc.CodigoServicoEscrit = cb.CodigoServicoEscritDev "
                    "and vc.ValorTotalServVar = cb.ValorDevolver "
                    "and vc.DataServVar = cb.DataRctoCR) DataEmissaoNS, "
                    "CB.OrigemDado ";
  // Only the period set carries the receipt's remark.
  if (!anterior)
    sql += ", cb.ObservRcto ";
  sql += "from ContaRecebida cb ";
  // A receipt with no matching receivable still comes through with a null client, unless a client
  // filter on cr.CodigoCliente drops it.
  sql += "left outer join ContaReceber cr ";
  sql += "on cb.CodigoEscrit = cr.CodigoEscrit ";
  sql += "and cb.NumeroDctoCR = cr.NumeroDctoCr ";
  if (umEscritorio)
    sql += " where cb.CodigoEscrit = :pCodigoEscrit ";
  else
    sql += "where " + FiltroEscritorios("CB");
  if (anterior)
    sql += " and cb.DataRctoCR < :pDataInicial ";
  else
    sql += " and cb.DataRctoCR between :pDataInicial and :pDataFinal ";
  sql += FiltroClientesPrefixo("cr.");
  sql += " order by 2 ";
  return sql;
}

namespace {

// Joins each invoice to its items and each item to its service, whose TipoServico separates
// credits and bonuses (< 0) from charges.
const char *const kJuncaoItens = "from ServicoNota sn "
                                 "inner join ServicoNotaItem sni "
                                 "on sn.CodigoEscrit = sni.CodigoEscrit "
                                 "and sn.SerieNS = sni.SerieNS "
                                 "and sn.NumeroNS = sni.NumeroNS "
                                 "inner join ServicoEscrit se "
                                 "on sni.CodigoServicoEscrit = se.CodigoServicoEscrit ";

// Gives one row per invoice, splitting the item total into ValorBruto (non-negative service types)
// and ValorCreditoBonif (negative types). Its single "where " is where the all-offices variant
// cuts the text.
const char *const kNotaPorNota =
    "select sn.SerieNS, sn.NumeroNS, sn.CodigoCliente, sn.DataEmissaoNS, sum(case when se.TipoServico < 0 "
    "then 0 else sni.VALORTOTALSERVNOTAITEM end) ValorBruto, sum(coalesce(case when se.TipoServico < 0 "
    "then sni.VALORTOTALSERVNOTAITEM else 0 end, 0)) ValorCreditoBonif, sn.ValorLiquido, sn.ValorIRRF, "
    "sn.ValorCSLL, sn.ValorPIS, sn.ValorCOFINS, sn.ValorINSS, sn.ValorISSRetido, sn.VistaPrazo, "
    "sn.CodigoEscrit, sn.Observnota Observacao, cast(0 as Integer) NotaCalculada from ServicoNota sn "
    "join ServicoNotaItem sni on sni.CodigoEscrit = sn.CodigoEscrit and sni.SerieNs = sn.SerieNs and "
    "sni.NumeroNs = sn.NumeroNs join ServicoEscrit se on se.CodigoServicoEscrit = sni.CodigoServicoEscrit "
    "where sn.CodigoEscrit = :pCodigoEscrit  and sn.DataEmissaoNS between :pDataInicial and :pDataFinal ";

// Lists every non-aggregated column of kNotaPorNota, as the grouping requires.
const char *const kAgrupaPorNota =
    "group by sn.SerieNS,sn.NumeroNS,sn.CodigoCliente,sn.DataEmissaoNS,sn.ValorLiquido,sn.ValorIRRF,"
    "sn.ValorCSLL,sn.ValorPIS,sn.ValorCOFINS,sn.ValorINSS,sn.ValorISSRetido,sn.VistaPrazo,sn.CodigoEscrit,"
    "sn.Observnota ";

} // namespace

// Builds one of three shapes: per-invoice totals for models 2 and 3 in the period, sums per
// invoice and service type for the earlier balance, or one row per item otherwise. Only
// uncancelled invoices are read. The earlier balance for all offices keeps only VistaPrazo = 2;
// for one office it keeps every invoice.
std::string TnTesORExtratoMovimento::SqlNotaFiscal(bool anterior, int modelo, bool umEscritorio) {
  const std::string validas = " and sn.CanceladaNS = " + ValorParaSQL(Variant("0"), ftString);
  const std::string clientes = FiltroClientesPrefixo("sn.");

  if (!anterior && (modelo == 2 || modelo == 3)) {
    if (umEscritorio)
      return kNotaPorNota + clientes + validas + kAgrupaPorNota + " order by 3, 4, 1, 2";
    // All offices: the same text up to its last "where ", then the office list.
    std::string sql = kNotaPorNota;
    // The + 6 keeps "where " itself. Everything after it, the office and date conditions, is
    // rebuilt with the office list.
    sql = sql.substr(0, sql.rfind("where ") + 6);
    return sql + FiltroEscritorios("sn") + " and sn.DataEmissaoNS between :pDataInicial and :pDataFinal " + clientes +
           validas + " " + kAgrupaPorNota + " order by 3, 4, 1, 2";
  }

  std::string sql = umEscritorio ? "select sn.SerieNS, sn.NumeroNS, sn.ValorIRRF, sn.ValorCSLL, sn.ValorPIS, "
                                   "sn.ValorCOFINS, sn.ValorINSS, sn.ValorISSRetido, se.TipoServico, "
                                   "cast(0 as Integer) NotaCalculada, "
                                 : "select sn.SerieNS, sn.NumeroNS, sn.ValorIRRF, sn.ValorCSLL, sn.ValorPIS, "
                                   "sn.ValorCOFINS, sn.ValorINSS, sn.ValorISSRetido, se.TipoServico, "
                                   "cast(0 as Integer) NotaCalculada ,";
  if (anterior)
    sql += "sn.CodigoEscrit, sum(sni.ValorTotalServNotaItem) ValorTotalServNotaItem ";
  else
    // The invoice's office closes the list so that a receivable finds the
    // invoice of its own office when all offices are read together.
    sql += "case when se.TipoServico < 0 then 0 else sni.VALORTOTALSERVNOTAITEM end "
           "ValorTotalServNotaItem, coalesce(case when se.TipoServico < 0 then sni.VALORTOTALSERVNOTAITEM "
           "else 0 end, 0) ValorCreditoBonif, sn.CodigoCliente, sn.DataEmissaoNS, sni.CodigoServicoEscrit, "
           "sni.ObsServNotaItem Observacao, sn.VistaPrazo, sn.ValorLiquido , sn.CodigoEscrit ";
  sql += kJuncaoItens;
  if (umEscritorio)
    sql += "where sn.CodigoEscrit = :pCodigoEscrit ";
  else
    sql += "where " + FiltroEscritorios("SN");
  if (!anterior)
    sql += " and sn.DataEmissaoNS between :pDataInicial and :pDataFinal ";
  else if (umEscritorio)
    sql += " and sn.DataEmissaoNS < :pDataInicial ";
  else
    sql += " and sn.DataEmissaoNS < :pDataInicial and sn.VistaPrazo = 2 ";
  sql += clientes + validas;
  // An invoice with both positive and negative service types gives two rows here, one per
  // TipoServico.
  if (anterior)
    sql += " group by sn.SerieNS, sn.NumeroNS, sn.ValorIRRF, sn.ValorCSLL, sn.ValorPIS, sn.ValorCOFINS, "
           "sn.ValorINSS, sn.ValorISSRetido, se.TipoServico, sn.CodigoEscrit ";
  else
    sql += " order by 3, 4, 1, 2 ";
  return sql;
}

// With a client filter, its "and" words become "where", so the list is restricted to the same
// clients. FCliente points into a mapper owned by the returned set.
TnTesORExtratoMovimento::TDataSetPtr TnTesORExtratoMovimento::AbrirListaClientes() {
  std::string sql = " select CodigoCliente ,RazaoSocialCliente ,InscrFederal from Cliente ";
  if (!FInclusionCliente.empty())
    sql += StringReplace(FInclusionCliente, "and", "where", rfIgnoreCase);
  sql += " order by CodigoCliente ";
  TDataSetPtr ds = ExecutarSQL(sql, Variant());
  // The key search finds a client by its code: the list's own order, made
  // explicit because the data layer searches only by index field names.
  ds->SetIndexFieldNames("CodigoCliente");
  FCliente = &ds->Mapper<TnMapperCliente>();
  return ds;
}

TnTesORExtratoMovimento::TDataSetPtr TnTesORExtratoMovimento::AbrirEscritorios() {
  TDataSetPtr ds = ExecutarSQL(SqlEscritorios(), Variant());
  FEscritorio = &ds->Mapper<TnMapperEscritorio>();
  return ds;
}

// The office, when given, comes first, matching the :pCodigoEscrit that leads the one-office
// statements.
Variant TnTesORExtratoMovimento::ValoresPeriodo(std::optional<int> escritorio) const {
  if (escritorio)
    return VarArrayOf({Variant(*escritorio), Variant::FromDate(FDataInicial), Variant::FromDate(FDataFinal)});
  return VarArrayOf({Variant::FromDate(FDataInicial), Variant::FromDate(FDataFinal)});
}

Variant TnTesORExtratoMovimento::ValoresAnterior(std::optional<int> escritorio) const {
  if (escritorio)
    return VarArrayOf({Variant(*escritorio), Variant::FromDate(FDataInicial)});
  return VarArrayOf({Variant::FromDate(FDataInicial)});
}

namespace {

// Opens the statement on the first call; later calls re-run it in place.
void AbrirOuReexecutar(std::unique_ptr<TnClientDataSet> &ds, const Variant &valores,
                       const std::function<std::string()> &texto) {
  // The text is built only on the first call, so that call fixes the statement's shape (one office
  // or all); later calls change only the values.
  if (!ds)
    ds = ExecutarSQL(texto(), valores);
  else
    RefreshSQL(ds.get(), valores, true);
}

} // namespace

// The mapper pointer is fetched again after every open or re-run.
void TnTesORExtratoMovimento::AbrirContaReceber(std::optional<int> escritorio) {
  AbrirOuReexecutar(curContaReceber, ValoresPeriodo(escritorio),
                    [&] { return SqlContaReceber(false, escritorio.has_value()); });
  FContaReceber = &curContaReceber->Mapper<TnMapperContaReceber>();
}

void TnTesORExtratoMovimento::AbrirContaRecebida(std::optional<int> escritorio) {
  AbrirOuReexecutar(cdsContaRecebida, ValoresPeriodo(escritorio),
                    [&] { return SqlContaRecebida(false, escritorio.has_value()); });
  FRecebimento = &cdsContaRecebida->Mapper<TnMapperContaRecebida>();
}

void TnTesORExtratoMovimento::AbrirNotaFiscal(std::optional<int> escritorio) {
  AbrirOuReexecutar(cdsNotaFiscal, ValoresPeriodo(escritorio),
                    [&] { return SqlNotaFiscal(false, FModelo, escritorio.has_value()); });
  FNotaFiscal = &cdsNotaFiscal->Mapper<TnMapperNotaFiscal>();
  // Drops any filter left on the set from the previous office before this office's lines are
  // built.
  cdsNotaFiscal->SetFiltered(false);
  cdsNotaFiscal->SetFilter("");
}

// Progress shows 1 to 3, one step per statement. Earlier invoices always use shape 1, whatever
// FModelo is.
void TnTesORExtratoMovimento::AbrirSaldoAnterior(std::optional<int> escritorio) {
  const Variant valores = ValoresAnterior(escritorio);
  Report->CSLShowProgress(1, 3);
  AbrirOuReexecutar(curContaReceberSaldoAnt, valores, [&] { return SqlContaReceber(true, escritorio.has_value()); });
  Report->CSLShowProgress(2, 3);
  AbrirOuReexecutar(cdsContaRecebidaSaldoAnt, valores, [&] { return SqlContaRecebida(true, escritorio.has_value()); });
  Report->CSLShowProgress(3, 3);
  AbrirOuReexecutar(cdsNotaFiscalSaldoAnt, valores, [&] { return SqlNotaFiscal(true, 1, escritorio.has_value()); });
  FSaldoContaReceber = &curContaReceberSaldoAnt->Mapper<TnMapperContaReceber>();
  FSaldoRecebimento = &cdsContaRecebidaSaldoAnt->Mapper<TnMapperContaRecebida>();
  FSaldoNotaFiscal = &cdsNotaFiscalSaldoAnt->Mapper<TnMapperNotaFiscal>();
}

// The client filter is set before any statement is built, because every Sql* text reads it. The
// guard frees every data set on each way out. After printing, the page is closed if still open,
// numbering is reset, and the lines buffered in cdsDados are discarded.
void TnTesORExtratoMovimento::ImprimirInterno() {
  CarregarParametros();
  ConfigurarTitulosColunas();
  FMascara = "##,###,##0.00";
  FTotalEscritAtual = 0;
  FTemLctoEscritAtual = false;
  FInclusionCliente = FiltroClientes();
  const TnLiberarAoSair liberar([this] { DestruirConsultas(); });
  cdsDados = CriarDados();
  curClientes = AbrirListaClientes();
  curEscrit = AbrirEscritorios();
  if (FQuebra == 1)
    ImprimirSemQuebra();
  else
    ImprimirPorEscritorio();
  if (!Report->CSLIsPageEnd())
    Report->SetCSLIsPageEnd(true);
  Report->SetPageNo(0);
  cdsDados->CancelUpdates();
}

// Every set is opened once for all offices, under the caption "Financeiro".
void TnTesORExtratoMovimento::ImprimirSemQuebra() {
  RepParam("pNomeEscritL", "Financeiro");
  AbrirContaReceber(std::nullopt);
  AbrirContaRecebida(std::nullopt);
  AbrirNotaFiscal(std::nullopt);
  AbrirSaldoAnterior(std::nullopt);
  MontarLinhas();
  ImprimirDados();
}

// For each office: caption, open or re-run the six sets, build and print its lines with
// ASaldoAtual reset, then clear the lines. The total prints when the next office's code differs or
// the list ends, and only if the office had entries; every office ends its page.
void TnTesORExtratoMovimento::ImprimirPorEscritorio() {
  curEscrit->First();
  while (!curEscrit->Eof()) {
    const int codigo = FEscritorio->CodigoEscrit->AsInteger();
    const std::string nome = FEscritorio->Nome->AsString();
    RepParam("pNomeEscritL", FormatFloat("0000", codigo) + " " + nome);
    AbrirContaReceber(codigo);
    AbrirContaRecebida(codigo);
    AbrirNotaFiscal(codigo);
    AbrirSaldoAnterior(codigo);
    MontarLinhas();
    ASaldoAtual = 0;
    ImprimirDados();

    cdsDados->EmptyDataSet();
    // The next office's lines are built and scaled in the order they are
    // added: the print index would move a line as its values change.
    cdsDados->SetIndexFieldNames("");
    curEscrit->Next();
    if ((curEscrit->Eof() || FEscritorio->CodigoEscrit->AsInteger() != codigo) && FTemLctoEscritAtual)
      ImprimirTotalEscritorio(nome);
    FTotalEscritAtual = 0;
    FTemLctoEscritAtual = false;
    RepEndOfPage(true);
  }
}

// The mapper pointers live inside the data sets, so each one is cleared along with them.
void TnTesORExtratoMovimento::DestruirConsultas() {
  DestruirSQL(curContaReceber);
  DestruirSQL(cdsContaRecebida);
  DestruirSQL(cdsNotaFiscal);
  DestruirSQL(cdsContaRecebidaSaldoAnt);
  DestruirSQL(cdsNotaFiscalSaldoAnt);
  DestruirSQL(curContaReceberSaldoAnt);
  DestruirSQL(curClientes);
  DestruirSQL(curEscrit);
  cdsDados.reset();
  FCliente = nullptr;
  FDados = nullptr;
  FEscritorio = nullptr;
  FRecebimento = nullptr;
  FSaldoRecebimento = nullptr;
  FNotaFiscal = nullptr;
  FSaldoNotaFiscal = nullptr;
  FSaldoContaReceber = nullptr;
  FContaReceber = nullptr;
}

} // namespace nrw

NRW_REGISTER_REPORT(TnTesORExtratoMovimento)
