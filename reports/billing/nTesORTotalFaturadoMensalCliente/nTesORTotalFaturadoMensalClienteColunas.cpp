// The twelve month columns: their titles and their places. The labels "C" + i
// (titles), "R" + i (line cells) and "T" + i (client total cells) of a month
// column move together; "C13" (the total column) marks the right end of the
// month area and never moves. A label the definition lacks is not moved.
#include "nTesORTotalFaturadoMensalCliente.h"

#include "data/TextHelpers.h"
#include "engine/Report.h"
#include "rtl/Rtl.h"

namespace nrw {

namespace {
constexpr int kPrimeiraColuna = 164;
constexpr int kPasso = 64;
} // namespace

TDateTime TnTesORTotalFaturadoMensalCliente::MesDaColuna(int i) const { return IncMonth(FDataInicial, i - 1); }

void TnTesORTotalFaturadoMensalCliente::DefinirTitulosMeses() {
  for (int i = 1; i <= kColunas; ++i)
    RepParam("C" + IntToStr(i), i <= FQtdMesesSelecao ? CapitalizeCaption(FormatDateTime("mmmm", MesDaColuna(i))) : "");
}

void TnTesORTotalFaturadoMensalCliente::MoverColuna(int i, int left) {
  const std::string n = IntToStr(i);
  for (const char *prefixo : {"C", "R", "T"})
    if (TnpqLabel *label = Report->LabelByName(prefixo + n))
      label->SetLeft(left);
}

void TnTesORTotalFaturadoMensalCliente::PosicionarColunas() {
  for (int i = 1; i <= kColunas; ++i)
    MoverColuna(i, kPrimeiraColuna + kPasso * (i - 1));
}

void TnTesORTotalFaturadoMensalCliente::AjustarColunas() {
  PosicionarColunas();
  if (FQtdMesesSelecao >= kColunas)
    return;
  const TnpqLabel *primeira = Report->LabelByName("C1");
  const TnpqLabel *total = Report->LabelByName("C13");
  if (!primeira || !total)
    return;
  // The months spread evenly between the first column and the total column.
  const int passo = (total->Left() - primeira->Left()) / (FQtdMesesSelecao + 1);
  int x = primeira->Left();
  for (int i = 1; i <= FQtdMesesSelecao; ++i) {
    x += passo;
    MoverColuna(i, x);
  }
}

} // namespace nrw
