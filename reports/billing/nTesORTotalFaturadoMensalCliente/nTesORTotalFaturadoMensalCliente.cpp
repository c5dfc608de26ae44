// The run: the parameters, the billing query and the in-memory service totals.
#include "nTesORTotalFaturadoMensalCliente.h"

#include "app/Queries.h"
#include "calc/MonthsBetween.h"
#include "data/Inclusion.h"
#include "data/SqlLiterals.h"
#include "engine/Modules.h"
#include "engine/Report.h"
#include "nrwBaseDllReg.h"
#include "rtl/Rtl.h"

namespace nrw {

TnTesORTotalFaturadoMensalCliente::TnTesORTotalFaturadoMensalCliente(TnrwReport *_ARep) : TnrwBaseDll(_ARep) {}

TnTesORTotalFaturadoMensalCliente::~TnTesORTotalFaturadoMensalCliente() = default;

// ValidarParametros runs before the guard exists, so a parameter error throws with nothing opened.
// From the guard on, Liberar runs on every way out of Imprimir, a throw included.
void TnTesORTotalFaturadoMensalCliente::ImprimirInterno() {
  ValidarParametros();
  const TnLiberarAoSair liberar([this] { Liberar(); });
  Imprimir();
}

// The mapper pointers are cleared alongside the datasets whose mappers they address. The month
// totals are emptied so a later run starts from nothing.
void TnTesORTotalFaturadoMensalCliente::Liberar() {
  FMapFaturamento = nullptr;
  FMapTotalServ = nullptr;
  DestruirSQL(FCdsFaturado);
  FCdsTotalServico.reset();
  FTotaisCompetencia.clear();
}

void TnTesORTotalFaturadoMensalCliente::Imprimir() {
  AbrirFaturamento();
  // Each mapper is bound only after its dataset exists. Later steps read fields through these
  // pointers, never by name.
  FMapFaturamento = &FCdsFaturado->Mapper<TnMapperFaturamento>();
  CriarTotalServico();
  FMapTotalServ = &FCdsTotalServico->Mapper<TnMapperTotalServico>();
  FTotaisCompetencia.clear();

  TnClientDataSet &fat = *FCdsFaturado;
  // An empty result prints nothing at all: no month titles, no office heading, no summary.
  if (fat.IsEmpty())
    return;

  fat.First();
  DefinirTitulosMeses();
  AjustarColunas();
  DefinirEscritorio();

  // Both previous keys start at 0, so the first row counts as a new client, and as a new office
  // with the office break unless its code is 0. The ImprimirTotalCliente call that follows prints
  // nothing, because ZerarTotaisCompetencia has just set the period total to 0.
  FOldCodigoEscrit = 0;
  int32_t ultimoCliente = 0;
  ZerarTotaisCompetencia();
  int contador = 0;
  const int total = fat.RecordCount();
  while (!fat.Eof()) {
    const bool mudouEscritorio = MudouEscritorio();
    // The previous client's total prints before DefinirEscritorio, so the old office's name stays
    // in place until that total is out.
    if (FMapFaturamento->CodigoCliente->AsInteger() != ultimoCliente || mudouEscritorio) {
      ImprimirTotalCliente();
      if (mudouEscritorio)
        DefinirEscritorio();
      ImprimirCliente();
    }
    // ImprimirLinhaMeses may consume several rows. It leaves the cursor on the last one it placed,
    // so the Next below lands on the first row not yet printed.
    ImprimirLinhaMeses();
    ultimoCliente = FMapFaturamento->CodigoCliente->AsInteger();
    // The office is remembered only with the office break; without it MudouEscritorio is always
    // false.
    if (FQuebraPag == qeEscritorio)
      FOldCodigoEscrit = FMapFaturamento->CodigoEscrit->AsInteger();
    // The run goes on whatever the answer: it cannot be cancelled.
    Report->CSLShowProgress(++contador, total);
    fat.Next();
  }
  ImprimirTotalCliente();
  ImprimirResumoServicos();
}

void TnTesORTotalFaturadoMensalCliente::ValidarParametros() {
  TnpqPowerParam *params = Report->GetParams();
  FDataInicial = params->Param("pDataInicial")->GetAsDate();
  TnpqParamItem *dataFinal = params->Param("pDataFinal");
  FDataFinal = dataFinal->GetAsDate();
  if (FDataInicial > FDataFinal)
    throw EnParam(dataFinal, "A Data Final não pode ser anterior a Inicial, verifique!");
  // The count sets how many of the 12 month columns are filled. A count above kColunas is rejected
  // before any query runs.
  FQtdMesesSelecao = MonthsBetween(FDataInicial, FDataFinal);
  if (FQtdMesesSelecao > kColunas)
    throw EnParam(dataFinal, "O período selecionado não pode ultrapassar 12 meses, verifique!");

  // Any value other than 0 selects the synthetic model, and likewise no break.
  FModeloImprimir = params->Param("pModeloImprimir")->GetAsInteger() == 0 ? ipAnalitico : ipSintetico;
  FQuebraPag = params->Param("pQuebra")->GetAsInteger() == 0 ? qeEscritorio : qeNenhum;

  FCodigoEscrit = Trim(RepParam("pCodigoEscrit"));
  FCodigoCliente = Trim(RepParam("pCodigoPessoaFin"));
  FCodigoServicoEscrit = Trim(RepParam("pCodigoServicoEscrit"));
  FTipoServicoEscrit = Trim(RepParam("pTipoServicoEscrit"));
}

void TnTesORTotalFaturadoMensalCliente::AbrirFaturamento() {
  const bool porEscritorio = FQuebraPag == qeEscritorio;
  auto inclusao = [](const char *coluna, const std::string &lista) {
    return FilterInterval(coluna, lista, tiCodigo, 0, true, 0, -1);
  };

  std::string sql = "select CODIGOCLIENTE ,NOMECLIENTE ,DATAFATURAMENTO "
                    ",SUM(VALORTOTALSERVNOTAITEM) VALORTOTALSERVNOTAITEM ,CODIGOSERVICOESCRIT "
                    ",DESCRSERVICOESCRIT ";
  // The office columns are selected, grouped and ordered only with the office break. Without it, a
  // client's rows from several offices merge into one group.
  if (porEscritorio)
    sql += ",CODIGOESCRIT ,NOMEESCRIT ,INSCFEDERALESCRIT ";
  // DATAFATURAMENTO is the first day of the issue month, so the outer group sums a month per
  // client and service. A service with a negative TIPOSERVICO turns 150.00 into -150.00.
  sql += "from ( select SN.CODIGOCLIENTE , PF.NOME NOMECLIENTE "
         ", cast(cast({EXTRACT(year, DATAEMISSAONS)} as varchar(30)) || '-' || "
         "cast({EXTRACT(month, DATAEMISSAONS)} as varchar(30)) || '-01' as date) DATAFATURAMENTO "
         ", CASE WHEN SE.TIPOSERVICO >= 0 THEN SI.VALORTOTALSERVNOTAITEM "
         "ELSE (SI.VALORTOTALSERVNOTAITEM * -1) END VALORTOTALSERVNOTAITEM "
         ", SI.CODIGOSERVICOESCRIT , SE.DESCRSERVICOESCRIT ";
  if (porEscritorio)
    sql += ", SI.CODIGOESCRIT , ES.NOME NOMEESCRIT , ES.INSCFEDERAL INSCFEDERALESCRIT ";
  sql += "from SERVICONOTAITEM SI join SERVICONOTA SN on SN.CODIGOESCRIT = SI.CODIGOESCRIT "
         "and SN.SERIENS = SI.SERIENS and SN.NUMERONS = SI.NUMERONS "
         "join PESSOAFINANCEIRO PF on PF.CODIGOPESSOAFIN = SN.CODIGOCLIENTE "
         "join SERVICOESCRIT SE on SI.CODIGOSERVICOESCRIT = SE.CODIGOSERVICOESCRIT ";
  if (porEscritorio)
    sql += "join PESSOAFINANCEIRO ES on ES.CODIGOPESSOAFIN = SI.CODIGOESCRIT ";
  sql += "where SN.DATAEMISSAONS BETWEEN :pDataInicial AND :pDataFinal ";
  // A cancelled invoice is usually issued again: billing it too would count it twice.
  sql += "and SN.CANCELADANS = " + ValorParaSQL(Variant("0"), ftString) + " ";
  sql += inclusao("SI.CODIGOESCRIT", FCodigoEscrit);
  sql += inclusao("SN.CODIGOCLIENTE", FCodigoCliente);
  sql += inclusao("SI.CODIGOSERVICOESCRIT", FCodigoServicoEscrit);
  sql += inclusao("SE.TIPOSERVICO", FTipoServicoEscrit);
  sql += ") Fat group by CODIGOCLIENTE ,NOMECLIENTE ,DATAFATURAMENTO ,CODIGOSERVICOESCRIT "
         ",DESCRSERVICOESCRIT ";
  if (porEscritorio)
    sql += ",CODIGOESCRIT ,NOMEESCRIT ,INSCFEDERALESCRIT ";
  // The sort leaves out the month, so a service's months can arrive unordered. ImprimirLinhaMeses
  // then starts a further line for that service.
  sql += porEscritorio ? "order by CODIGOESCRIT,CODIGOCLIENTE,CODIGOSERVICOESCRIT"
                       : "order by CODIGOCLIENTE,CODIGOSERVICOESCRIT";

  // The values bind in the order :pDataInicial, :pDataFinal.
  FCdsFaturado = ExecutarSQL(sql, VarArrayOf({Variant::FromDate(FDataInicial), Variant::FromDate(FDataFinal)}));
}

void TnTesORTotalFaturadoMensalCliente::CriarTotalServico() {
  // The set is indexed on Codigo so SomarTotalServico can find a service with FindKey. The summary
  // therefore lists services by code.
  FCdsTotalServico = std::make_unique<TnClientDataSet>();
  TFieldDefs &defs = FCdsTotalServico->FieldDefs();
  defs.Add("Codigo", ftInteger, 0, false);
  defs.Add("Descricao", ftString, 100, false);
  defs.Add("Total", ftFloat, 0, false);
  FCdsTotalServico->CreateDataSet();
  FCdsTotalServico->SetLogChanges(false);
  FCdsTotalServico->SetIndexFieldNames("Codigo");
}

void TnTesORTotalFaturadoMensalCliente::DefinirEscritorio() {
  // Without the office break, the heading shows the fixed name and a blank registration.
  if (FQuebraPag != qeEscritorio) {
    RepParam("pNomeEscrit", "Financeiro");
    RepParam("pInscrFederalEscrit", "");
    return;
  }
  RepParam("pNomeEscrit", FMapFaturamento->NomeEscrit->AsString());
  RepParam("pInscrFederalEscrit", FMapFaturamento->InscFederalEscrit->AsString());
}

bool TnTesORTotalFaturadoMensalCliente::MudouEscritorio() const {
  // A change counts only with the office break: the current row's office against the one
  // remembered.
  return FQuebraPag == qeEscritorio && FMapFaturamento->CodigoEscrit->AsInteger() != FOldCodigoEscrit;
}

} // namespace nrw

using nrw::TnTesORTotalFaturadoMensalCliente;
NRW_REGISTER_REPORT(TnTesORTotalFaturadoMensalCliente)
