// The run: parameters, the four queries, the deduction of receipts in memory,
// the report title and the lookups the printing uses.
#include "nTesORContaReceber.h"

#include "app/Queries.h"
#include "data/Inclusion.h"
#include "data/SqlLiterals.h"
#include "engine/Report.h"
#include "nrwBaseDllReg.h"
#include "rtl/Rtl.h"
#include "suite/AbatimentoRecebidas.h"

using namespace nrw;

namespace nrw {

namespace {

// Maps pOrdenar to the columns of the titles' order. Any value not listed, 1 included, gives
// client then document number. Values 7 and 8 put the due date first, which is what
// OrdemPorVencimento tests when grouping by due day. With the office break the office comes first,
// for example ordenar 4 gives "sc.CodigoEscrit, c.RazaoSocialCliente, cr.NumeroDctoCR".
std::string OrdemSemQuebra(int ordenar) {
  switch (ordenar) {
  case 2:
    return "cr.CodigoCliente, cr.DataVctoCR";
  case 3:
    return "cr.CodigoCliente, ValorCR";
  case 4:
    return "c.RazaoSocialCliente, cr.NumeroDctoCR";
  case 5:
    return "c.RazaoSocialCliente, cr.DataVctoCR";
  case 6:
    return "c.RazaoSocialCliente, ValorCR";
  case 7:
    return "cr.DataVctoCR, cr.CodigoCliente";
  case 8:
    return "cr.DataVctoCR, c.RazaoSocialCliente";
  case 9:
    return "cr.CodigoCliente, cr.DataEmissaoCR";
  case 10:
    return "c.RazaoSocialCliente, cr.DataEmissaoCR";
  case 11:
    return "cr.DataEmissaoCR, cr.CodigoCliente";
  case 12:
    return "cr.DataEmissaoCR, c.RazaoSocialCliente";
  default:
    return "cr.CodigoCliente, cr.NumeroDctoCR";
  }
}

// An inclusion-list condition on one column followed by a blank, or a single
// blank when the list is blank.
std::string Inclusao(const std::string &coluna, const std::string &texto) {
  // A blank list still yields one blank, so the fragments concatenated after it stay separated
  // from the text before.
  if (Trim(texto).empty())
    return " ";
  // The trailing blank keeps this condition apart from whatever fragment is appended next.
  return FilterInterval(coluna, texto, tiDescricao, 0, true, 0) + " ";
}

// Dates as bound values: the query's ":pDataFinal" first, ":pDataInicial" second.
Variant Datas(TDateTime final, TDateTime inicial, bool comInicial) {
  // The start date is bound only when the statement holds the start-date condition, which the
  // callers add exactly when FDataInicial is not 0.
  if (comInicial)
    return VarArrayOf({Variant::FromDate(final), Variant::FromDate(inicial)});
  return VarArrayOf({Variant::FromDate(final)});
}

} // namespace

TnTesORContaReceber::TnTesORContaReceber(TnrwReport *_ARep) : TnrwBaseDll(_ARep) {}

TnTesORContaReceber::~TnTesORContaReceber() = default;

void TnTesORContaReceber::SetValues(const std::string &name, const std::string &value) {
  Report->GetParams()->SetValues(name, value);
}

void TnTesORContaReceber::ImprimirInterno() {
  // Liberar is handed to a guard held for the whole run, so releasing the datasets and the
  // calculator is tied to leaving this method.
  const TnLiberarAoSair liberar([this] { Liberar(); });
  ImprimirTudo();
}

void TnTesORContaReceber::ImprimirTudo() {
  TnpqPowerParam *params = Report->GetParams();
  auto texto = [params](const char *nome) { return params->GetValues(nome); };

  // A blank or unreadable date becomes 0, and 0 means "no date" throughout. With FDataInicial at 0
  // the queries drop their start-date condition, and MontarTitulo leaves the period out of the
  // title.
  FDataBase = StrToDateDef(texto("pDataBase"), 0);
  FDataInicial = StrToDateDef(texto("pDataInicial"), 0);
  FDataFinal = StrToDateDef(texto("pDataFinal"), 0);
  FMoeda = StrToIntDef(texto("pCodigoMoeda"), 0);
  FDataFiltrar = StrToIntDef(texto("pDataFiltrar"), 0);
  FNumeroTitulosVencidos = StrToIntDef(texto("pNumeroTitulosVencidos"), 0);
  FMascara = "##,###,##0.00";

  // Model 1 (financial) leaves out titles with STATUSCR 3 and takes receipts whatever their date.
  // The other model takes only receipts dated up to the final date.
  FModelo = StrToIntDef(texto("pModelo"), 0) == 1 ? sFinanceiro : sContabil;
  // A declared flag is always present: its value decides.
  FExibirObservacao = StrToIntDef(texto("pExibirObservacao"), 0) == 1;

  // Filter values 1 and 2 select titles by due date and any other value by issue date. Value 2
  // also adds the overdue-count condition in AbrirTitulos.
  const bool porVencimento = FDataFiltrar == 1 || FDataFiltrar == 2;
  FColunaData = porVencimento ? "DataVctoCR" : "DataEmissaoCR";
  SetValues("pDescrData", porVencimento ? "Vencimento" : "Emissão");

  // The office break is on unless pQuebra is exactly "1".
  FQuebraPorEscrit = texto("pQuebra") != "1";
  FOrdenar = StrToIntDef(texto("pOrdenar"), 1);
  FImprimirColuna = StrToIntDef(RepParam("pImprimirColuna"), 1);
  // Read from layout section 10 before printing, so ContaComBanco can fit each cash account's
  // description to that field.
  FLarguraCobrador = LarguraCobrador();
  FOrderBy = (FQuebraPorEscrit ? "sc.CodigoEscrit, " : "") + OrdemSemQuebra(FOrdenar);

  // The "cr." forms serve the queries that join ContaReceber. The bare forms serve the SERVICONOTA
  // query in AbrirPeriodosNota.
  FInclusionEscrit = Inclusao("cr.CodigoEscrit", texto("pCodigoEscrit"));
  FInclusionEscritSN = Inclusao("CodigoEscrit", texto("pCodigoEscrit"));
  FInclusionCliente = Inclusao("CodigoCliente", texto("pCodigoCliente"));
  FInclusionClienteAlias = Inclusao("cr.CodigoCliente", texto("pCodigoCliente"));
  FInclusionContaCaixaAlias = Inclusao("cr.CODIGOCAIXACONTA", texto("pContaCaixa"));

  Report->CSLShowProgress(1, 5);
  AbrirClientes();
  Report->CSLShowProgress(2, 5);
  AbrirTitulos();
  Report->CSLShowProgress(3, 5);
  AbrirRecebidas();
  Report->CSLShowProgress(4, 5);
  // pTipo counts from 1 in the dialog and the calculation type counts from 0, so pTipo 2 becomes
  // type 1. The calculator has to exist before MontarTitulo, which asks it for the quote
  // description.
  FCalculoInadimp = std::make_unique<TnCalculoInadimplencia>(
      StrToIntDef(texto("pCalcularJuros"), 0) == 1, FDataBase, FMoeda,
      static_cast<TnTipoCalculoInadimplencia>(StrToIntDef(texto("pTipo"), 1) - 1));
  // Note periods are loaded only when the extra column shows them.
  if (FImprimirColuna == 2)
    AbrirPeriodosNota();
  Report->CSLShowProgress(5, 5);
  SetValues("pTituloRel", MontarTitulo());
  // Without the office break there is no office heading, so a fixed name is shown instead.
  if (!FQuebraPorEscrit)
    SetValues("pNomeEscritorio", "Financeiro");

  if (StrToIntDef(texto("pApenasTotal"), 0) == 1)
    ImprimirApenasTotal();
  else
    ImprimirDetalhado();
}

// Clearing the after-section handler stops the report from calling this object's header methods
// once the run is over.
void TnTesORContaReceber::Liberar() {
  FCalculoInadimp.reset();
  DestruirSQL(curEscritorio);
  DestruirSQL(cdsContaReceber);
  DestruirSQL(cdsCliente);
  DestruirSQL(cdsContaRecebida);
  DestruirSQL(cdsCaixaConta);
  Report->SetOnAfterSection(TnOnAfterSection());
  DestruirSQL(curServicoNota);
  FContaContrato.Liberar();
}

// Lists the distinct clients having a contract and a title in the date range. The list is indexed
// by client code so the printing can find a group's client with FindKey.
void TnTesORContaReceber::AbrirClientes() {
  std::string sql = " select distinct  c.CodigoCliente,  c.RazaoSocialCliente,  c.DDDFoneCliente,  "
                    "sc.CodigoCaixaConta,  c.NumeroFoneCliente  from Cliente c,  ContaReceber cr,  "
                    "ServicoContrato sc  where cr.CodigoEscrit = sc.CodigoEscrit  and cr.CodigoCliente = "
                    "sc.CodigoCliente  and sc.CodigoCliente = c.CodigoCliente  and cr.";
  // The statement ends in "cr.", so the chosen date column completes the condition.
  sql += FColunaData + " <= :pDataFinal ";
  sql += FInclusionClienteAlias + FInclusionContaCaixaAlias;
  if (FDataInicial != 0)
    sql += " and cr." + FColunaData + " >= :pDataInicial ";
  sql += " order by 1";
  cdsCliente = ExecutarSQL(sql, Datas(FDataFinal, FDataInicial, FDataInicial != 0));
  ixCCodigoCaixaConta = IndiceDe(*cdsCliente, "CodigoCaixaConta");
  ixCRazaoSocial = IndiceDe(*cdsCliente, "RazaoSocialCliente");
  ixCDDDFone = IndiceDe(*cdsCliente, "DDDFoneCliente");
  ixCNumeroFone = IndiceDe(*cdsCliente, "NumeroFoneCliente");
  cdsCliente->SetIndexFieldNames("CodigoCliente");
}

// Titles are summed over the grouped columns, so rows that share all of them print as one title
// carrying the total value.
void TnTesORContaReceber::AbrirTitulos() {
  std::string sql = "select sc.CodigoEscrit,  cr.CodigoCliente,  c.RazaoSocialCliente,  cr.NumeroDctoCR,  "
                    "cr.SERIENS,  cr.NUMERONS,  cr.DataVctoCR,  cr.CodigoCaixaConta,  cr.OBSERVCR,  "
                    "sum(cr.ValorCR) ValorCR,  cr.DataEmissaoCR, snc.NfseNumero from ContaReceber cr join "
                    "ServicoContrato sc on cr.CodigoEscrit = sc.CodigoEscrit and cr.CodigoCliente = "
                    "sc.CodigoCliente join Cliente c on sc.CodigoCliente = c.CodigoCliente left join "
                    "SERVICONOTACOMPLEM snc on snc.CODIGOESCRIT = cr.CODIGOESCRIT and snc.SERIENS = cr.SERIENS "
                    "and snc.NUMERONS = cr.NUMERONS where cr.";
  sql += FColunaData + " <= :pDataFinal ";
  if (FModelo == sFinanceiro)
    sql += " and cr.STATUSCR <> 3";
  // Keeps only clients who have, in the same office, at least pNumeroTitulosVencidos titles due in
  // the period that are not status 3. For example, with 3 required, a client with two such titles
  // is dropped entirely, and with 0 every client passes.
  if (FDataFiltrar == 2) {
    // With a blank start date the count's period is open at the start, rather
    // than naming a start date that nothing binds.
    sql += std::string(" and exists (select 1 ") + " from contareceber cr2 " +
           " where cr2.codigoescrit = cr.codigoescrit " + " and cr2.codigocliente = cr.codigocliente " +
           (FDataInicial != 0 ? " and cr2.datavctocr between :pDataInicial and :pDataFinal "
                              : " and cr2.datavctocr <= :pDataFinal ") +
           " and cr2.statuscr <> 3 having count(*) >= " + ValorParaSQL(Variant(FNumeroTitulosVencidos)) + ") ";
  }
  sql += FInclusionEscrit + FInclusionClienteAlias + FInclusionContaCaixaAlias;
  // Written-off clients are left out only when pClientesBaixados is 0. This test is skipped under
  // the overdue-count filter, whose dialog also disables this option.
  if (FDataFiltrar != 2 && StrToIntDef(Report->GetParams()->GetValues("pClientesBaixados"), 1) == 0)
    sql += "and sc.DataBaixaCliente is null ";
  if (FDataInicial != 0)
    sql += " and cr." + FColunaData + " >= :pDataInicial ";
  sql += std::string("group by sc.CodigoEscrit, cr.CodigoCliente,") + " c.RazaoSocialCliente, " + "cr.NumeroDctoCR, " +
         "cr.SERIENS, " + "cr.NUMERONS, " + "cr.DataEmissaoCR, " + "snc.NfseNumero, " + "cr.DataVctoCR, " +
         "cr.CodigoCaixaConta, " + "cr.OBSERVCR " + " order by " + FOrderBy;
  cdsContaReceber = ExecutarSQL(sql, Datas(FDataFinal, FDataInicial, FDataInicial != 0));
  const TnClientDataSet &cr = *cdsContaReceber;
  ixCRCodigoCliente = IndiceDe(cr, "CodigoCliente");
  ixCRNumeroDctoCR = IndiceDe(cr, "NumeroDctoCR");
  ixCRSerieNS = IndiceDe(cr, "SERIENS");
  ixCRNumeroNS = IndiceDe(cr, "NUMERONS");
  ixCRDataVctoCR = IndiceDe(cr, "DataVctoCR");
  ixCRDataEmiCR = IndiceDe(cr, "DataEmissaoCR");
  ixCRCodigoCaixaConta = IndiceDe(cr, "CodigoCaixaConta");
  ixCRObserv = IndiceDe(cr, "OBSERVCR");
  ixCRValorCR = IndiceDe(cr, "ValorCR");
  ixSNCNfseNumero = IndiceDe(cr, "NfseNumero");
  // The office column's index is set only with the break. Every read of it is guarded by
  // FQuebraPorEscrit.
  if (FQuebraPorEscrit)
    ixCRCodigoEscrit = IndiceDe(cr, "CodigoEscrit");
}

// With the break, receipts are ordered by office, client and document; otherwise only by office
// and client.
std::string TnTesORContaReceber::MontarGroupByRecebidas() const {
  return std::string(" group by cr.CodigoEscrit, cr.CodigoCliente, cb.NumeroDctoCR ") +
         (FQuebraPorEscrit ? "order by 1, 2, 3" : "order by 1, 2");
}

void TnTesORContaReceber::AbrirRecebidas() {
  // Each (office, client, document) gets one amount: received plus discount, with a null part
  // counting as 0. For example, 90 received and 10 discount deducts 100.
  std::string sql = std::string("select cr.CodigoEscrit, cr.CodigoCliente,") + " cb.NumeroDctoCR, " +
                    "sum(coalesce(cb.ValorRctoCR, 0) + coalesce(cb.DescontoRctoCR, 0)) ValorRctoCR " +
                    "from ContaRecebida cb " + "join ContaReceber cr " + "on cr.CodigoEscrit = cb.CodigoEscrit " +
                    "and cr.NumeroDctoCR = cb.NumeroDctoCR ";
  // Stays null in the financial model, whose statement has no bound values.
  Variant valores = Variant::Null();
  if (FModelo == sFinanceiro) {
    sql += " where cr.STATUSCR <> 3 ";
  } else {
    sql += " where cb.DataRctoCR <= :pDataFinal ";
    valores = VarArrayOf({Variant::FromDate(FDataFinal)});
  }
  sql += FInclusionEscrit + FInclusionClienteAlias + MontarGroupByRecebidas();
  cdsContaRecebida = ExecutarSQL(sql, valores);
  if (FQuebraPorEscrit)
    ixRRCodigoEscrit = IndiceDe(*cdsContaRecebida, "CodigoEscrit");
  ixRRCodigoCliente = IndiceDe(*cdsContaRecebida, "CodigoCliente");
  ixRRNumeroDctoCR = IndiceDe(*cdsContaRecebida, "NumeroDctoCR");
  ixRRValorCR = IndiceDe(*cdsContaRecebida, "ValorRctoCR");
}

// Unlike the other queries, this statement names the start date first, and the values are bound in
// that order.
void TnTesORContaReceber::AbrirPeriodosNota() {
  std::string sql = "select CODIGOESCRIT ,SERIENS ,NUMERONS ,CODIGOCLIENTE ,PERIODONOTA from "
                    "SERVICONOTA  where DATAEMISSAONS between :pDataInicial and :pDataFinal ";
  // Without the office break column 1 is left out, so the order matches the three-field index set
  // below.
  sql += FInclusionEscritSN + FInclusionCliente + " order by " + (FQuebraPorEscrit ? "1 ,2 ,3 ,4 " : "2, 3, 4 ");
  curServicoNota = ExecutarSQL(sql, VarArrayOf({Variant::FromDate(FDataInicial), Variant::FromDate(FDataFinal)}));
  const TnClientDataSet &sn = *curServicoNota;
  ixSnCODIGOESCRIT = IndiceDe(sn, "CODIGOESCRIT");
  ixSnSERIENS = IndiceDe(sn, "SERIENS");
  ixSnNUMERONS = IndiceDe(sn, "NUMERONS");
  ixSnCODIGOCLIENTE = IndiceDe(sn, "CODIGOCLIENTE");
  ixSnPERIODONOTA = IndiceDe(sn, "PERIODONOTA");
  // The key searches follow the statement's own order.
  curServicoNota->SetIndexFieldNames(FQuebraPorEscrit ? "CODIGOESCRIT;SERIENS;NUMERONS;CODIGOCLIENTE"
                                                      : "SERIENS;NUMERONS;CODIGOCLIENTE");
}

// Deducts the receipts from the titles' open values in memory. Each printing path calls this
// before walking the titles.
void TnTesORContaReceber::AbaterRecebidas() {
  nrw::AbaterRecebidas(*cdsContaReceber, ixCRValorCR, *cdsContaRecebida,
                       {ixRRCodigoEscrit, ixRRCodigoCliente, ixRRNumeroDctoCR, ixRRValorCR});
}

// The quote suffix appears only when interest is calculated with pTipo 2. The period appears only
// when both dates are set, and it is shown as the user typed them.
std::string TnTesORContaReceber::MontarTitulo() {
  TnpqPowerParam *params = Report->GetParams();
  std::string sufixo;
  if (StrToIntDef(params->GetValues("pCalcularJuros"), 0) == 1 && StrToIntDef(params->GetValues("pTipo"), 1) == 2)
    sufixo = " - Cotação " + FCalculoInadimp->getDescricaoTipoCotacao();
  if (FDataInicial == 0 || FDataFinal == 0)
    return "Inadimplentes / Contas a Receber " + sufixo;
  return "Inadimplentes / Contas a Receber - Período " + params->GetValues("pDataInicial") + " a " +
         params->GetValues("pDataFinal") + sufixo;
}

// Remembers the last office asked for and reruns the query only when the code changes. For
// example, office 7 named "Centro" gives "0007 Centro", and an unknown office gives "0007 "
// followed by nothing.
std::string TnTesORContaReceber::PegarNomeEscritorio(int codigoEscrit) {
  if (!curEscritorio)
    curEscritorio = ExecutarSQL("select NOME from PESSOAFINANCEIRO  where CODIGOPESSOAFIN = :pCodigoEscrit",
                                VarArrayOf({codigoEscrit}));
  else if (codigoEscrit != FCodigoEscrit_PegarNome)
    RefreshSQL(curEscritorio.get(), VarArrayOf({codigoEscrit}), true);
  FCodigoEscrit_PegarNome = codigoEscrit;
  std::string nome = curEscritorio->IsEmpty() ? "" : curEscritorio->Fields(0)->AsString();
  return FormatFloat("0000", codigoEscrit) + " " + nome;
}

// The account list is loaded once, on first use. An unknown account code gives an empty
// description.
std::string TnTesORContaReceber::PegarDescricaoCaixaConta(int codigoCaixaConta) {
  if (!cdsCaixaConta) {
    cdsCaixaConta = ExecutarSQL("select CodigoCaixaConta, DescrCaixaConta from CaixaConta order by 1", Variant());
    // Key searches by the statement's own order, the account code.
    cdsCaixaConta->SetIndexFieldNames("CodigoCaixaConta");
  }
  if (!cdsCaixaConta->FindKey({codigoCaixaConta}))
    return "";
  return cdsCaixaConta->FieldByName("DescrCaixaConta")->AsString();
}

// The key follows the index set in AbrirPeriodosNota. Without the office break, codigoEscrit is
// not used, and no matching note gives an empty period.
std::string TnTesORContaReceber::PegarPeriodoNota(int codigoEscrit, int codigoCliente, int numeroNS,
                                                  const std::string &serieNS) {
  bool achou = FQuebraPorEscrit ? curServicoNota->FindKey({codigoEscrit, serieNS, numeroNS, codigoCliente})
                                : curServicoNota->FindKey({serieNS, numeroNS, codigoCliente});
  return achou ? curServicoNota->Fields(ixSnPERIODONOTA)->AsString() : "";
}

} // namespace nrw

// Makes the report class known to the engine under its own name.
NRW_REGISTER_REPORT(TnTesORContaReceber)
