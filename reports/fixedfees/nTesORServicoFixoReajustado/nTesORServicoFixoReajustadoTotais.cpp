// The total lines: new, previous and difference (section 9), and with the
// separate totals the new contracts and the adjusted contracts (section 10),
// all with the mask of the row printed last.
#include "nTesORServicoFixoReajustado.h"

#include "rtl/Rtl.h"

namespace nrw {

void TnTesORServicoFixoReajustado::ZerarTotais() { FTotalNovo = FTotalAnterior = FTotalContratosNovos = 0; }

void TnTesORServicoFixoReajustado::ImprimirTotais(const std::string &descricao) {
  RepParam("pDescricao", descricao);
  RepParam("R1", FormatFloat(FMascara, FTotalNovo));
  RepParam("R2", FormatFloat(FMascara, FTotalAnterior));
  RepParam("R3", FormatFloat(FMascara, FTotalNovo - FTotalAnterior));
  RepPrintSection(9);
}

void TnTesORServicoFixoReajustado::ImprimirTotalContratosNovos() {
  RepParam("pDescricao", "Total Contratos Novos");
  RepParam("R1", FormatFloat(FMascara, FTotalContratosNovos));
  RepParam("R2", "0,00");
  RepParam("R3", FormatFloat(FMascara, FTotalContratosNovos));
  RepPrintSection(10);
}

void TnTesORServicoFixoReajustado::ImprimirTotalContratosReajustados() {
  RepParam("pDescricao", "Total Contratos Reajustados");
  RepParam("R1", FormatFloat(FMascara, FTotalNovo - FTotalContratosNovos));
  RepParam("R2", FormatFloat(FMascara, FTotalAnterior));
  RepParam("R3", FormatFloat(FMascara, FTotalNovo - FTotalAnterior - FTotalContratosNovos));
  RepPrintSection(10);
}

// The totals, then the two contract lines when the separate totals are on.
void TnTesORServicoFixoReajustado::ImprimirFechamento(const std::string &descricao) {
  ImprimirTotais(descricao);
  if (!FExibirTotalNovoSeparado)
    return;
  ImprimirTotalContratosNovos();
  ImprimirTotalContratosReajustados();
}

} // namespace nrw
