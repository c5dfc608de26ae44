// The run: parameters, the titles and receipts queries, the calculator and
// the deduction of the receipts in memory.
#include "nTesORCartaInadimplente.h"

#include "app/Queries.h"
#include "data/Inclusion.h"
#include "engine/Report.h"
#include "nrwBaseDllReg.h"
#include "rtl/Rtl.h"
#include "suite/AbatimentoRecebidas.h"

using namespace nrw;

namespace nrw {

namespace {

// The inclusion-list condition of a parameter on one column, then a blank;
// a single blank when the list is blank.
std::string CondicaoLista(TnpqPowerParam *params, const char *parametro, const std::string &coluna) {
  // The list is trimmed. A blank list gives a single space, so concatenating the result keeps the
  // statement spaced.
  const std::string texto = Trim(params->GetValues(parametro));
  return texto.empty() ? " " : FilterInterval(coluna, texto, tiDescricao, 0, true, 0) + " ";
}

} // namespace

TnTesORCartaInadimplente::TnTesORCartaInadimplente(TnrwReport *_ARep) : TnrwBaseDll(_ARep) {}

TnTesORCartaInadimplente::~TnTesORCartaInadimplente() = default;

void TnTesORCartaInadimplente::SetValues(const std::string &name, const std::string &value) {
  // Writes into the report's own parameter set, where later reads of that name will see it.
  Report->GetParams()->SetValues(name, value);
}

void TnTesORCartaInadimplente::ImprimirInterno() {
  const TnLiberarAoSair liberar([this] { Liberar(); });
  ImprimirTudo();
}

void TnTesORCartaInadimplente::ImprimirTudo() {
  TnpqPowerParam *params = Report->GetParams();
  auto texto = [params](const char *nome) { return params->GetValues(nome); };

  FDataBase = StrToDateDef(texto("pDataBase"), 0);
  FDataInicial = StrToDateDef(texto("pDataInicial"), 0);
  FDataFinal = StrToDateDef(texto("pDataFinal"), 0);
  FMoeda = StrToIntDef(texto("pCodigoMoeda"), 0);
  FMascara = "##,###,##0.00";
  FOrdenar = StrToIntDef(texto("pOrdenar"), 1);
  // Both conditions are built before the queries open and are shared by the titles and receipts
  // statements.
  FInclusionEscrit = CondicaoLista(params, "pCodigoEscrit", "cr.CodigoEscrit");
  FInclusionClienteAlias = CondicaoLista(params, "pCodigoCliente", "cr.CodigoCliente");

  Report->CSLShowProgress(1, 5);
  // Each query opens only when it is not held. Liberar destroys both after every run, so each run
  // opens them again.
  if (!cdsContaReceber)
    AbrirTitulos();
  Report->CSLShowProgress(2, 5);
  if (!cdsContaRecebida)
    AbrirRecebidas();
  Report->CSLShowProgress(3, 5);
  // The first argument is true only when pCalcularJuros is 1. pTipo is 1-based and is shifted to
  // the 0-based enum: a blank value gives 1, and so 0.
  FCalculoInadimp = std::make_unique<TnCalculoInadimplencia>(
      StrToIntDef(texto("pCalcularJuros"), 0) == 1, FDataBase, FMoeda,
      static_cast<TnTipoCalculoInadimplencia>(StrToIntDef(texto("pTipo"), 1) - 1));
  ImprimirCartas();
}

void TnTesORCartaInadimplente::Liberar() {
  // Frees the two helper objects, both datasets and the calculator, so a new run starts from
  // nothing.
  curMunicipio.Liberar();
  curServicoContrato.Liberar();
  DestruirSQL(cdsContaReceber);
  DestruirSQL(cdsContaRecebida);
  FCalculoInadimp.reset();
}

void TnTesORCartaInadimplente::AbrirTitulos() {
  // The inner join on ServicoContrato leaves out titles of a client without a contract in that
  // office. The left join keeps titles without a complement, with a null NfseNumero.
  std::string sql = "select cr.CodigoCliente, c.RazaoSocialCliente, cr.NumeroDctoCR, cr.DataVctoCR, "
                    "cr.CodigoCaixaConta, cr.CodigoEscrit, sum(cr.ValorCR) ValorCR, snc.NfseNumero from "
                    "ContaReceber cr join ServicoContrato sc on cr.CodigoCliente = sc.CodigoCliente and "
                    "cr.CodigoEscrit = sc.CodigoEscrit join Cliente c on sc.CodigoCliente = c.CodigoCliente left "
                    "join SERVICONOTACOMPLEM snc on snc.CODIGOESCRIT = cr.CODIGOESCRIT and snc.SERIENS = "
                    "cr.SERIENS and snc.NUMERONS = cr.NUMERONS where cr.DataVctoCR <= :pDataFinal ";
  sql += FInclusionEscrit + FInclusionClienteAlias;
  // The default of 1 includes clients with a discharge date. Only 0 excludes them.
  if (StrToIntDef(Report->GetParams()->GetValues("pClientesBaixados"), 1) == 0)
    sql += "and sc.DataBaixaCliente is null ";
  // A start date of 0 means no lower limit on the due date.
  if (FDataInicial != 0)
    sql += " and cr.DataVctoCR >= :pDataInicial ";
  // A client's titles stay together whatever the order, so that each client
  // gets one letter: by name, then code (two clients may share a name).
  sql += std::string("group by cr.CodigoCliente, ") + "c.RazaoSocialCliente, " + "cr.NumeroDctoCR, " +
         "cr.DataVctoCR, " + "cr.CodigoCaixaConta, " + "cr.CodigoEscrit, " + "snc.NfseNumero " + "order by " +
         (FOrdenar == 1 ? "2, 1" : "2, 1, 3");
  // The values follow the order of the placeholders in the text: :pDataFinal first, then
  // :pDataInicial only when it was added.
  const Variant valores = FDataInicial != 0
                              ? VarArrayOf({Variant::FromDate(FDataFinal), Variant::FromDate(FDataInicial)})
                              : VarArrayOf({Variant::FromDate(FDataFinal)});
  cdsContaReceber = ExecutarSQL(sql, valores);
  const TnClientDataSet &cr = *cdsContaReceber;
  // Positions are looked up once after opening, for the per-row reads.
  ixCRCodigoCliente = cr.FieldByName("CodigoCliente")->Index();
  ixCRazaoSocial = cr.FieldByName("RazaoSocialCliente")->Index();
  ixCRNumeroDctoCR = cr.FieldByName("NumeroDctoCR")->Index();
  ixCRValorCR = cr.FieldByName("ValorCR")->Index();
  ixCRDataVctoCR = cr.FieldByName("DataVctoCR")->Index();
  ixCRCodigoCaixaConta = cr.FieldByName("CodigoCaixaConta")->Index();
  ixCRCodigoEscrit = cr.FieldByName("CodigoEscrit")->Index();
  ixCRNfseNumero = cr.FieldByName("NfseNumero")->Index();
}

void TnTesORCartaInadimplente::AbrirRecebidas() {
  // By office too: the same document number in two offices is two titles,
  // each paid by its own receipts.
  std::string sql = "select cr.CodigoEscrit, cr.CodigoCliente, cb.NumeroDctoCR, sum(coalesce(cb.ValorRctoCR, 0) + "
                    "coalesce(cb.DescontoRctoCR, 0)) ValorRctoCR from ContaRecebida cb join ContaReceber cr on "
                    "cr.CodigoEscrit = cb.CodigoEscrit and cr.NumeroDctoCR = cb.NumeroDctoCR where "
                    "cb.DataRctoCR <= :pDataFinal ";
  // Grouped by office, client and document. Each title's receipts add value plus discount, with
  // nulls counted as 0. Only receipts up to the final date count.
  sql += FInclusionEscrit + FInclusionClienteAlias + " group by cr.CodigoEscrit, cr.CodigoCliente, cb.NumeroDctoCR ";
  cdsContaRecebida = ExecutarSQL(sql, VarArrayOf({Variant::FromDate(FDataFinal)}));
  const TnClientDataSet &rr = *cdsContaRecebida;
  ixRRCodigoEscrit = rr.FieldByName("CodigoEscrit")->Index();
  ixRRNumeroDctoCR = rr.FieldByName("NumeroDctoCR")->Index();
  ixRRValorCR = rr.FieldByName("ValorRctoCR")->Index();
  ixRRCodigoCliente = rr.FieldByName("CodigoCliente")->Index();
}

void TnTesORCartaInadimplente::AbaterRecebidas() {
  // Deducts the receipts from ValorCR in the titles dataset in memory, using the receipts' office,
  // client, document and value columns.
  nrw::AbaterRecebidas(*cdsContaReceber, ixCRValorCR, *cdsContaRecebida,
                       {ixRRCodigoEscrit, ixRRCodigoCliente, ixRRNumeroDctoCR, ixRRValorCR});
}

} // namespace nrw

NRW_REGISTER_REPORT(TnTesORCartaInadimplente)
