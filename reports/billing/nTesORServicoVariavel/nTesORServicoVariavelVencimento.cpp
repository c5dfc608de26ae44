// Due dates of the generated mode: one query per run over the receivables
// issued in the period, then a key search per line on the office and the
// receivable numbered as the invoice (series and number run together). A
// cash invoice has no receivable of its own to fall due: its issue date is
// shown.
#include "app/Queries.h"
#include "data/Inclusion.h"
#include "engine/Dialog.h"
#include "engine/Params.h"
#include "engine/Report.h"
#include "nTesORServicoVariavel.h"
#include "rtl/Rtl.h"

namespace nrw {

namespace {

const char *const kSqlContasAReceber =
    "SELECT CR.CODIGOESCRIT, CR.NUMERODCTOCR, SN.DATAEMISSAONS, SN.VISTAPRAZO, MAX(CR.DATAVCTOCR)  DATAVCTOCR "
    "FROM CONTARECEBER CR "
    "JOIN SERVICONOTA SN ON (CR.CODIGOESCRIT = SN.CODIGOESCRIT AND CR.NUMERODCTOCR = "
    "{concat(SN.SERIENS, cast(SN.NUMERONS as varchar(10)))}) "
    "join SERVICONOTAITEM SNI ON (SN.CODIGOESCRIT = SNI.CODIGOESCRIT AND SN.SERIENS = SNI.SERIENS AND "
    "SN.NUMERONS = SNI.NUMERONS) "
    "WHERE CR.DATAEMISSAOCR BETWEEN :pDataInicial and :pDataFinal  %s "
    "GROUP BY CR.CODIGOESCRIT, CR.NUMERODCTOCR, SN.DATAEMISSAONS, SN.VISTAPRAZO";

std::string Lista(const std::string &coluna, const std::string &texto) {
  return FilterInterval(coluna, texto, tiCodigo, 0, true, 0, 0);
}

} // namespace

void TnTesORServicoVariavel::AbrirContasAReceber(TnExecucao &e) {
  DestruirSQL(FCurContasAReceber);
  std::string condicao;
  if (!Trim(RepParam("pCodigoEscrit")).empty()) {
    // The office list as its editor shows it; without a dialog the
    // parameter holds the same list.
    const TnFraControle *editor = Report->EdFindFieldControl("pCodigoEscrit");
    condicao += Lista("CR.CODIGOESCRIT", editor ? editor->GetAsString() : RepParam("pCodigoEscrit"));
  }
  if (!Trim(RepParam("pCodigoCliente")).empty())
    condicao += Lista("CR.CODIGOCLIENTE", RepParam("pCodigoCliente"));
  if (!Trim(RepParam("pCodigoServicoEscrit")).empty())
    condicao += Lista("SNI.CODIGOSERVICOESCRIT", RepParam("pCodigoServicoEscrit"));
  std::string sql = kSqlContasAReceber;
  sql.replace(sql.find("%s"), 2, condicao);

  const TnpqPowerParam &params = *Report->GetParams();
  FCurContasAReceber = ExecutarSQL(sql, VarArrayOf({Variant::FromDate(params.Param("pDataInicial")->GetAsDate()),
                                                    Variant::FromDate(params.Param("pDataFinal")->GetAsDate())}));
  FCurContasAReceber->SetIndexFieldNames("CODIGOESCRIT;NUMERODCTOCR");
  e.VistaPrazo = FCurContasAReceber->FieldByName("VISTAPRAZO");
  e.DataEmissaoNS = FCurContasAReceber->FieldByName("DATAEMISSAONS");
  e.DataVctoCR = FCurContasAReceber->FieldByName("DATAVCTOCR");
}

// The pending mode leaves C4 as it is.
void TnTesORServicoVariavel::PreencherVencimento(const TnExecucao &e) {
  if (!e.gerado)
    return;
  if (!FCurContasAReceber->FindKey({Variant(e.CodigoEscrit->AsInteger()), Variant(e.NrNotaConcat->AsString())})) {
    RepParam("C4", "");
    return;
  }
  const TField *data = e.VistaPrazo->AsInteger() == 1 ? e.DataEmissaoNS : e.DataVctoCR;
  RepParam("C4", DateToStr(data->AsDateTime()));
}

} // namespace nrw
