// Service heads (section 10), lines (8), service totals (9 and 11) and the
// period total (9). Each line adds its value rounded to cents to its service
// total; the period total adds the values as they are.
#include "nTesORServicoFixoReajustar.h"

#include "data/ClientDataSet.h"
#include "engine/Params.h"
#include "engine/Report.h"
#include "rtl/Rtl.h"

namespace nrw {

namespace {
const char *const kMascara = "#,##0.00";
}

// Called before the walk. The service column gets its title only when there is no break. With a
// break by service, the service shows in the head instead, and any other non-zero pTipoQuebra
// number blanks the title as well. It also zeroes the service total, so the first group starts
// from 0.
void TnTesORServicoFixoReajustar::ConfigurarTituloColunaServico() {
  TnpqPowerParam *params = Report->GetParams();
  if (params->ParamExists("pTituloColunaServico"))
    params->SetValues("pTituloColunaServico", FTipoQuebra == qeNenhum ? "Serviço" : "");
  FTotalQuebraServico = 0;
}

// Compares the current row with the office and service of the row printed last. Those start at 0,
// so any first row whose codes are not both 0 opens a head. After the walk moves past the last
// row, the fields still read that row, so the result is false there.
bool TnTesORServicoFixoReajustar::MudouGrupoServico() const {
  if (FTipoQuebra != qeServico)
    return false;
  return FDados->Fields(ixCodigoEscrit)->AsInteger() != FUltimoEscrit ||
         FDados->Fields(ixCodigoServicoEscrit)->AsInteger() != FUltimoServico;
}

// Shows the current row's service. It is printed before that service's first line.
void TnTesORServicoFixoReajustar::ImprimirCabecalhoServico() {
  RepParam("D1", FormatFloat("0000", FDados->Fields(ixCodigoServicoEscrit)->AsInteger()));
  RepParam("D2", FDados->FieldByName("DescrServicoEscrit")->AsString());
  RepPrintSection(10);
}

// With the break, the value adds to the service total rounded to cents. For example, 10.004 and
// 20.004 add 30.00 to the service total, while the period total in Imprimir gets 30.008.
void TnTesORServicoFixoReajustar::ImprimirLinha() {
  const TnClientDataSet &dados = *FDados;
  const double valor = dados.Fields(ixValorServicoFixo)->AsFloat();
  RepParam("D1", FormatFloat("0000", dados.Fields(ixCodigoCliente)->AsInteger()));
  RepParam("D2", dados.FieldByName("RazaoSocialCliente")->AsString());
  RepParam("D5", FormatFloat(kMascara, valor));
  RepParam("D6", FormatDateTime("dd/mm/yyyy", dados.FieldByName("CompetUltimoReajuste")->AsDateTime()));
  RepParam("D7", FormatFloat("00", dados.FieldByName("TempoReajuste")->AsInteger()));
  RepParam("D8", FormatDateTime("dd/mm/yyyy", dados.Fields(ixDataReajuste)->AsDateTime()));
  // A pTipoQuebra other than 0 or 1 takes the else branch: the service columns are blanked and the
  // total grows, but MudouGrupoServico is false, so no head or service total ever prints.
  if (FTipoQuebra == qeNenhum) {
    RepParam("D3", FormatFloat("0000", dados.Fields(ixCodigoServicoEscrit)->AsInteger()));
    RepParam("D4", dados.FieldByName("DescrServicoEscrit")->AsString());
  } else {
    RepParam("D3", "");
    RepParam("D4", "");
    FTotalQuebraServico += RoundValor(valor, 2);
  }
  RepPrintSection(8);
}

// The total is zeroed after printing, so the next service starts from 0.
void TnTesORServicoFixoReajustar::ImprimirTotalServico() {
  RepParam("D1", FormatFloat(kMascara, FTotalQuebraServico));
  RepParam("D2", "Serviço");
  RepPrintSection(9);
  RepPrintSection(11);
  FTotalQuebraServico = 0;
}

// Prints in the same section as a service total; only D2 tells the two apart.
void TnTesORServicoFixoReajustar::ImprimirTotalPeriodo(double total) {
  RepParam("D1", FormatFloat(kMascara, total));
  RepParam("D2", "Período");
  RepPrintSection(9);
}

} // namespace nrw
