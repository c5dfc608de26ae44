// The run: parameters, the settings, clients and companies read once, the
// two invoice queries, and what is released on every way out.
#include "nTesORInformeRendimento.h"

#include "app/Queries.h"
#include "data/Inclusion.h"
#include "engine/Report.h"
#include "nrwBaseDllReg.h"
#include "rtl/Rtl.h"

namespace nrw {

namespace {

const char *const kSemOpcoes = "Seu sistema não está configurado corretamente! Acesse Configurações\\Opções Gerais!";

// A term invoice's receivable carries its share of the invoice: its value over
// the invoice's receivables together, or an equal part when they sum to 0.
const char *const kParte =
    "(select case when sum(coalesce(pc.ValorCR, 0)) <> 0 then cast(coalesce(cr.ValorCR, 0) as double precision) "
    "/ sum(coalesce(pc.ValorCR, 0)) else 1e0 / count(*) end from ContaReceber pc where pc.CodigoEscrit = "
    "cr.CodigoEscrit and pc.SerieNS = cr.SerieNS and pc.NumeroNS = cr.NumeroNS) Parte ";

// A list's condition with the column qualified, then a line break.
std::string ComPrefixo(const std::string &condicao, const char *coluna, const std::string &prefixo) {
  if (Trim(condicao).empty())
    return "\r\n";
  return StringReplace(condicao, coluna, prefixo + coluna, rfReplaceAll | rfIgnoreCase) + "\r\n";
}

} // namespace

TnTesORInformeRendimento::TnTesORInformeRendimento(TnrwReport *_ARep) : TnrwBaseDll(_ARep) {}

TnTesORInformeRendimento::~TnTesORInformeRendimento() = default;

void TnTesORInformeRendimento::ImprimirInterno() {
  const TnLiberarAoSair liberar([this] { Liberar(); });
  LerParametros();
  if (CarregarConsultas()) {
    CriarAcumulador();
    AcumularIRRF();
    AcumularPISCOFINSCSLL();
    FecharAcumulador();
    Ordenar();
    ImprimirInformes();
  }
}

void TnTesORInformeRendimento::LerParametros() {
  // Only the year counts; a blank or bad date is date 0, the year 1899.
  FAno = YearOf(StrToDateDef(RepParam("pAnoBase"), 0));
  FDataInicial = EncodeDate(FAno, 1, 1);
  FDataFinal = EncodeDate(FAno, 12, 31);
  FGerar = StrToIntDef(RepParam("pGerar"), 1);
  FOrdenar = StrToIntDef(RepParam("pOrdenar"), 1);
  FDispensarAss = StrToIntDef(RepParam("pDispensarAss"), 0);
  RepParam("pAnoCalendario", IntToStr(FAno));
  Report->MsgConfigurar({"Mensagem"});
}

std::string TnTesORInformeRendimento::CondicaoEscritorio(const std::string &prefixo) const {
  return ComPrefixo(FCodigoEscrit, "CodigoEscrit", prefixo);
}

std::string TnTesORInformeRendimento::CondicaoCliente(const std::string &prefixo) const {
  return ComPrefixo(FCodigoCliente, "CodigoCliente", prefixo);
}

// Option 1 dates by issue. Any other dates a term invoice by its receivables'
// due dates, each with its share, and a cash invoice by issue; equal rows are
// all kept. A cancelled invoice counts in neither.
std::string TnTesORInformeRendimento::SqlNotas(int opcao, std::initializer_list<const char *> colunas) const {
  std::string sql;
  if (opcao == 1) {
    sql = "select CodigoEscrit, CodigoCliente, DataEmissaoNS Data";
    for (const char *c : colunas)
      sql += std::string(", ") + c;
    sql += " from ServicoNota where DataEmissaoNS between :pDataInicial and :pDataFinal " + FCodigoEscrit +
           FCodigoCliente + " and CanceladaNS = '0' ";
  } else {
    sql = "select p.CodigoEscrit, p.CodigoCliente, p.Data";
    for (const char *c : colunas)
      sql += std::string(", p.") + c + " * p.Parte " + c;
    sql += " from (select sn.CodigoEscrit, sn.CodigoCliente, cr.DataVctoCR Data, ";
    for (const char *c : colunas)
      sql += std::string("sn.") + c + ", ";
    sql += std::string(kParte) +
           "from ServicoNota sn, ContaReceber cr where sn.CodigoEscrit = cr.CodigoEscrit and sn.SerieNS = "
           "cr.SerieNS and sn.NumeroNS = cr.NumeroNS " +
           CondicaoEscritorio("sn.") + CondicaoCliente("sn.") +
           " and cr.DataVctoCR between :pDataInicial and :pDataFinal and sn.VistaPrazo = 2 "
           "and sn.CanceladaNS = '0') p union all select sn.CodigoEscrit, sn.CodigoCliente, sn.DataEmissaoNS Data";
    for (const char *c : colunas)
      sql += std::string(", sn.") + c;
    sql += " from ServicoNota sn where sn.VistaPrazo = 1 " + CondicaoEscritorio("sn.") + CondicaoCliente("sn.") +
           " and sn.DataEmissaoNS between :pDataInicial and :pDataFinal and sn.CanceladaNS = '0'";
  }
  return sql + " " + "order by 1, 2 ";
}

bool TnTesORInformeRendimento::CarregarConsultas() {
  // A list that does not parse ends the run here, before any statement.
  FCodigoEscrit.clear();
  FCodigoCliente.clear();
  if (!Trim(RepParam("pCodigoEscrit")).empty())
    FCodigoEscrit = FilterInterval("CodigoEscrit", RepParam("pCodigoEscrit"), tiCodigo, 0, true, 1);
  if (!Trim(RepParam("pCodigoCliente")).empty())
    FCodigoCliente = FilterInterval("CodigoCliente", RepParam("pCodigoCliente"), tiCodigo, 0, true, 1);

  curOpcao = ExecutarSQL("select CHAVE, VENCIMENTOIRRF, VENCIMENTOPISCOFINSCSLL from OPCAOSISTEMA ", Variant());
  if (curOpcao->IsEmpty()) {
    Report->MsgMensagem(tmAviso, kSemOpcoes);
    return false;
  }
  curOpcao->First();
  FVencimentoIRRF = curOpcao->Fields(1)->AsInteger();
  FVencimentoPISCOFINSCSLL = curOpcao->Fields(2)->AsInteger();

  // Settings, clients and companies are found by key in memory.
  curCfgEscritorio = ExecutarSQL("select CODIGOESCRIT, CODIGOIMPOSTOIRRF, CODIGOIMPOSTOPISCOFINSCSLL, "
                                 "CODIGOIMPOSTOCSLL, CODIGOIMPOSTOPIS, CODIGOIMPOSTOCOFINS from CFGESCRITORIO "
                                 "where 0=0 " +
                                     FCodigoEscrit + " " + "order by 1 ",
                                 Variant());
  curCfgEscritorio->SetIndexFieldNames("CODIGOESCRIT");
  ixCfgImpostoIRRF = curCfgEscritorio->FieldByName("CodigoImpostoIRRF");
  ixCfgImpostoPISCOFINSCSLL = curCfgEscritorio->FieldByName("CodigoImpostoPISCOFINSCSLL");
  ixCfgImpostoCSLL = curCfgEscritorio->FieldByName("CodigoImpostoCSLL");
  ixCfgImpostoPIS = curCfgEscritorio->FieldByName("CodigoImpostoPIS");
  ixCfgImpostoCOFINS = curCfgEscritorio->FieldByName("CodigoImpostoCOFINS");

  curCliente = ExecutarSQL("select CODIGOCLIENTE, CODIGOEMPRESA, CODIGOPESSOA, INSCRFEDERAL, RAZAOSOCIALCLIENTE, "
                           "NOMEFANTASIACLIENTE, IRRF from CLIENTE where 0=0 " +
                               FCodigoCliente + " " + "order by 1 ",
                           Variant());
  curCliente->SetIndexFieldNames("CODIGOCLIENTE");
  ixCliRazaoSocial = curCliente->FieldByName("RazaoSocialCliente");
  ixCliInscrFederal = curCliente->FieldByName("InscrFederal");

  curEmpresa = ExecutarSQL(
      "select EST.CODIGOEMPRESA, EST.CODIGOESTAB, EST.TIPOINSCR, EST.INSCRFEDERAL, EMP.NOMEEMPRESA, "
      "ESC.CODIGOESCRIT, CFG.CONTADORRESPPREENCHFEDERAL, CON.NOMECONT from ESCRITORIO ESC left join ESTAB EST on "
      "ESC.CODIGOEMPRESA = EST.CODIGOEMPRESA and ESC.CODIGOESTAB = EST.CODIGOESTAB left join EMPRESA EMP on "
      "EST.CODIGOEMPRESA = EMP.CODIGOEMPRESA left join CFGEMPRESACAD CFG on CFG.CODIGOEMPRESA = "
      "EMP.CODIGOEMPRESA left join CONTADOR CON on CFG.CONTADORRESPPREENCHFEDERAL = CON.CODIGOCONT where 0=0 " +
          FCodigoEscrit + " " + "order by 1, 2 ",
      Variant());
  ixEmpCodigoEmpresa = curEmpresa->FieldByName("CodigoEmpresa");
  ixEmpTipoInscr = curEmpresa->FieldByName("TipoInscr");
  ixEmpInscrFederal = curEmpresa->FieldByName("InscrFederal");
  ixEmpNomeEmpresa = curEmpresa->FieldByName("NomeEmpresa");
  ixEmpNomeCont = curEmpresa->FieldByName("NomeCont");

  const Variant periodo = VarArrayOf({Variant::FromDate(FDataInicial), Variant::FromDate(FDataFinal)});
  curIRRF = ExecutarSQL(SqlNotas(FVencimentoIRRF, {"BaseIRRF", "ValorIRRF"}), periodo);
  curPISCOFINSCSLL = ExecutarSQL(
      SqlNotas(FVencimentoPISCOFINSCSLL, {"BasePIS", "ValorPIS", "BaseCOFINS", "ValorCOFINS", "BaseCSLL", "ValorCSLL"}),
      periodo);
  return true;
}

void TnTesORInformeRendimento::Liberar() {
  DestruirSQL(curOpcao);
  DestruirSQL(curCfgEscritorio);
  DestruirSQL(curCliente);
  DestruirSQL(curEmpresa);
  DestruirSQL(curIRRF);
  DestruirSQL(curPISCOFINSCSLL);
  DestruirSQL(curSocio);
  cdsInforme.reset();
  linhasInforme.clear();
  posicaoInforme.clear();
  ixCfgImpostoIRRF = ixCfgImpostoPISCOFINSCSLL = ixCfgImpostoCSLL = ixCfgImpostoPIS = ixCfgImpostoCOFINS = nullptr;
  ixCliRazaoSocial = ixCliInscrFederal = nullptr;
  ixEmpCodigoEmpresa = ixEmpTipoInscr = ixEmpInscrFederal = ixEmpNomeEmpresa = ixEmpNomeCont = nullptr;
  ixInfEscrit = ixInfCliente = ixInfImposto = ixInfNome = ixInfInscricao = nullptr;
  ixInfBase.fill(nullptr);
  ixInfValor.fill(nullptr);
}

NRW_REGISTER_REPORT(TnTesORInformeRendimento)

} // namespace nrw
