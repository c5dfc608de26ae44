// The run: parameters, the one statement over receivables and cash invoices,
// the page table kept between the passes, and what is released on the way out.
#include "nTesORQuitacaoDebito.h"

#include "app/Queries.h"
#include "data/Inclusion.h"
#include "engine/Report.h"
#include "nrwBaseDllReg.h"
#include "rtl/Rtl.h"

namespace nrw {

namespace {

// Receivables due in the period, their receipts summed and the last one
// dated; a receipt that only carries a bank fee is neither.
const char *const kRecebiveis =
    "select CR.CODIGOESCRIT , CR.NumeroNS , ES.NOME NomeEscrit , TB.NOMEESTAB , "
    "ES.TIPOINSCFEDERAL TipoInscEstab , ES.INSCFEDERAL InscEstab , CR.CODIGOCLIENTE , CL.NOME NomeCli , "
    "CL.TIPOINSCFEDERAL TipoInscCli , CL.INSCFEDERAL InscCli , CR.STATUSCR , CR.NUMERODCTOCR , "
    "CR.DATAEMISSAOCR , CR.VALORCR , CR.DATAVCTOCR , SUM (RC.VALORRCTOCR) ValorRcto , "
    "MAX (RC.DATARCTOCR) DataRctoCr , SNC.NFSENUMERO "
    "from CONTARECEBER CR "
    "join PESSOAFINANCEIRO ES on ES.CODIGOPESSOAFIN = CR.CODIGOESCRIT "
    "join ESCRITORIO ST on ST.CODIGOESCRIT = CR.CODIGOESCRIT "
    "left join ESTAB TB on TB.CODIGOEMPRESA = ST.CODIGOEMPRESA and TB.CODIGOESTAB = ST.CODIGOESTAB "
    "join PESSOAFINANCEIRO CL on CL.CODIGOPESSOAFIN = CR.CODIGOCLIENTE "
    "left join CONTARECEBIDA RC on RC.CODIGOESCRIT = CR.CODIGOESCRIT and RC.NUMERODCTOCR = CR.NUMERODCTOCR "
    "and (not ((RC.VALORRCTOCR = 0) and (RC.VALORTARIFA > 0))) ";

const char *const kComplemento = "left join SERVICONOTACOMPLEM SNC "
                                 "on CR.CODIGOESCRIT = SNC.CODIGOESCRIT "
                                 "and CR.SERIENS = SNC.SERIENS "
                                 "and CR.NUMERONS = SNC.NUMERONS ";

const char *const kAgrupamento =
    "group by CR.CODIGOESCRIT , CR.NumeroNS , ES.NOME , TB.NOMEESTAB , ES.TIPOINSCFEDERAL , ES.INSCFEDERAL , "
    "CR.CODIGOCLIENTE , CL.NOME , CL.TIPOINSCFEDERAL , CL.INSCFEDERAL , CR.STATUSCR , CR.NUMERODCTOCR , "
    "CR.DATAEMISSAOCR , CR.VALORCR , CR.DATAVCTOCR , SNC.NFSENUMERO ";

// Cash invoices issued in the period, read as settled receivables numbered
// with their series and number, issued, due and received on the issue date.
const char *const kNotasVista =
    "select CR.CODIGOESCRIT , CR.NumeroNS , PF.NOME , ES.NOMEESTAB , ES.TIPOINSCR , ES.INSCRFEDERAL , "
    "CR.CODIGOCLIENTE , C.RAZAOSOCIALCLIENTE , C.TIPOINSCR , C.INSCRFEDERAL , cast(3 as integer) , "
    "CR.SerieNS || cast(CR.NumeroNS as varchar(10)) , CR.DataEmissaoNS , CR.ValorLiquido , CR.DataEmissaoNS , "
    "CR.ValorLiquido , CR.DataEmissaoNS , SNC.NFSENUMERO "
    "from ServicoNota CR "
    "join CLIENTE C "
    "on CR.CODIGOCLIENTE = C.CODIGOCLIENTE "
    "join ESCRITORIO EST "
    "on CR.CODIGOESCRIT = EST.CODIGOESCRIT "
    "join ESTAB ES "
    "on ES.CODIGOEMPRESA = EST.CODIGOEMPRESA "
    "and ES.CODIGOESTAB   = EST.CODIGOESTAB "
    "join PESSOAFINANCEIRO PF "
    "on PF.CODIGOPESSOAFIN = EST.CODIGOESCRIT ";

} // namespace

TnTesORQuitacaoDebito::TnTesORQuitacaoDebito(TnrwReport *_ARep) : TnrwBaseDll(_ARep) {}

// The page table, kept from pass to pass, goes with the instance.
TnTesORQuitacaoDebito::~TnTesORQuitacaoDebito() = default;

void TnTesORQuitacaoDebito::ImprimirInterno() {
  FCodEscritorioMensagem = 0;
  AOldCodigoEscrit = 0;
  AOldCodigoCliente = 0;
  AOldCodigoClienteEscritorio.clear();
  FPagina = true;
  const TnLiberarAoSair liberar([this] { Liberar(); });
  LerParametros();
  LimparVariaveis();
  FCdsDebito = ExecutarSQL(MontarSQL(), VarArrayOf({Variant::FromDate(FDataInicial), Variant::FromDate(FDataFinal)}));
  FCdsDebito->SetIndexFieldNames(IndiceOrdem());
  FDebitoQuit = &FCdsDebito->Mapper<TnMapperDebito>();
  CriarTabelaPaginas();
  ImprimirDeclaracoes();
}

void TnTesORQuitacaoDebito::LerParametros() {
  // Strict: a blank or bad date or order reaches the host before any query.
  FDataInicial = StrToDateTime(RepParam("pAno"));
  FDataFinal = EndOfTheYear(StrToDateTime(RepParam("pAno")));
  FOrdenar = StrToInt(RepParam("pOrdenar"));
  // Without an order one client's rows would fall apart into several
  // declarations and their page counts into one: any other value is by code.
  if (FOrdenar < 1 || FOrdenar > 3)
    FOrdenar = 1;
  FSegundaPass = FCdsPaginas != nullptr;
}

void TnTesORQuitacaoDebito::LimparVariaveis() {
  for (const char *nome : {"pCodigoEstab", "pNomeestab", "pTipoInscrEstab", "pInscrFederalEstab", "pRazaoSocialCliente",
                           "pTipoInscrCliente", "pInscrFederalCliente", "pDocumento", "pVlrDocumento", "pDataVcto",
                           "pValorPgto", "pDataPgto"})
    RepParam(nome, std::string());
  FCodigoEscritorio = Trim(RepParam("pCodigoEscrit"));
  FCodigoCliente = Trim(RepParam("pCodigoCliente"));
  FDebAbertoQuestionado = StrToIntDef(RepParam("pDebitoAbertoQuestionado"), 0) == 0 ? dsNao : dsSim;
  FListaQuestionado = StrToIntDef(RepParam("pListarQuestionado"), 0) == 1 ? qeSohQuitado : qeTodos;
}

// Clients with an open receivable due in the period, joined so that the
// condition can leave them out.
std::string TnTesORQuitacaoDebito::JuncaoDebitoAberto() const {
  if (FDebAbertoQuestionado != dsNao)
    return "";
  return "left join (select distinct CR2.CODIGOESCRIT , CR2.CODIGOCLIENTE from CONTARECEBER CR2 "
         "where STATUSCR <> 3 and CR2.DATAVCTOCR between :pDataIni and :pDataFim ) NA "
         "on NA.CODIGOESCRIT = CR.CODIGOESCRIT and NA.CODIGOCLIENTE = CR.CODIGOCLIENTE ";
}

std::string TnTesORQuitacaoDebito::MontarSQL() const {
  const bool semDebitoAberto = FDebAbertoQuestionado == dsNao;
  const std::string filtros = FilterInterval("CR.CODIGOESCRIT", FCodigoEscritorio, tiCodigo, true, 2) +
                              FilterInterval("CR.CODIGOCLIENTE", FCodigoCliente, tiCodigo, true, 2) + " ";

  std::string sql = kRecebiveis + JuncaoDebitoAberto() + kComplemento;
  sql += "where CR.DATAVCTOCR between :pDataIni and :pDataFim ";
  if (semDebitoAberto)
    sql += "and NA.CODIGOCLIENTE is null and CR.STATUSCR = 3 ";
  if (FListaQuestionado == qeSohQuitado)
    sql += "and CR.STATUSCR = 3 ";
  sql += filtros + kAgrupamento;

  sql += std::string("union All ") + kNotasVista + JuncaoDebitoAberto() + kComplemento;
  sql += "where CR.DataEmissaoNS between :pDataIni and :pDataFim "
         "and CR.VISTAPRAZO = 1 ";
  // A cancelled invoice is no invoice: nothing was paid on it.
  sql += "and CR.CANCELADANS = '0' ";
  if (semDebitoAberto)
    sql += "and NA.CODIGOCLIENTE is null ";
  sql += filtros;
  return sql;
}

std::string TnTesORQuitacaoDebito::IndiceOrdem() const {
  switch (FOrdenar) {
  case 2:
    return "CODIGOESCRIT;NomeCli;CodigoCliente;DataVctoCR;NumeroNS;DataRctoCR";
  case 3:
    return "CODIGOESCRIT;InscCli;CodigoCliente;DataVctoCR;NumeroNS;DataRctoCR";
  default:
    return "CODIGOESCRIT;CodigoCliente;DataVctoCR;NumeroNS;DataRctoCR";
  }
}

void TnTesORQuitacaoDebito::CriarTabelaPaginas() {
  if (FCdsPaginas)
    return;
  auto paginas = std::make_unique<TnClientDataSet>();
  paginas->FieldDefs().Add("CODIGOESCRITORIO", ftInteger);
  paginas->FieldDefs().Add("CODIGOCLIENTE", ftInteger);
  paginas->FieldDefs().Add("TOTALPAGINAS", ftInteger);
  paginas->CreateDataSet();
  paginas->SetIndexFieldNames("CODIGOESCRITORIO;CODIGOCLIENTE");
  FCdsPaginas = std::move(paginas);
}

// The page table stays for the next pass, which reads this one's counts.
void TnTesORQuitacaoDebito::Liberar() {
  FDebitoQuit = nullptr;
  DestruirSQL(FCdsDebito);
  FMunicipio.Liberar();
  FPagina = false;
}

NRW_REGISTER_REPORT(TnTesORQuitacaoDebito)

} // namespace nrw
