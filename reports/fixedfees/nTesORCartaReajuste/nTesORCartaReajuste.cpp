// The run: the parameters (the percentage and the letter date checked first),
// the adjusted services and the office, the logo, then one letter per
// service. Both data sets are released on every way out.
#include "nTesORCartaReajuste.h"

#include <cmath>

#include "app/Queries.h"
#include "data/Inclusion.h"
#include "engine/Helpers.h"
#include "engine/Modules.h"
#include "engine/Objects.h"
#include "engine/Report.h"
#include "nrwBaseDllReg.h"
#include "rtl/Rtl.h"

using namespace nrw;

namespace nrw {

namespace {

// The query returns one row per office. Column 1, LOGOTIPOEMPRESA, is read by position in
// CarregarLogo, so the column order here must stay as it is.
const char *const kSqlEscritorio =
    "SELECT DISTINCT EMP.CODIGOEMPRESA, EMP.LOGOTIPOEMPRESA, EST.NOMEESTAB, EST.ENDERECOESTAB, EST.NUMENDERESTAB, "
    "EST.COMPLENDERESTAB, EST.BAIRROENDERESTAB, EST.SIGLAESTADO, MUN.NOMEMUNIC, EST.PAGINAINTERNET, EST.NUMEROFONE "
    "FROM ESCRITORIO ESC JOIN ESTAB EST ON EST.CODIGOEMPRESA = ESC.CODIGOEMPRESA AND EST.CODIGOESTAB = "
    "ESC.CODIGOESTAB JOIN EMPRESA EMP ON EMP.CODIGOEMPRESA = ESC.CODIGOEMPRESA JOIN MUNICIPIO MUN ON "
    "MUN.CODIGOMUNIC = EST.CODIGOMUNIC AND MUN.SIGLAESTADO = EST.SIGLAESTADO WHERE ESC.CODIGOESCRIT = "
    ":PCODIGOESCRIT";

// The query selects the services whose last adjustment falls in the period and that have no final
// validity. The bound values are the office, then the start date, then the end date.
// AbrirDadosReajuste appends more conditions after this text, so it must end inside the where
// clause.
const char *const kSqlDadosReajuste =
    "select SF.CODIGOESCRIT , SF.CODIGOCLIENTE , SF.CODIGOMOEDA , PFI.NOME  , MO.NOMEMOEDA , SF.VALORSERVICOFIXO , "
    "SF.VALORANTERIORSERVICO from SERVICOFIXO SF left join MOEDA MO on MO.CODIGOMOEDA = SF.CODIGOMOEDA LEFT JOIN "
    "PESSOAFINANCEIRO PFI ON (PFI.CODIGOPESSOAFIN = SF.CODIGOCLIENTE)  LEFT JOIN ESTAB EST ON (EST.CODIGOEMPRESA = "
    "PFI.CODIGOEMPRESA AND EST.CODIGOESTAB = PFI.CODIGOESTAB) where CODIGOESCRIT = :pCodigoEscrit  and "
    "COMPETULTIMOREAJUSTE between :pDataReajusteInicial and :pDataReajusteFinal  and COMPETFINALVALID is null";

} // namespace

TnTesORCartaReajuste::TnTesORCartaReajuste(TnrwReport *_ARep) : TnrwBaseDll(_ARep) {}

TnTesORCartaReajuste::~TnTesORCartaReajuste() = default;

void TnTesORCartaReajuste::ImprimirInterno() {
  // The guard releases both data sets even when LerParametros throws before they are opened.
  const TnLiberarAoSair liberar([this] { Liberar(); });
  Imprimir();
}

void TnTesORCartaReajuste::Liberar() {
  DestruirSQL(FCdsDadosReajuste);
  DestruirSQL(FCdsEscritorio);
}

void TnTesORCartaReajuste::Imprimir() {
  // Parameters come first: a bad percentage or letter date throws before any query runs.
  LerParametros();
  FCdsDadosReajuste = AbrirDadosReajuste();
  // The office row is opened even when there are no services, because the logo is loaded before
  // the empty check.
  FCdsEscritorio = AbrirEscritorio();
  CarregarLogo();
  // With no services, no letter is printed and the city lookup for the date line is skipped.
  if (FCdsDadosReajuste->IsEmpty())
    return;
  // The date line depends only on the office and the letter date, so it is built once for all
  // letters.
  MontarDataExtenso();
  TnClientDataSet &servicos = *FCdsDadosReajuste;
  const int total = servicos.RecordCount();
  int feitas = 0;
  // Each service row gives one letter. With 3 rows, progress reports 1/3, 2/3 and 3/3.
  for (servicos.First(); !servicos.Eof();) {
    MontarCabecalhoRodape();
    MontarTextoCarta();
    RepPrintSection(10);
    servicos.Next();
    Report->CSLShowProgress(++feitas, total); // a stop request is not honoured
  }
}

void TnTesORCartaReajuste::LerParametros() {
  TnpqPowerParam *params = Report->GetParams();
  FCodigoEscrit = params->Param("pCodigoEscrit")->GetAsInteger();
  // A blank client code leaves the client filter off, so every client of the office is included.
  FCodigoCliente = Trim(params->Param("pCodigoCliente")->GetAsString());
  FDataReajusteInicial = params->Param("pDataReajusteInicial")->GetAsDate();
  FDataReajusteFinal = params->Param("pDataReajusteFinal")->GetAsDate();
  // Only the value 1 includes services whose value did not change.
  FExibirServicoSemReajuste = params->Param("pExibirServicoSemReajuste")->GetAsInteger() == 1;

  TnpqParamItem *percentual = params->Param("pPercentualReajuste");
  // The text must parse as a number and be finite; for example, "5,5" gives 5.5, while infinity or
  // NaN is rejected.
  if (!TryStrToFloat(Trim(percentual->GetText()), FPercentualReajuste) || !std::isfinite(FPercentualReajuste))
    throw EnParam(percentual, "Informe o percentual de reajuste como número (por exemplo 5,5).");
  TnpqParamItem *data = params->Param("pDataCartaReajuste");
  if (!TryStrToDate(Trim(data->GetText()), FDataCarta))
    throw EnParam(data, "Informe a data da carta (dd/mm/aaaa).");
}

std::unique_ptr<TnClientDataSet> TnTesORCartaReajuste::AbrirEscritorio() {
  return ExecutarSQL(kSqlEscritorio, VarArrayOf({FCodigoEscrit}));
}

std::unique_ptr<TnClientDataSet> TnTesORCartaReajuste::AbrirDadosReajuste() {
  std::string sql = kSqlDadosReajuste;
  if (!FCodigoCliente.empty())
    sql += FilterInterval("CODIGOCLIENTE", FCodigoCliente, tiCodigo, 0, true, 1);
  // Without the flag, only services whose new value differs from the previous one are listed.
  if (!FExibirServicoSemReajuste)
    sql += " and VALORSERVICOFIXO <> VALORANTERIORSERVICO ";
  // Letters come out grouped by office, then by client.
  sql += " order by CODIGOESCRIT, CODIGOCLIENTE";
  return ExecutarSQL(
      sql, VarArrayOf({FCodigoEscrit, Variant::FromDate(FDataReajusteInicial), Variant::FromDate(FDataReajusteFinal)}));
}

// The office's logo, when the definition has the picture and the office a row.
void TnTesORCartaReajuste::CarregarLogo() {
  TnpqImage *imagem = Report->ImageByName("Imagem");
  if (!imagem)
    return;
  const bool temEscritorio = !FCdsEscritorio->IsEmpty();
  // Fields(1) is the logo column of the office query; with no office row, nullptr is passed
  // instead.
  imagem->SetImage(CarregarLogoEmpresa(Report, temEscritorio ? FCdsEscritorio->Fields(1) : nullptr).get());
}

} // namespace nrw

NRW_REGISTER_REPORT(TnTesORCartaReajuste)
