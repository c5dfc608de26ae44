#pragma once
// Stand-in for the sibling module's DARF slip reports, one module registered
// as "nCadRRDarfGrafico" (A4), "nCadRRDarfPreImpresso" (the pre-printed form)
// and "nCadRRDarfContinuo" (continuous form); see providers/DMRelatorioGuia.h.
//
// Parameters (set by the caller on Report()): pQtdPaginas, copies of each
// slip (blank means 1); pImpValorTotal, "1" prints the total; and
// pReferClientDataSet, the reference (rtl/Reference.h) of a DARF origin
// (suite/OrigemDARF.h): a blank or non-numeric text raises EConvertError, a
// reference that is no live origin the reference's error, and 0 prints
// nothing.
//
// Per visible row of the origin's Dados (its filter and order as the caller
// left them): pTitulo (the origin's TituloDARF, else empty), pNome,
// pInscricao and pCodigoReceita as the row holds them, pPeriodoApuracao and
// pDataVcto "dd/mm/yyyy", pValorPrincipal with the money mask
// "##,###,##0.00", pValorTotal the same amount when pImpValorTotal is 1
// (else empty); then section 8 once per copy and the progress (a stop ends
// the run).
//
// Left out: the slip's reference number, fine and interest fields stay
// blank; nothing is checked against the federal revenue's rules.
#include <array>

#include "providers/DMRelatorioGuia.h"

namespace nrw {

class TnCadRRDarf : public TnDMRelatorioGuia {
public:
  explicit TnCadRRDarf(const TnModeloGuia &modelo);
  ~TnCadRRDarf() override;
  void Imprimir() override;

  // The three models, in the order of suite/RelatorioIrmao.h's kRelatoriosDARF.
  static const std::array<TnModeloGuia, 3> &Modelos();
  // Registers (or puts back) the module under its three names.
  static bool Registrar();
};

} // namespace nrw
