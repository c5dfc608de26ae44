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

// This warning is shown when OPCAOSISTEMA returns no row, and CarregarConsultas then returns
// false.
const char *const kSemOpcoes = "Seu sistema não está configurado corretamente! Acesse Configurações\\Opções Gerais!";

// The term invoices with a receivable falling due in the period.
const char *const kNotasAPrazo = "(select distinct x.CodigoEscrit, x.SerieNS, x.NumeroNS from ContaReceber x "
                                 "where x.DataVctoCR between :pDataInicial and :pDataFinal) n ";

// A list's condition with the column qualified, then a line break.
std::string ComPrefixo(const std::string &condicao, const char *coluna, const std::string &prefixo) {
  // A blank condition still yields the line break, so the pieces of SQL that follow stay apart.
  if (Trim(condicao).empty())
    return "\r\n";
  // Every occurrence is replaced, in any letter case. For example, " and CodigoEscrit in (1,2)"
  // with "sn." becomes " and sn.CodigoEscrit in (1,2)" plus a line break.
  return StringReplace(condicao, coluna, prefixo + coluna, rfReplaceAll | rfIgnoreCase) + "\r\n";
}

} // namespace

TnTesORInformeRendimento::TnTesORInformeRendimento(TnrwReport *_ARep) : TnrwBaseDll(_ARep) {}

TnTesORInformeRendimento::~TnTesORInformeRendimento() = default;

void TnTesORInformeRendimento::ImprimirInterno() {
  // The guard is declared first, so Liberar runs when ImprimirInterno returns, both when
  // CarregarConsultas fails and after printing.
  const TnLiberarAoSair liberar([this] { Liberar(); });
  LerParametros();
  // The order is required. CriarAcumulador sets cdsInforme and its field pointers; both passes add
  // to the sums; FecharAcumulador writes rows only after both passes; Ordenar sets the indexes
  // that printing relies on.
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
  // Any date within a year gives that whole calendar year, from 1 January to 31 December, as the
  // period.
  FDataInicial = EncodeDate(FAno, 1, 1);
  FDataFinal = EncodeDate(FAno, 12, 31);
  // The defaults are as follows: pGerar 1 prints only statements that have withheld values,
  // pOrdenar 1 orders by office and then client, and pDispensarAss 0 leaves the signature message
  // blank.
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
// due dates and a cash invoice by issue; equal rows are all kept. A term
// invoice comes with every receivable, in due-date order, those outside the
// period marked (NoPeriodo 0): its shares are made by RepartirNotas. A
// cancelled invoice counts in neither.
std::string TnTesORInformeRendimento::SqlNotas(int opcao, std::initializer_list<const char *> colunas) const {
  std::string sql;
  if (opcao == 1) {
    sql = "select CodigoEscrit, CodigoCliente, DataEmissaoNS Data";
    for (const char *c : colunas)
      sql += std::string(", ") + c;
    // With a single table, the filters are appended without a prefix.
    sql += " from ServicoNota where DataEmissaoNS between :pDataInicial and :pDataFinal " + FCodigoEscrit +
           FCodigoCliente + " and CanceladaNS = '0' ";
    return sql + " " + "order by 1, 2 ";
  }
  // This branch covers term invoices (VistaPrazo 2) and every one of their receivables.
  // kNotasAPrazo picks only invoices that have at least one receivable due in the period.
  sql = "select sn.CodigoEscrit, sn.CodigoCliente, cr.DataVctoCR Data";
  for (const char *c : colunas)
    sql += std::string(", sn.") + c;
  sql += std::string(", sn.SerieNS, sn.NumeroNS, cr.NumeroDctoCR, cr.ValorCR, case when cr.DataVctoCR between "
                     ":pDataInicial and :pDataFinal then 1 else 0 end NoPeriodo from ") +
         kNotasAPrazo +
         "join ServicoNota sn on sn.CodigoEscrit = n.CodigoEscrit and sn.SerieNS = n.SerieNS and sn.NumeroNS = "
         "n.NumeroNS join ContaReceber cr on sn.CodigoEscrit = cr.CodigoEscrit and sn.SerieNS = cr.SerieNS and "
         "sn.NumeroNS = cr.NumeroNS where sn.VistaPrazo = 2 and sn.CanceladaNS = '0' " +
         CondicaoEscritorio("sn.") + CondicaoCliente("sn.") +
         " union all select sn.CodigoEscrit, sn.CodigoCliente, sn.DataEmissaoNS Data";
  for (const char *c : colunas)
    sql += std::string(", sn.") + c;
  // For a cash invoice (VistaPrazo 1), the null NumeroDctoCR is how RepartirNotas tells it apart,
  // and NoPeriodo is always 1.
  sql += ", sn.SerieNS, sn.NumeroNS, cast(null as varchar(20)), cast(null as numeric(14, 2)), 1 from ServicoNota "
         "sn where sn.VistaPrazo = 1 " +
         CondicaoEscritorio("sn.") + CondicaoCliente("sn.") +
         " and sn.DataEmissaoNS between :pDataInicial and :pDataFinal and sn.CanceladaNS = '0'";
  // By office and client, then invoice by invoice, each one's receivables by due date.
  const size_t serie = 4 + colunas.size();
  // With two columns, serie is 6: office 1, client 2, Data 3, the two columns 4 and 5, SerieNS 6,
  // NumeroNS 7 and NumeroDctoCR 8. That gives "order by 1, 2, 6, 7, 3, 8".
  return sql + " order by 1, 2, " + std::to_string(serie) + ", " + std::to_string(serie + 1) + ", 3, " +
         std::to_string(serie + 2) + " ";
}

bool TnTesORInformeRendimento::CarregarConsultas() {
  // A list that does not parse ends the run here, before any statement.
  FCodigoEscrit.clear();
  FCodigoCliente.clear();
  if (!Trim(RepParam("pCodigoEscrit")).empty())
    FCodigoEscrit = FilterInterval("CodigoEscrit", RepParam("pCodigoEscrit"), tiCodigo, 0, true, 1);
  if (!Trim(RepParam("pCodigoCliente")).empty())
    FCodigoCliente = FilterInterval("CodigoCliente", RepParam("pCodigoCliente"), tiCodigo, 0, true, 1);

  // Variant() passes no parameters.
  curOpcao = ExecutarSQL("select CHAVE, VENCIMENTOIRRF, VENCIMENTOPISCOFINSCSLL from OPCAOSISTEMA ", Variant());
  if (curOpcao->IsEmpty()) {
    Report->MsgMensagem(tmAviso, kSemOpcoes);
    return false;
  }
  // Only the first options row is read. Fields 1 and 2 follow the select order; a value of 1 dates
  // invoices by issue, and any other value by due dates.
  curOpcao->First();
  FVencimentoIRRF = curOpcao->Fields(1)->AsInteger();
  FVencimentoPISCOFINSCSLL = curOpcao->Fields(2)->AsInteger();

  // Settings, clients and companies are found by key in memory.
  curCfgEscritorio = ExecutarSQL("select CODIGOESCRIT, CODIGOIMPOSTOIRRF, CODIGOIMPOSTOPISCOFINSCSLL, "
                                 "CODIGOIMPOSTOCSLL, CODIGOIMPOSTOPIS, CODIGOIMPOSTOCOFINS from CFGESCRITORIO "
                                 "where 0=0 " +
                                     FCodigoEscrit + " " + "order by 1 ",
                                 Variant());
  // This index lets AcharEscritorio find an office's settings with FindKey.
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
  // This index lets DadosCliente find a client by its code.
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
  // curEmpresa has no index yet. Ordenar sets CodigoEscrit before PreencherCabecalho searches it.
  ixEmpCodigoEmpresa = curEmpresa->FieldByName("CodigoEmpresa");
  ixEmpTipoInscr = curEmpresa->FieldByName("TipoInscr");
  ixEmpInscrFederal = curEmpresa->FieldByName("InscrFederal");
  ixEmpNomeEmpresa = curEmpresa->FieldByName("NomeEmpresa");
  ixEmpNomeCont = curEmpresa->FieldByName("NomeCont");

  // These two values fill :pDataInicial and :pDataFinal in both invoice queries.
  const Variant periodo = VarArrayOf({Variant::FromDate(FDataInicial), Variant::FromDate(FDataFinal)});
  // Each tax's query follows its own option, so IRRF can be dated by issue while PIS/COFINS/CSLL
  // is dated by due dates.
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
  // Destroying cdsInforme leaves the ixInf pointers dangling, which is why they are set to null
  // below.
  cdsInforme.reset();
  // posicaoInforme holds indices into linhasInforme, so the two are cleared together.
  linhasInforme.clear();
  posicaoInforme.clear();
  // Every field pointer is nulled, so none points into a destroyed data set once the run is over.
  ixCfgImpostoIRRF = ixCfgImpostoPISCOFINSCSLL = ixCfgImpostoCSLL = ixCfgImpostoPIS = ixCfgImpostoCOFINS = nullptr;
  ixCliRazaoSocial = ixCliInscrFederal = nullptr;
  ixEmpCodigoEmpresa = ixEmpTipoInscr = ixEmpInscrFederal = ixEmpNomeEmpresa = ixEmpNomeCont = nullptr;
  ixInfEscrit = ixInfCliente = ixInfImposto = ixInfNome = ixInfInscricao = nullptr;
  ixInfBase.fill(nullptr);
  ixInfValor.fill(nullptr);
}

// This registers the report class with the report engine.
NRW_REGISTER_REPORT(TnTesORInformeRendimento)

} // namespace nrw
