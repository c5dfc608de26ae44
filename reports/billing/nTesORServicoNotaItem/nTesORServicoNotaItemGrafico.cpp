// The chart "Gráfico1": emptied at every run; when wanted, a slice per
// service (those under 1 % of what was billed without deductions together as
// "Outros", added last) or, grouped by type, the billing and reimbursement
// slices. Deductions are never charted.
#include "nTesORServicoNotaItem.h"

#include "chart/Chart.h"
#include "engine/Report.h"
#include "rtl/Exceptions.h"

namespace nrw {

void TnTesORServicoNotaItem::IniciarGrafico() {
  TnpqGrafico *grafico = Report->GraficoByName("Gráfico1");
  if (!grafico)
    throw Exception("O relatório não tem o gráfico \"Gráfico1\".");
  FGrafico = grafico->Chart();
  FSerie = FGrafico->GetSeries(0);
  FSerie->Clear();
}

void TnTesORServicoNotaItem::PrepararGrafico() {
  if (!ComGrafico())
    return;
  FGrafico->Legend()->SetTitleText({"Legenda:"});
  FSerie->SetValueFormat(kMascara);
}

void TnTesORServicoNotaItem::SomarGrafico(int tipo, double valor) {
  if (PorTipo()) {
    if (tipo == 1)
      FFatiaFaturamento += valor;
    else if (tipo == 2)
      FFatiaRessarcimento += valor;
    return;
  }
  if (tipo < 0)
    return;
  if (Percentual(valor) < 1)
    FOutros += valor;
  else
    FSerie->Add(valor, curServico->Fields(ixQDescrServicoEscrit)->AsString(), clPadraoGrafico);
}

void TnTesORServicoNotaItem::AdicionarFatiasPorTipo() {
  if (FFatiaFaturamento != 0)
    FSerie->Add(FFatiaFaturamento, "Faturamento", clPadraoGrafico);
  if (FFatiaRessarcimento != 0)
    FSerie->Add(FFatiaRessarcimento, "Ressarcimento", clPadraoGrafico);
}

void TnTesORServicoNotaItem::FecharGrafico() {
  if (FOutros != 0)
    FSerie->Add(FOutros, "Outros", clPadraoGrafico);
  RepPrintSection(12);
}

} // namespace nrw
