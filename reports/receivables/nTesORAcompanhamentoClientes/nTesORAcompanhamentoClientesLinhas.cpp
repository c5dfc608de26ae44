// Client lines and total lines: each matrix row prints as two section-8
// lines (month columns 1 to 6, then 7 to 12 with total, share and rank).
#include "nTesORAcompanhamentoClientes.h"

#include "engine/Report.h"
#include "rtl/Rtl.h"

namespace nrw {

namespace {

const char *const kShare = "##0.0000000";
const char *const kCelulas[] = {"R13", "R14", "R15", "R16", "R17", "R18"};

} // namespace

// The cells of month columns beyond the period's count print empty.
std::string TnTesORAcompanhamentoClientes::FormatarCelulaMes(double valor) {
  std::string texto = FCtrlMes <= FQtdMeses ? FormatFloat(FMascara, valor) : "";
  ++FCtrlMes;
  return texto;
}

void TnTesORAcompanhamentoClientes::DefinirSeisCelulas(const double *celulas) {
  for (int i = 0; i < 6; ++i)
    RepParam(kCelulas[i], FormatarCelulaMes(celulas[i]));
}

// Ranks count down in printing order: by share, the largest prints last with rank 1.
void TnTesORAcompanhamentoClientes::ImprimirClientes() {
  TnClientDataSet &m = *cdsAcompanhamento;
  switch (FOrdenar) {
  case 1:
    m.SetIndexFieldNames("CodigoCliente");
    break;
  case 2:
    m.SetIndexFieldNames("RazaoSocialCliente");
    break;
  case 3:
    m.SetIndexFieldNames("Percentual");
    break;
  default:
    m.SetIndexFieldNames("");
    break;
  }
  int posicao = m.RecordCount();
  double celulas[kMaxMeses];
  for (m.First(); !m.Eof(); m.Next(), --posicao) {
    for (int i = 0; i < kMaxMeses; ++i)
      celulas[i] = m.Fields(ixAMes[static_cast<size_t>(i + 1)])->AsFloat();
    FCtrlMes = 1;
    RepParam("pRazaoSocial", m.Fields(ixARazaoSocialCliente)->AsString());
    DefinirSeisCelulas(celulas);
    RepParam("R19", "");
    RepParam("R20", "");
    RepParam("R21", "");
    RepPrintSection(8);
    RepParam("pRazaoSocial", "");
    DefinirSeisCelulas(celulas + 6);
    RepParam("R19", FormatFloat(FMascara, m.Fields(ixATotal)->AsFloat()));
    RepParam("R20", FormatFloat(kShare, m.Fields(ixAPercentual)->AsFloat()));
    RepParam("R21", IntToStr(posicao));
    RepPrintSection(8);
  }
  FCtrlMes = 1;
  m.SetIndexFieldNames("");
  m.EmptyDataSet();
}

// Section 9, then the month totals of the listing, the grand total G and its
// share of the period total T (0 when T is 0).
void TnTesORAcompanhamentoClientes::ImprimirTotais(const TCelulas &celulas, double total) {
  double geral = 0;
  for (int i = 1; i <= kMaxMeses; ++i)
    geral += celulas[static_cast<size_t>(i)];
  RepPrintSection(9);
  FCtrlMes = 1;
  RepParam("pRazaoSocial", "Total Geral:");
  DefinirSeisCelulas(celulas.data() + 1);
  RepParam("R19", "");
  RepParam("R20", "");
  RepParam("R21", "");
  RepPrintSection(8);
  RepParam("pRazaoSocial", "");
  DefinirSeisCelulas(celulas.data() + 7);
  RepParam("R19", FormatFloat(FMascara, geral));
  RepParam("R20", FormatFloat(kShare, total != 0 ? geral * 100 / total : 0));
  RepParam("R21", "");
  RepPrintSection(8);
  FCtrlMes = 1;
}

} // namespace nrw
