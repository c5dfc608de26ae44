// The columns: every caption label, caption line and vertical line hidden,
// then the captioned columns shown side by side from kInicio, each
// kLargura / n wide, with the vertical line at the left of each and one more
// at the right border. Without captions one empty column takes the whole
// width. An object the definition lacks is passed over.
#include "nTesORClienteColuna.h"

#include "engine/Report.h"
#include "rtl/Rtl.h"

namespace nrw {

namespace {

constexpr int kLinhasVerticais = TnTesORClienteColuna::kColunas + 1;
// The caption band, the row band (section 8) and the rule band (section 9).
const char *const kPrefixosVerticais[] = {"LV_CP_", "LV_D0_", "LV_D1_"};
// The vertical lines of the last rule band stop halfway, closing the sheet.
constexpr int kAlturaUltimaLinha = 9;

void Mostrar(TnpqObject *objeto, int left, int width) {
  if (!objeto)
    return;
  objeto->SetVisible(true);
  objeto->SetLeft(left);
  if (width >= 0)
    objeto->SetWidth(width);
}

} // namespace

void TnTesORClienteColuna::DesabilitarTodasColunasLinhas() {
  for (int i = 1; i <= kLinhasVerticais; ++i) {
    const std::string n = IntToStr(i);
    if (i <= kColunas) {
      if (TnpqLabel *caption = Report->LabelByName("EtiCol" + n))
        caption->SetVisible(false);
      if (TnpqShape *linha = Report->ShapeByName("linha" + n))
        linha->SetVisible(false);
    }
    for (const char *prefixo : kPrefixosVerticais)
      if (TnpqShape *vertical = Report->ShapeByName(prefixo + n))
        vertical->SetVisible(false);
  }
}

void TnTesORClienteColuna::PegarValoresColunas() {
  FColunas.fill("");
  int n = 0;
  for (int i = 1; i <= kColunas; ++i) {
    const std::string caption = Trim(RepParam("pCol" + IntToStr(i)));
    if (!caption.empty())
      FColunas[static_cast<size_t>(++n)] = caption;
  }
  if (n == 0)
    n = 1;
  HabilitarColunas(n, static_cast<int>(Trunc(static_cast<double>(kLargura) / n)));
}

void TnTesORClienteColuna::HabilitarColunas(int _AxCol, int _ATamCadaCol) {
  for (int i = 1; i <= _AxCol + 1; ++i) {
    const std::string n = IntToStr(i);
    const int x = kInicio + (i - 1) * _ATamCadaCol;
    if (i <= _AxCol) {
      Mostrar(Report->LabelByName("EtiCol" + n), x + 6, _ATamCadaCol - 8);
      RepParam("pCol" + n, FColunas[static_cast<size_t>(i)]);
      Mostrar(Report->ShapeByName("linha" + n), x + 4, _ATamCadaCol - 3);
    }
    for (const char *prefixo : kPrefixosVerticais)
      Mostrar(Report->ShapeByName(prefixo + n), x, -1);
  }
}

void TnTesORClienteColuna::ConfigurarAlturaUltimaLinha() {
  for (int i = 1; i <= kLinhasVerticais; ++i)
    if (TnpqShape *vertical = Report->ShapeByName("LV_D1_" + IntToStr(i)))
      vertical->SetHeight(kAlturaUltimaLinha);
}

} // namespace nrw
