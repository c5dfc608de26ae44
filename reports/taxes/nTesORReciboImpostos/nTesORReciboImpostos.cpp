// The run: parameters, the company list, the walk over the companies and
// their copies, and the obligation, municipality and payment queries, each
// prepared on first use and re-run with new values afterwards.
#include "nTesORReciboImpostos.h"

#include "app/Queries.h"
#include "data/Inclusion.h"
#include "data/SqlLiterals.h"
#include "engine/Report.h"
#include "nrwBaseDllReg.h"
#include "rtl/Rtl.h"

using namespace nrw;

namespace nrw {

namespace {

// An inclusion-list condition beginning with " and", or "" for a blank list.
std::string Inclusao(const std::string &coluna, const std::string &texto) {
  if (Trim(texto).empty())
    return "";
  return FilterInterval(coluna, texto, tiCodigo, 0, true, 2);
}

// Every obligation of the company: a tax, establishment or street type that
// has no row leaves its text blank (AvisarCadastros names it). The order
// (completed in AbrirImpostos) ends with the due date and the key: the outer
// joins let the engine sort before joining, where equal keys come in an
// order of its own.
const char *const kImpostos =
    "select IC.CHAVECONTROLEIMPOSTO, IC.CODIGOIMPOSTO, IC.CODIGOEMPRESA, IC.CODIGOESTAB, I.DESCRIMPOSTO, "
    "IC.DATAINICIALAPURACAO, IC.DATAFINALAPURACAO, IC.DATAVCTOIMPOSTO, E.NOMEESTAB, E.EMAIL, "
    "TL.DESCRTIPOLOGRAD, E.ENDERECOESTAB, E.COMPLENDERESTAB, E.NUMENDERESTAB, E.BAIRROENDERESTAB, "
    "E.SIGLAESTADO, E.CODIGOMUNIC, E.DDDFONE, E.NUMEROFONE, E.CEPENDERESTAB, E.INSCRESTAD, E.TIPOINSCR, "
    "E.INSCRFEDERAL, IC.VALORIMPOSTO, IC.VARIACAOIMPOSTO, I.CODIGOIMPOSTO IMPOSTOCADASTRADO, "
    "E.CODIGOESTAB ESTABCADASTRADO, E.CODIGOTIPOLOGRAD, TL.CODIGOTIPOLOGRAD TIPOLOGRADCADASTRADO "
    "from IMPOSTOCONTROLE IC left join IMPOSTO I on IC.CODIGOIMPOSTO = "
    "I.CODIGOIMPOSTO and IC.VARIACAOIMPOSTO = I.VARIACAOIMPOSTO left join ESTAB E on IC.CODIGOEMPRESA = "
    "E.CODIGOEMPRESA and IC.CODIGOESTAB = E.CODIGOESTAB left join TIPOLOGRADOURO TL on TL.CODIGOTIPOLOGRAD = "
    "E.CODIGOTIPOLOGRAD where ";

const char *const kMunicipio =
    "select NOMEMUNIC from MUNICIPIO where CODIGOMUNIC = :pCodigoMunic and SIGLAESTADO = :pSiglaEstado ";

const char *const kValorPago = "select sum(VALORPGTOIMPOSTO) VALORPGTOIMPOSTO from IMPOSTOBAIXA where "
                               "CHAVECONTROLEIMPOSTO = :pChaveControleImposto ";

} // namespace

TnTesORReciboImpostos::TnTesORReciboImpostos(TnrwReport *_ARep) : TnrwBaseDll(_ARep) {}

TnTesORReciboImpostos::~TnTesORReciboImpostos() = default;

void TnTesORReciboImpostos::ImprimirInterno() {
  const TnLiberarAoSair liberar([this] { Liberar(); });
  ImprimirTudo();
}

void TnTesORReciboImpostos::Liberar() {
  DestruirSQL(curImpostos);
  DestruirSQL(curValorPago);
  DestruirSQL(curEmpresa);
  DestruirSQL(curMunicCliente);
}

void TnTesORReciboImpostos::ImprimirTudo() {
  TnClientDataSet *definicao = RepDataSet();
  if (definicao)
    definicao->First();

  TnpqPowerParam *params = Report->GetParams();
  FQuantItensNota = StrToIntDef(params->GetValues("pQuantItensNota"), 14);
  FQuantCopias = StrToIntDef(params->GetValues("pQuantCopias"), 1);
  FDataInicial = StrToDateDef(params->GetValues("pDataInicial"), 0);
  FDataFinal = StrToDateDef(params->GetValues("pDataFinal"), 0);
  FOrdenacao = StrToIntDef(params->GetValues("pOrdenacao"), -1);
  FListarEventos = params->GetValues("pListarEventos") == "1";
  FImprimirData = params->GetValues("pImprimirData") == "1";
  Report->MsgConfigurar({"Mensagem"});
  FAvisos.clear();

  const std::string chaves = params->GetValues("pCHAVECONTROLEIMPOSTO");
  FCondicaoChave = Trim(chaves).empty() ? "" : Inclusao("IC.CHAVECONTROLEIMPOSTO", chaves) + "\r\n";
  FContLinha = 0;
  FValorTotal = 0;

  AbrirEmpresas();
  // Every receipt prints under the definition's first row: the company list
  // is walked once and not rewound for the rows after it.
  for (; definicao && !definicao->Eof(); definicao->Next()) {
    int contEmpresa = 0;
    const int qtdEmpresas = curEmpresa->RecordCount();
    while (!curEmpresa->Eof()) {
      const int codigoEmpresa = curEmpresa->Fields(ixEmpCodigoEmpresa)->AsInteger();
      for (int copia = 1; copia <= FQuantCopias; ++copia)
        ImprimirRecibo(codigoEmpresa);
      curEmpresa->Next();
      // A request to stop is not honoured: the receipts run to the end.
      Report->CSLShowProgress(++contEmpresa, qtdEmpresas);
    }
  }
}

std::string TnTesORReciboImpostos::MontarCondicaoEmpresa() const {
  TnpqPowerParam *params = Report->GetParams();
  std::string condicao = " and DATAVCTOIMPOSTO between " + ValorParaSQL(Variant::FromDate(FDataInicial), ftDate) +
                         " and " + ValorParaSQL(Variant::FromDate(FDataFinal), ftDate) + " ";
  const std::string empresas = params->GetValues("pCodigoEmpresa");
  if (!Trim(empresas).empty())
    condicao += Inclusao("CODIGOEMPRESA", empresas) + " ";
  const std::string estabs = params->GetValues("pCodigoEstab");
  if (!Trim(estabs).empty())
    condicao += Inclusao("CODIGOESTAB", estabs) + " ";
  return condicao;
}

void TnTesORReciboImpostos::AbrirEmpresas() {
  curEmpresa = ExecutarSQL("select distinct CODIGOEMPRESA from IMPOSTOCONTROLE ic where 0 = 0 " +
                               MontarCondicaoEmpresa() + " " + FCondicaoChave,
                           Variant());
  ixEmpCodigoEmpresa = IndiceDe(*curEmpresa, "CodigoEmpresa");
}

void TnTesORReciboImpostos::AbrirImpostos(int codigoEmpresa) {
  const Variant valor = VarArrayOf({codigoEmpresa});
  if (curImpostos) {
    RefreshSQL(curImpostos.get(), valor, true);
    return;
  }
  // The listing mode is fixed by the text built here, once per run.
  const std::string sql = std::string(kImpostos) + (FListarEventos ? "IC.STATUSIMPOSTO in (1,2) and " : "") +
                          "IC.CODIGOEMPRESA = :pCodigoEmpresa and IC.DATAVCTOIMPOSTO between " +
                          ValorParaSQL(Variant::FromDate(FDataInicial), ftDate) + " and " +
                          ValorParaSQL(Variant::FromDate(FDataFinal), ftDate) + " " + FCondicaoChave +
                          " order by IC.CODIGOEMPRESA, " + "IC.CODIGOESTAB, " + "IC.CODIGOIMPOSTO, " +
                          "IC.DATAVCTOIMPOSTO, IC.CHAVECONTROLEIMPOSTO ";
  curImpostos = ExecutarSQL(sql, valor);
  const TnClientDataSet &ds = *curImpostos;
  ixCodigoEmpresa = IndiceDe(ds, "CODIGOEMPRESA");
  ixChave = IndiceDe(ds, "ChaveControleImposto");
  ixDescrImposto = IndiceDe(ds, "DescrImposto");
  ixDataInicial = IndiceDe(ds, "DataInicialApuracao");
  ixDataFinal = IndiceDe(ds, "DataFinalApuracao");
  ixDataVcto = IndiceDe(ds, "DataVctoImposto");
  ixValorImposto = IndiceDe(ds, "ValorImposto");
  ixNomeEstab = IndiceDe(ds, "NOMEESTAB");
  ixEmail = IndiceDe(ds, "EMAIL");
  ixLograd = IndiceDe(ds, "DESCRTIPOLOGRAD");
  ixEndereco = IndiceDe(ds, "ENDERECOESTAB");
  ixComplEnder = IndiceDe(ds, "COMPLENDERESTAB");
  ixNumEnder = IndiceDe(ds, "NUMENDERESTAB");
  ixBairroEnder = IndiceDe(ds, "BAIRROENDERESTAB");
  ixSiglaEstado = IndiceDe(ds, "SIGLAESTADO");
  ixCodigoMunic = IndiceDe(ds, "CODIGOMUNIC");
  ixDDDFone = IndiceDe(ds, "DDDFONE");
  ixNumeroFone = IndiceDe(ds, "NUMEROFONE");
  ixCepEnder = IndiceDe(ds, "CEPENDERESTAB");
  ixInscrEstad = IndiceDe(ds, "INSCRESTAD");
  ixTipoInscr = IndiceDe(ds, "TIPOINSCR");
  ixInscrFederal = IndiceDe(ds, "INSCRFEDERAL");
  ixCodigoImposto = IndiceDe(ds, "CODIGOIMPOSTO");
  ixVariacao = IndiceDe(ds, "VARIACAOIMPOSTO");
  ixCodigoEstab = IndiceDe(ds, "CODIGOESTAB");
  ixImpostoCadastrado = IndiceDe(ds, "IMPOSTOCADASTRADO");
  ixEstabCadastrado = IndiceDe(ds, "ESTABCADASTRADO");
  ixTipoLograd = IndiceDe(ds, "CODIGOTIPOLOGRAD");
  ixTipoLogradCadastrado = IndiceDe(ds, "TIPOLOGRADCADASTRADO");
}

// A warning per obligation whose tax has no row and per establishment that
// has no row or whose street type has none, once a run.
void TnTesORReciboImpostos::AvisarCadastros() {
  const TnClientDataSet &ds = *curImpostos;
  auto avisar = [this](std::string texto) {
    if (FAvisos.insert(texto).second)
      Report->MsgMensagem(tmAviso, texto);
  };
  if (ds.Fields(ixImpostoCadastrado)->IsNull())
    avisar("Obrigação " + Texto(ixChave) + " com o imposto " + Texto(ixCodigoImposto) + " variação " +
           Texto(ixVariacao) + " sem cadastro: listada sem a descrição.");
  auto estab = [this] { return "Empresa " + Texto(ixCodigoEmpresa) + ", estabelecimento " + Texto(ixCodigoEstab); };
  if (ds.Fields(ixEstabCadastrado)->IsNull())
    avisar(estab() + " sem cadastro: o recibo sai sem os dados do estabelecimento.");
  else if (ds.Fields(ixTipoLogradCadastrado)->IsNull() && !ds.Fields(ixTipoLograd)->IsNull())
    avisar(estab() + " com o tipo de logradouro " + Texto(ixTipoLograd) + " sem cadastro: o endereço sai sem ele.");
}

void TnTesORReciboImpostos::AbrirMunicipio() {
  const Variant valores =
      VarArrayOf({curImpostos->Fields(ixCodigoMunic)->AsInteger(), curImpostos->Fields(ixSiglaEstado)->AsString()});
  if (curMunicCliente) {
    RefreshSQL(curMunicCliente.get(), valores, true);
    return;
  }
  curMunicCliente = ExecutarSQL(kMunicipio, valores);
  ixNomeMunicCliente = IndiceDe(*curMunicCliente, "NOMEMUNIC");
}

double TnTesORReciboImpostos::ValorPago(int chave) {
  if (curValorPago)
    RefreshSQL(curValorPago.get(), VarArrayOf({chave}), true);
  else
    curValorPago = ExecutarSQL(kValorPago, VarArrayOf({chave}));
  return curValorPago->IsEmpty() ? 0 : curValorPago->Fields(0)->AsFloat();
}

} // namespace nrw

NRW_REGISTER_REPORT(TnTesORReciboImpostos)
