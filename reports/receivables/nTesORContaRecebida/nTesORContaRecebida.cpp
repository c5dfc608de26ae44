// The run: parameters, the statement texts, opening the data sets and the
// lookups the lines use.
#include "nTesORContaRecebida.h"

#include "app/Queries.h"
#include "app/SQLDataSet.h"
#include "data/Inclusion.h"
#include "data/SqlLiterals.h"
#include "data/TextHelpers.h"
#include "engine/Modules.h"
#include "engine/Report.h"
#include "nrwBaseDllReg.h"
#include "rtl/Rtl.h"
#include "suite/RetidoRecebimentos.h"

using namespace nrw;

namespace nrw {

namespace {

// An inclusion-list condition " and (...)" on one column; "" for a blank list.
std::string Inclusao(const std::string &coluna, const std::string &lista) {
  if (Trim(lista).empty())
    return "";
  return FilterInterval(coluna, lista, tiCodigo, 0, true, 3);
}

const char *const kRecebidoAnterior =
    "select sum(coalesce(ValorRctoCR, 0) + coalesce(DescontoRctoCR, 0)) from ContaRecebida where CodigoEscrit = "
    ":pCodigoEscrit and "
    "NumeroDctoCR = :pNumeroDctoCR and (DataRctoCR < :pData or (SeqCR < :pSeqCR and DataRctoCR <= :pData))";

// The series trimmed, at the series' own width. LTRIM and RTRIM answer texts
// of 8,191 characters, and the engine sorts (and makes distinct) each row at
// its columns' full width: some 33 KB a row instead of 1 KB, gigabytes of
// sort files in a large office.
std::string SerieAparada(const std::string &coluna) { return "cast(LTRIM(RTRIM(" + coluna + ")) as varchar(5))"; }

} // namespace

TnTesORContaRecebida::TnTesORContaRecebida(TnrwReport *_ARep) : TnrwBaseDll(_ARep) {}

TnTesORContaRecebida::~TnTesORContaRecebida() { FCdsDoc.reset(); }

void TnTesORContaRecebida::ImprimirInterno() {
  TDataSetPtr servicosNota;
  const TnLiberarAoSair liberar([&] { Liberar(servicosNota); });
  PrepararCdsDoc();
  LerFormas();
  if (!FInclusServicoEscrit.empty())
    servicosNota = AbrirServicosNota();
  RepParam("C1", DescricaoCaixaConta());
  FCurConta = AbrirRecebimentos();
  FCdsImpostoRetido = AbrirImpostoRetido();
  if (!FCurConta->IsEmpty()) {
    FMapRecebimento = &FCurConta->Mapper<TnMapperContas>();
    FTotalDia = {};
    FTotalGeral = {};
    FMascara = "##,###,##0.00";
    ImprimirRecebimentos(servicosNota.get());
  }
}

void TnTesORContaRecebida::Liberar(TDataSetPtr &servicosNota) {
  DestruirSQL(FCurConta);
  DestruirSQL(servicosNota);
  DestruirSQL(FCdsDiminuiRecebidas);
  DestruirSQL(FCdsImpostoRetido);
  FMapRecebimento = nullptr;
  FMapServicoNotas = nullptr;
}

void TnTesORContaRecebida::PrepararCdsDoc() {
  if (FCdsDoc) {
    FCdsDoc->EmptyDataSet();
    return;
  }
  FCdsDoc = std::make_unique<TnClientDataSet>(nullptr);
  FCdsDoc->FieldDefs().Add("CODIGOESCRIT", ftInteger);
  FCdsDoc->FieldDefs().Add("DOC", ftString, 20);
  FCdsDoc->CreateDataSet();
  FCdsDoc->SetIndexFieldNames("CODIGOESCRIT;DOC");
}

void TnTesORContaRecebida::LerFormas() {
  FInclusServicoEscrit = Trim(RepParam("pCodigoServicoEscrit"));
  FFormaPagamento = Trim(RepParam("pFormaPagamento"));
  // A list naming neither form would leave the statement without a select.
  if (!FFormaPagamento.empty() && !CheckInInclusion(1, FFormaPagamento, tiCodigo) &&
      !CheckInInclusion(2, FFormaPagamento, tiCodigo))
    throw EnParam(Report->GetParams()->ParamUnCheck("pFormaPagamento"),
                  "A forma de pagamento deve incluir 1 (notas à vista) ou 2 (recebimentos).");
}

std::string TnTesORContaRecebida::FiltroEscritorioCliente(const std::string &aliasEscrit,
                                                          const std::string &aliasCliente) {
  return Inclusao(aliasEscrit + ".CODIGOESCRIT", RepParam("pCodigoEscrit")) +
         Inclusao(aliasCliente + ".CODIGOCLIENTE", RepParam("pCodigoCliente"));
}

std::string TnTesORContaRecebida::FiltroCaixaConta(const std::string &alias) {
  return Inclusao(alias + ".CODIGOCAIXACONTA", RepParam("pCodigoCaixaConta"));
}

std::string TnTesORContaRecebida::FiltroServico() { return Inclusao("SNI.CODIGOSERVICOESCRIT", FInclusServicoEscrit); }

std::string TnTesORContaRecebida::SqlContasRecebidas() {
  return "select CRA.CODIGOESCRIT ,CRR.CODIGOCLIENTE ,CRA.DATARCTOCR ,CRA.VALORRCTOCR ,CRA.DESCONTORCTOCR "
         ",PF.NOME "
         ",CRA.VALORTARIFA ,CRR.DATAVCTOCR ,CRR.VALORCR ,C.RAZAOSOCIALCLIENTE "
         // a fine without interest (or the reverse) is still a fine
         ",coalesce(CRA.MULTARCTOCR, 0) + coalesce(CRA.JURORCTOCR, 0) MultaJuro ,VALORDEVOLVER ,CRA.NUMERODCTOCR "
         ",CRA.SEQCR ,CRR.STATUSCR ," +
         SerieAparada("CRR.SERIENS") +
         " SERIENS "
         ",CRR.NUMERONS ,SNC.NFSENUMERO ,cast(" +
         ValorParaSQL(Variant(2)) +
         " as SMALLINT) VISTAPRAZO "
         ",cast(0 as Numeric(14,2)) VALORRETIDO "
         "from CONTARECEBER CRR "
         "join CONTARECEBIDA CRA on CRR.CODIGOESCRIT = CRA.CODIGOESCRIT "
         "and CRR.NUMERODCTOCR = CRA.NUMERODCTOCR "
         "left join SERVICONOTACOMPLEM SNC "
         "on snc.CODIGOESCRIT = CRR.CODIGOESCRIT "
         "and snc.SERIENS = CRR.SERIENS "
         "and snc.NUMERONS = CRR.NUMERONS "
         "join PESSOAFINANCEIRO PF on CRR.CODIGOESCRIT = PF.CODIGOPESSOAFIN "
         "join CLIENTE C on CRR.CODIGOCLIENTE = C.CODIGOCLIENTE "
         "where (CRA.DATARCTOCR >= :pDataIni) "
         "and (CRA.DATARCTOCR <= :pDataFim) " +
         FiltroEscritorioCliente("CRA", "CRR") + FiltroCaixaConta("CRA");
}

std::string TnTesORContaRecebida::SqlNotasAVista() {
  // Only valid invoices: a cancelled one received nothing.
  return "select distinct SN.CODIGOESCRIT ,SN.CODIGOCLIENTE ,SN.DATAEMISSAONS DATARCTOCR ,SN.VALORLIQUIDO "
         "VALORRCTOCR ,SN.VALORBONIF DESCONTORCTOCR ,PF.NOME ,cast(0 as Numeric(14,2)) as VALORTARIFA "
         ",SN.DATAEMISSAONS DATAVCTOCR ,SN.VALORLIQUIDO VALORCR ,C.RAZAOSOCIALCLIENTE ,cast(0 as Numeric(14,2)) "
         "as "
         "MULTAJURO ,cast(0 as Numeric(14,2)) as VALORDEVOLVER ,SN.SERIENS || SN.NUMERONS as NUMERODCTOCR ,cast(1 "
         "as SMALLINT) as SEQCR ,cast(3 as SMALLINT) as STATUSCR ," +
         SerieAparada("SN.SERIENS") +
         " SERIENS ,SN.NUMERONS "
         ",SNC.NFSENUMERO ,SN.VISTAPRAZO ,cast (SN.valorirrf + SN.valorcsll + SN.valorpis + SN.valorcofins + "
         "SN.valorinss + SN.valorissretido as  Numeric(14,2)) as VALORRETIDO from SERVICONOTA SN left join "
         "SERVICONOTACOMPLEM SNC on SN.CODIGOESCRIT = SNC.CODIGOESCRIT and SN.SERIENS = SNC.SERIENS and "
         "SN.NUMERONS = SNC.NUMERONS join CLIENTE C on SN.CODIGOCLIENTE = C.CODIGOCLIENTE join PESSOAFINANCEIRO "
         "PF on PF.CODIGOPESSOAFIN = SN.CODIGOESCRIT join SERVICONOTAITEM SNI on SNI.CODIGOESCRIT = "
         "SN.CODIGOESCRIT and SNI.SERIENS = SN.SERIENS and SNI.NUMERONS = SN.NUMERONS where (SN.DATAEMISSAONS >= "
         ":pDataIni) and (SN.DATAEMISSAONS <= :pDataFim) and SN.VISTAPRAZO = " +
         ValorParaSQL(Variant(1)) + " and SN.CANCELADANS = " + ValorParaSQL(Variant("0"), ftString) + " " +
         FiltroEscritorioCliente("SN", "SN") + FiltroCaixaConta("SN") + FiltroServico();
}

std::string TnTesORContaRecebida::SqlPrincipal() {
  const bool ambas = FFormaPagamento.empty();
  std::string sql;
  if (ambas || CheckInInclusion(2, FFormaPagamento, tiCodigo))
    sql = SqlContasRecebidas();
  if (ambas || CheckInInclusion(1, FFormaPagamento, tiCodigo))
    sql = TemDados("", sql, " union all ") + SqlNotasAVista();
  return sql + "order by %s ";
}

std::string TnTesORContaRecebida::OrdemRelatorio() {
  const bool porCodigo = RepParam("pOdenar") == "1";
  if (RepParam("pQuebra") == "1")
    return porCodigo ? " 3, 2 " : " 3, 10 ";
  return porCodigo ? " 1 , 3,  2 " : " 1 , 3, 10 ";
}

TnTesORContaRecebida::TDataSetPtr TnTesORContaRecebida::AbrirRecebimentos() {
  const std::string sql = Format(SqlPrincipal(), {OrdemRelatorio()});
  const Variant datas = VarArrayOf(
      {Variant::FromDate(StrToDate(RepParam("pDataIni"))), Variant::FromDate(StrToDate(RepParam("pDataFim")))});
  return ExecutarSQL(sql, datas);
}

// The series is cast to its column's width (5): a narrower cast fails on a longer series.
std::string TnTesORContaRecebida::SqlServicosNota() {
  return "select sn.CODIGOESCRIT ,CAST(LTRIM(RTRIM(sn.SERIENS)) AS VARCHAR(5)) SERIENS ,sn.NUMERONS "
         ",sn.VALORSERVICO ,sn.VALORBONIF ,sn.VALORLIQUIDO ,sni.CODIGOSERVICOESCRIT "
         ",sum(sni.VALORTOTALSERVNOTAITEM) ValorTotalServNotaItem,snc.NFSENUMERO from SERVICONOTA sn join "
         "SERVICONOTAITEM sni on sn.CODIGOESCRIT = sni.CODIGOESCRIT and sn.SERIENS = sni.SERIENS and sn.NUMERONS "
         "= sni.NUMERONS left join SERVICONOTACOMPLEM snc on snc.CODIGOESCRIT = sn.CODIGOESCRIT and snc.SERIENS = "
         "sn.SERIENS and snc.NUMERONS = sn.NUMERONS where sn.VISTAPRAZO = " +
         ValorParaSQL(Variant(2)) + " " + FiltroEscritorioCliente("SN", "SN") + FiltroServico() +
         "group by sn.CODIGOESCRIT "
         ",sn.SERIENS "
         ",sn.NUMERONS "
         ",sn.VALORSERVICO "
         ",sn.VALORBONIF "
         ",sn.VALORLIQUIDO "
         ",sni.CODIGOSERVICOESCRIT "
         ",snc.NFSENUMERO "
         "order by 1, 2, 3";
}

TnTesORContaRecebida::TDataSetPtr TnTesORContaRecebida::AbrirServicosNota() {
  TDataSetPtr ds = ExecutarSQL(SqlServicosNota(), Variant());
  ds->SetIndexFieldNames("CODIGOESCRIT;SERIENS;NUMERONS");
  FMapServicoNotas = &ds->Mapper<TnMapperServicoNota>();
  return ds;
}

// What was withheld on each receipt of the period (of the listed offices;
// the client list does not apply), whatever the date of its settlement.
TnTesORContaRecebida::TDataSetPtr TnTesORContaRecebida::AbrirImpostoRetido() {
  TnpqPowerParam *params = Report->GetParams();
  return RetidoDosRecebimentos(RepParam("pCodigoEscrit"), params->Param("pDataIni")->GetAsDate(),
                               params->Param("pDataFim")->GetAsDate());
}

double TnTesORContaRecebida::ImpostoRetidoDocumento() {
  const TnMapperContas &m = *FMapRecebimento;
  if (!FCdsImpostoRetido->FindKey(
          {Variant(m.CodigoEscrit->AsInteger()), Variant(m.NumeroDctoCR->AsString()), Variant(m.SeqCR->AsInteger())}))
    return 0;
  return FCdsImpostoRetido->FieldByName("VALORRETIDO")->AsFloat();
}

double TnTesORContaRecebida::SomaRecebidoAnterior(int escritorio, int seq, const std::string &documento,
                                                  TDateTime data) {
  // Five values for four names: the repeated date is bound once.
  const Variant valores = VarArrayOf(
      {Variant(escritorio), Variant(documento), Variant::FromDate(data), Variant(seq), Variant::FromDate(data)});
  if (!FCdsDiminuiRecebidas) {
    FCdsDiminuiRecebidas = ExecutarSQL(kRecebidoAnterior, valores);
  } else {
    RefreshSQL(FCdsDiminuiRecebidas.get(), valores, true);
    FCdsDiminuiRecebidas->First();
  }
  TField *soma = FCdsDiminuiRecebidas->Fields(0);
  return soma->IsNull() ? 0 : soma->AsFloat();
}

std::string TnTesORContaRecebida::DescricaoCaixaConta() {
  const std::string contas = RepParam("pCodigoCaixaConta");
  if (Trim(contas).empty())
    return "";
  const Variant descricao = nDMSQLDataSet()->PegarValorCampo(
      "CaixaConta", "DescrCaixaConta", "CodigoCaixaConta = " + ValorParaSQL(Variant(StrToIntDef(contas, 0))));
  return "- " + VarToStr(descricao);
}

std::string TnTesORContaRecebida::TituloEscritorio() {
  if (RepParam("pQuebra") == "1")
    return "Financeiro";
  return FormatFloat("0000", FMapRecebimento->CodigoEscrit->AsInteger()) + " " + FMapRecebimento->Nome->AsString();
}

} // namespace nrw

NRW_REGISTER_REPORT(TnTesORContaRecebida)
