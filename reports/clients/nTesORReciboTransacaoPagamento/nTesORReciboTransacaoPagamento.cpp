// The run: the office and its optional settlement and payable codes, the
// receipt numbers that cover a payable (one lookup), the receipt query and
// the account query sharing one where clause, the warning for an office
// without default address, and every copy on a page of its own.
#include "nTesORReciboTransacaoPagamento.h"

#include "app/Queries.h"
#include "data/Field.h"
#include "data/Inclusion.h"
#include "data/SqlLiterals.h"
#include "data/TextHelpers.h"
#include "engine/Report.h"
#include "nrwBaseDllReg.h"
#include "rtl/Rtl.h"

using namespace nrw;

namespace nrw {

namespace {

// Bound to :pPadraoSim so that only the address marked default joins; through the left joins an
// office without one still yields its receipts, with empty address columns.
constexpr int kPadraoSim = 1;

// The text stops before any where clause: AbrirDados appends SqlWhere, then the group by, then the
// order. Each receipt's settlement values are summed and its latest settlement date taken.
const char *const kSqlRecibo =
    "select RE.NUMERORECIBO, Sum(BX.VALORBAIXA) VALORBAIXA, max(BX.DATALANCAMENTOBAIXA) DATALANCAMENTOBAIXA, "
    "FO.NOME NOMEFORNEC, FO.INSCFEDERAL INSCRFEDERALFORNEC, ES.NOME NOMEESCRIT, ES.INSCFEDERAL INSCRFEDERALESCRIT, "
    "VE.ENDERECO1 LOGRADOUROCOMPL, PE.NRENDERECO, VE.NOMEMUNIC, VE.SIGLAESTADO "
    "from ZOLRECIBOPAGAMENTO RE "
    "join PESSOAFINANCEIRO ES on ES.CODIGOPESSOAFIN = RE.CODIGOESCRIT "
    "left join PESSOAENDERECO PE on PE.CODIGOPESSOAFIN = ES.CODIGOPESSOAFIN and PE.PADRAO = :pPadraoSim "
    "left join VENDERECO VE on VE.CODIGOENDERECO = PE.CODIGOENDERECO "
    "join ZOLRECIBOPAGAMENTOCP RP on RP.CODIGOESCRIT = RE.CODIGOESCRIT and RP.NUMERORECIBO = RE.NUMERORECIBO "
    "join ZOLCONTAPAGARCAB CP on CP.CODIGOESCRIT = RP.CODIGOESCRIT and CP.CODIGOPAGARCAB = RP.CODIGOPAGARCAB "
    "join PESSOAFINANCEIRO FO on FO.CODIGOPESSOAFIN = CP.CODIGOPESSOAFIN "
    "join ZOLCONTAPAGARBAIXA BX on BX.CODIGOESCRIT = RP.CODIGOESCRIT and BX.CODIGOPAGARCAB = RP.CODIGOPAGARCAB "
    "and BX.CODIGOPAGAR = RP.CODIGOPAGAR and BX.CODIGOPAGBAIXA = RP.CODIGOPAGBAIXA ";

// Every column selected without an aggregate is listed, so each receipt comes back as one row; the
// pieces are appended in order, and only the last has no trailing comma.
const char *const kAgrupamentoRecibo[] = {"group by RE.NUMERORECIBO, ",
                                          "FO.NOME, ",
                                          "FO.INSCFEDERAL, ",
                                          "ES.NOME, ",
                                          "ES.INSCFEDERAL, ",
                                          "VE.ENDERECO1, ",
                                          "PE.NRENDERECO, ",
                                          "VE.NOMEMUNIC, ",
                                          "VE.SIGLAESTADO "};

// The distinct lists an account once per receipt, even when several settlements of that receipt
// charge it. The where clause from SqlWhere fits both queries because it names only RE columns.
const char *const kSqlConta =
    "select distinct RE.NUMERORECIBO, CO.DESCRCONTA from ZOLRECIBOPAGAMENTO RE "
    "join ZOLRECIBOPAGAMENTOCP RP on RP.CODIGOESCRIT = RE.CODIGOESCRIT and RP.NUMERORECIBO = RE.NUMERORECIBO "
    "join ZOLCONTAPAGARCAB CP on CP.CODIGOESCRIT = RP.CODIGOESCRIT and CP.CODIGOPAGARCAB = RP.CODIGOPAGARCAB "
    "join ZOLCONTAPAGARBAIXA BX on BX.CODIGOESCRIT = RP.CODIGOESCRIT and BX.CODIGOPAGARCAB = RP.CODIGOPAGARCAB "
    "and BX.CODIGOPAGAR = RP.CODIGOPAGAR and BX.CODIGOPAGBAIXA = RP.CODIGOPAGBAIXA "
    "join ZOLCONTA CO on CO.CODIGOCONTA = CP.CODIGOCONTA ";

// Ends inside a where clause, so ListaRecibos only appends "and" conditions.
const char *const kSqlNumerosRecibo =
    "select distinct RE.NUMERORECIBO from ZOLRECIBOPAGAMENTOCP RP join ZOLRECIBOPAGAMENTO RE on RE.CODIGOESCRIT = "
    "RP.CODIGOESCRIT and RE.NUMERORECIBO = RP.NUMERORECIBO where RP.CODIGOESCRIT = :pCodigoEscrit ";

std::string Literal(int32_t codigo) { return ValorParaSQL(Variant(codigo)); }

} // namespace

TnTesORReciboTransacaoPagamento::TnTesORReciboTransacaoPagamento(TnrwReport *_ARep) : TnrwBaseDll(_ARep) {}

TnTesORReciboTransacaoPagamento::~TnTesORReciboTransacaoPagamento() = default;

void TnTesORReciboTransacaoPagamento::ImprimirInterno() {
  // The guard takes Liberar, so the data sets are released as ImprimirInterno leaves.
  const TnLiberarAoSair liberar([this] { Liberar(); });
  // The order matters: SqlWhere, called by AbrirDados, reads the codes that LerParametros sets.
  LerParametros();
  AbrirDados();
  ImprimirRecibos();
}

// The mappers go with their data sets.
void TnTesORReciboTransacaoPagamento::Liberar() {
  // The mappers are cleared before the data sets that own them are destroyed, so no pointer
  // outlives its data set.
  FMapperRecibo = nullptr;
  FMapperConta = nullptr;
  DestruirSQL(FCdsRecibo);
  DestruirSQL(FCdsConta);
}

// Codes that are blank or no number count as 0 (no condition).
void TnTesORReciboTransacaoPagamento::LerParametros() {
  // For example " 12 " gives 12, while "" or "abc" gives 0.
  auto codigo = [this](const char *nome) { return StrToIntDef(Trim(RepParam(nome)), 0); };
  FCodigoEscrit = codigo("pCodigoEscrit");
  FCodigoAcerto = codigo("pCodigoAcerto");
  FCodigoPagar = codigo("pCodigoPagar");
  FCodigoPagarCab = codigo("pCodigoPagarCab");
  FCodigoPagBaixa = codigo("pCodigoPagBaixa");
  FQuantidadeCopia = codigo("pQuantidadeCopia");
  if (FQuantidadeCopia <= 0)
    FQuantidadeCopia = 1;
}

std::string TnTesORReciboTransacaoPagamento::SqlWhere() {
  std::string where = "where RE.CODIGOESCRIT = :pCODIGOESCRIT ";
  if (FCodigoAcerto > 0)
    where += " and RE.CODIGOACERTO = " + Literal(FCodigoAcerto) + " ";
  std::string lista;
  // The receipt lookup runs only when a payable code is given; with all three at 0 there is no
  // receipt-number filter.
  if (FCodigoPagarCab > 0 || FCodigoPagar > 0 || FCodigoPagBaixa > 0)
    lista = ListaRecibos();
  // ListaRecibos never returns empty, so once a payable code is given the number filter is always
  // added.
  if (!lista.empty())
    where += FilterInterval("RE.NUMERORECIBO", lista, tiCodigo, 0, true, -1);
  return where;
}

// The receipts that cover the payable given; "0" when none does.
std::string TnTesORReciboTransacaoPagamento::ListaRecibos() {
  std::string sql = kSqlNumerosRecibo;
  // Each code above 0 narrows the lookup; with only FCodigoPagarCab = 5, just the CODIGOPAGARCAB
  // condition is added.
  if (FCodigoPagarCab > 0)
    sql += " and RP.CODIGOPAGARCAB = " + Literal(FCodigoPagarCab) + " ";
  if (FCodigoPagar > 0)
    sql += " and RP.CODIGOPAGAR = " + Literal(FCodigoPagar) + " ";
  if (FCodigoPagBaixa > 0)
    sql += " and RP.CODIGOPAGBAIXA = " + Literal(FCodigoPagBaixa) + " ";
  std::unique_ptr<TnClientDataSet> numeros = ExecutarSQL(sql, Variant(FCodigoEscrit));
  std::string lista;
  TField *numero = numeros->FieldByName("NumeroRecibo");
  // Receipts 3 and 7 give "3,7".
  for (numeros->First(); !numeros->Eof(); numeros->Next())
    Add(lista, numero->AsString(), ",");
  // The lookup's data set is destroyed before returning, since only the text is needed.
  DestruirSQL(numeros);
  return lista.empty() ? "0" : lista;
}

void TnTesORReciboTransacaoPagamento::AbrirDados() {
  const std::string where = SqlWhere();
  std::string sql = kSqlRecibo + where;
  for (const char *parte : kAgrupamentoRecibo)
    sql += parte;
  sql += " order by RE.NUMERORECIBO ";
  // The two values are listed in the order their placeholders appear in the text: :pPadraoSim
  // first, then :pCODIGOESCRIT.
  FCdsRecibo = ExecutarSQL(sql, VarArrayOf({kPadraoSim, FCodigoEscrit}));
  FCdsConta = ExecutarSQL(kSqlConta + where, Variant(FCodigoEscrit));
  // ImprimirContas selects a receipt's accounts with SetRange on NUMERORECIBO, which needs this
  // index.
  FCdsConta->SetIndexFieldNames("NUMERORECIBO");
  FMapperRecibo = &FCdsRecibo->Mapper<TnMapperRecibo>();
  FMapperConta = &FCdsConta->Mapper<TnMapperConta>();
}

void TnTesORReciboTransacaoPagamento::ImprimirRecibos() {
  TnClientDataSet &recibos = *FCdsRecibo;
  recibos.First();
  // An empty result prints no page and gives no warning.
  if (recibos.IsEmpty())
    return;
  // The where clause fixes a single office, so the first row's address stands for every receipt.
  if (Trim(FMapperRecibo->LogradouroCompl->AsString()).empty())
    Report->MsgMensagem(tmAviso, "Escritório " + IntToStr(FCodigoEscrit) + " - " +
                                     FMapperRecibo->NomeEscrit->AsString() +
                                     ", não possuí endereço padrão cadastrado, verifique!");
  // Each receipt prints every copy on its own page; 2 receipts with 3 copies give 6 pages,
  // numbered as copies 1 to 3 for each receipt.
  for (; !recibos.Eof(); recibos.Next())
    for (int via = 1; via <= FQuantidadeCopia; ++via) {
      ImprimirVia(via);
      RepEndOfPage(true);
    }
}

} // namespace nrw

NRW_REGISTER_REPORT(TnTesORReciboTransacaoPagamento)
