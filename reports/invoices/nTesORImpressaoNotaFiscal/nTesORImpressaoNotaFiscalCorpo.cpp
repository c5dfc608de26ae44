// Body lines of the form that every copy uses: the blank line that fills the
// body and makes the gap between two invoices of a sheet, and the spacer
// after each footer.
#include "nTesORImpressaoNotaFiscal.h"

#include "engine/Report.h"

namespace nrw {

void TnTesORImpressaoNotaFiscal::LimparCamposItem() {
  for (const char *nome : {"pQuantServNotaItem", "pDescrServicoEscrit", "pValorUnitServNotaItem",
                           "pValorTotalServNotaItemCol1", "pValorTotalServNotaItemCol2"})
    SetValues(nome, "");
}

void TnTesORImpressaoNotaFiscal::ImprimirLinhaEmBranco() {
  if (FModeloImpressao == ipSimples)
    LimparCamposItem();
  RepPrintSection(11);
}

void TnTesORImpressaoNotaFiscal::ExibirObjetosLinhaEmBranco(bool visivel) {
  for (int i = 0; i < Report->GetObjectCount(); ++i) {
    TnpqObject *objeto = Report->GetObjects(i);
    if (objeto->Section() == 11)
      objeto->SetVisible(visivel);
  }
}

// A blank line showing none of its objects. They show again on every way
// out: the definition's objects outlive the run.
void TnTesORImpressaoNotaFiscal::ImprimirLinhaEspacadora() {
  ExibirObjetosLinhaEmBranco(false);
  try {
    ImprimirLinhaEmBranco();
  } catch (...) {
    ExibirObjetosLinhaEmBranco(true);
    throw;
  }
  ExibirObjetosLinhaEmBranco(true);
}

} // namespace nrw
