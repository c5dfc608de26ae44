// The run: parameters, the invoice query with the earliest due date of each
// invoice's receivables, the accumulated tax bases, and the release of every
// data set on every way out.
#include "nTesORServicoNotaImposto.h"

#include "app/Conexao.h"
#include "app/Queries.h"
#include "data/Inclusion.h"
#include "engine/Report.h"
#include "nrwBaseDllReg.h"
#include "rtl/Rtl.h"

namespace nrw {

namespace {

// The statement's ORDER BY for a break. Clients of the same name stay apart
// by their code; any break but 2 and 3 is the office break.
const char *OrdemDaQuebra(int quebra) {
  switch (quebra) {
  case 2:
    return " 1, 2, 3, 4 ";
  case 3:
    return " 1, 17, 2, 3, 4 ";
  default:
    return " 1, 3, 2 ";
  }
}

// An inclusion-list condition that begins with its own " and "; "" when the
// list is blank.
std::string Condicao(const std::string &coluna, const std::string &lista) {
  if (Trim(lista).empty())
    return "";
  return FilterInterval(coluna, lista, tiDescricao, true, 1);
}

// The same condition as a bare one, for a statement it begins the WHERE of.
std::string SemAndInicial(const std::string &condicao) {
  const std::string texto = TrimLeft(condicao);
  if (texto.size() >= 3 && SameText(texto.substr(0, 3), "and"))
    return texto.substr(3);
  return texto;
}

} // namespace

TnTesORServicoNotaImposto::TnTesORServicoNotaImposto(TnrwReport *_ARep) : TnrwBaseDll(_ARep) {}

TnTesORServicoNotaImposto::~TnTesORServicoNotaImposto() = default;

void TnTesORServicoNotaImposto::ImprimirInterno() {
  const TnLiberarAoSair liberar([this] { Liberar(); });
  Executar();
}

void TnTesORServicoNotaImposto::Executar() {
  LerParametros();
  FPrimeiraPagina = true;
  CarregarDados();
  if (cdsPrincipal->IsEmpty())
    return;

  FTotCliente.Zerar();
  FTotEscrit.Zerar();
  FTotGeral.Zerar();
  FEscritAnterior = 0;
  FClienteAnterior = 0;
  FCount = 0;
  FTotal = cdsPrincipal->RecordCount();
  cdsPrincipal->First();
  if (FQuebra == 1)
    QuebraEscritorio();
  else
    QuebraCliente();
}

void TnTesORServicoNotaImposto::LerParametros() {
  FDataInicial = StrToDateDef(RepParam("pDataInicial"), 0);
  FDataFinal = StrToDateDef(RepParam("pDataFinal"), 0);
  FQuebra = StrToIntDef(Trim(RepParam("pQuebra")), 1);
  if (FQuebra < 1 || FQuebra > 3)
    FQuebra = 1;
  FQuebraPagina = StrToIntDef(Trim(RepParam("pQuebraPagina")), 2);
  FDetalhaNFAcum = StrToIntDef(RepParam("pDatalhaNFAcum"), 0) == 1;
}

void TnTesORServicoNotaImposto::CarregarDados() {
  // Both lists are checked before any statement runs.
  const std::string condEscrit = Condicao("sn.CODIGOESCRIT", RepParam("pCodigoEscrit"));
  const std::string condCliente = Condicao("sn.CODIGOCLIENTE", RepParam("pCodigoCliente"));

  std::string sql = " SELECT sn.CODIGOESCRIT, sn.CODIGOCLIENTE, sn.NUMERONS, sn.DATAEMISSAONS, sn.SERIENS, "
                    "sn.VISTAPRAZO, sn.VALORLIQUIDO, sn.VALORBRUTO, sn.PERIODONOTA, sn.VALORIRRF, sn.VALORCSLL, "
                    "sn.VALORPIS, sn.VALORCOFINS, sn.VALORISS, sn.VALORINSS, sn.VALORISSRETIDO, "
                    "cl.RAZAOSOCIALCLIENTE, pf.NOME, cr.DATAVCTOCR, sn.BASEIRRF, sn.BASEPIS, sn.BASECOFINS, "
                    "sn.BASECSLL FROM SERVICONOTA sn INNER JOIN PESSOAFINANCEIRO pf ON sn.CODIGOESCRIT = "
                    "pf.CODIGOPESSOAFIN INNER JOIN CLIENTE cl ON sn.CODIGOCLIENTE = cl.CODIGOCLIENTE LEFT OUTER "
                    "JOIN (select cr2.CODIGOESCRIT, cr2.SERIENS, cr2.NUMERONS, min(cr2.DATAVCTOCR) DATAVCTOCR "
                    "from CONTARECEBER cr2 where cr2.SERIENS is not null group by cr2.CODIGOESCRIT, "
                    "cr2.SERIENS, cr2.NUMERONS) cr on sn.CODIGOESCRIT = cr.CODIGOESCRIT and sn.SERIENS = "
                    "cr.SERIENS and sn.NUMERONS = cr.NUMERONS WHERE sn.CANCELADANS = '0' ";
  sql += condEscrit;
  sql += condCliente;
  sql += " AND sn.DATAEMISSAONS >= :pDataInicial ";
  sql += "AND sn.DATAEMISSAONS <= :pDataFinal ";
  sql += "ORDER BY ";
  sql += OrdemDaQuebra(FQuebra);
  cdsPrincipal = ExecutarSQL(sql, VarArrayOf({Variant::FromDate(FDataInicial), Variant::FromDate(FDataFinal)}));

  const TnClientDataSet &sn = *cdsPrincipal;
  auto ix = [&sn](const char *nome) { return sn.FieldByName(nome)->Index(); };
  ixCODIGOESCRIT = ix("CODIGOESCRIT");
  ixCODIGOCLIENTE = ix("CODIGOCLIENTE");
  ixSERIENS = ix("SERIENS");
  ixNUMERONS = ix("NUMERONS");
  ixDATAEMISSAONS = ix("DATAEMISSAONS");
  ixVISTAPRAZO = ix("VISTAPRAZO");
  ixVALORLIQUIDO = ix("VALORLIQUIDO");
  ixVALORBRUTO = ix("VALORBRUTO");
  ixPERIODONOTA = ix("PERIODONOTA");
  ixVALORIRRF = ix("VALORIRRF");
  ixVALORCSLL = ix("VALORCSLL");
  ixVALORPIS = ix("VALORPIS");
  ixVALORCOFINS = ix("VALORCOFINS");
  ixVALORISS = ix("VALORISS");
  ixVALORINSS = ix("VALORINSS");
  ixVALORISSRETIDO = ix("VALORISSRETIDO");
  ixRAZAOSOCIALCLIENTE = ix("RAZAOSOCIALCLIENTE");
  ixNOMEESCRIT = ix("NOME");
  ixDATAVCTOCR = ix("DATAVCTOCR");
  ixBASEIRRF = ix("BASEIRRF");
  ixBASEPIS = ix("BASEPIS");
  ixBASECofins = ix("BASECofins");
  ixBASECSLL = ix("BASECSLL");

  // Loaded also without the detail: the run reads the same data either way.
  CarregarBasesAcumuladas(condEscrit);
}

void TnTesORServicoNotaImposto::CarregarBasesAcumuladas(const std::string &condicaoEscrit) {
  std::string sql = "select sn.CODIGOESCRIT ,sn.SERIENS ,sn.NUMERONS ,sn.SERIENSDET ,sn.NUMERONSDET "
                    ",sn.TIPOIMPOSTO from SNBASEIMPDET sn ";
  if (!Trim(condicaoEscrit).empty())
    sql += " where " + SemAndInicial(condicaoEscrit);
  sql += " order by 1,2,3,4,5 ";
  CmdSNBaseImp = nDMConexao()->ExecuteQueryView(sql);
  // The key search finds an invoice's first row; ties keep the statement's order.
  CmdSNBaseImp->SetIndexFieldNames("CODIGOESCRIT;SERIENS;NUMERONS");
}

void TnTesORServicoNotaImposto::Liberar() {
  DestruirSQL(cdsPrincipal);
  CmdSNBaseImp.reset();
  cdsClone.reset();
}

void TnTesORServicoNotaImposto::Avancar() {
  FEscritAnterior = Int(ixCODIGOESCRIT);
  FClienteAnterior = Int(ixCODIGOCLIENTE);
  // A code names one office or client: the names are read again only when it changes.
  if (FCount == 0 || FLinhaAnterior.CodigoEscrit != FEscritAnterior) {
    FLinhaAnterior.CodigoEscrit = FEscritAnterior;
    FLinhaAnterior.NomeEscrit = Texto(ixNOMEESCRIT);
  }
  if (FCount == 0 || FLinhaAnterior.CodigoCliente != FClienteAnterior) {
    FLinhaAnterior.CodigoCliente = FClienteAnterior;
    FLinhaAnterior.RazaoSocial = Texto(ixRAZAOSOCIALCLIENTE);
  }
  cdsPrincipal->Next();
  ++FCount;
  // The run has no way to stop: the answer is not used.
  Report->CSLShowProgress(FCount, FTotal);
}

int TnTesORServicoNotaImposto::Int(int ix) const { return cdsPrincipal->Fields(ix)->AsInteger(); }

std::string TnTesORServicoNotaImposto::Texto(int ix) const { return cdsPrincipal->Fields(ix)->AsString(); }

double TnTesORServicoNotaImposto::Valor(int ix) const { return cdsPrincipal->Fields(ix)->AsFloat(); }

} // namespace nrw

using nrw::TnTesORServicoNotaImposto;
NRW_REGISTER_REPORT(TnTesORServicoNotaImposto)
