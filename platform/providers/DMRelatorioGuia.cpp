/*
 * Sets up a slip report module from one model and a JSON definition, and gives derived modules the
 * copy count and the printing of each slip's copies with progress.
 */
#include "providers/DMRelatorioGuia.h"

#include <algorithm>

#include "engine/Definition.h"
#include "engine/Report.h"
#include "rtl/SysUtils.h"

namespace nrw {

// The model is held by reference, so it must outlive the module; the derived modules pass elements
// of their static model arrays.
TnDMRelatorioGuia::TnDMRelatorioGuia(const TnModeloGuia &modelo, const std::string &definicao) : modelo_(modelo) {
  TnrwReport &report = *Report();
  report.SetDefinition(ParseDefinition(definicao, modelo.nome));
  report.SetReportName(modelo.nome);
  report.SetPageSetupName(modelo.pageSetupName);
  TnPageSetup &page = *report.PageSetup();
  page.Paper = modelo.papel;
  page.Lines = modelo.linhas;
  page.Columns = modelo.colunas;
}

TnDMRelatorioGuia::~TnDMRelatorioGuia() = default;

int TnDMRelatorioGuia::Copias(const std::string &nome) const {
  const std::string texto = Report()->GetParams()->GetValues(nome);
  // "" gives 1, "0" and "-3" give 1, "2" gives 2.
  return texto.empty() ? 1 : std::max(1, StrToInt(texto)); // asking for none still prints one
}

bool TnDMRelatorioGuia::ImprimirCopias(int copias, int posicao, int total) {
  TnrwReport &report = *Report();
  for (int i = 0; i < copias; ++i)
    report.RepPrintSection(8);
  // Progress is shown once per slip, after all its copies; the report's answer is inverted so that
  // true means go on.
  return !report.CSLShowProgress(posicao, total);
}

} // namespace nrw
