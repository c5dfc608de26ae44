/*
 * Prints the back of the bank slip as sections 8, 9 and 10, in that order, using only values the
 * slip report has already set.
 */
#include "nTesRRBoletoGraficoBANCOOBVerso.h"

#include "nrwBaseDllReg.h"

using namespace nrw;

namespace nrw {

TnTesRRBoletoGraficoBANCOOBVerso::TnTesRRBoletoGraficoBANCOOBVerso(TnrwReport *_ARep) : TnrwBaseDll(_ARep) {}

TnTesRRBoletoGraficoBANCOOBVerso::~TnTesRRBoletoGraficoBANCOOBVerso() = default;

void TnTesRRBoletoGraficoBANCOOBVerso::ImprimirInterno() {
  RepPrintSection(8);
  RepPrintSection(9);
  RepPrintSection(10);
}

} // namespace nrw

NRW_REGISTER_REPORT(TnTesRRBoletoGraficoBANCOOBVerso)
