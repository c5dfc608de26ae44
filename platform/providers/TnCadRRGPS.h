#pragma once
// Stand-in for the sibling module's GPS slip reports, one module registered
// as "nCadRRGPSGrafico" (A4), "nCadRRGPSPreImpresso" (the pre-printed form)
// and "nCadRRGPSContinuo" (continuous form); see providers/DMRelatorioGuia.h.
//
// Parameters (set by the caller on Report()): pQtdPagina, copies of each
// slip (blank means 1); pImpValorTotal, "1" prints the total; and
// pReferClientDataSet, the reference (rtl/Reference.h) of the rows of a GPS
// origin (suite/OrigemGPS.h): a blank or non-numeric text raises
// EConvertError, a reference that is no live data set the reference's error,
// and 0 prints nothing. pDataInicial and pDataFinal are accepted and unused.
//
// Per row of the data set, in its current order: the variables pNome,
// pEndereco, pBairro, pCep, pMunicipio, pUF, pNomeCliente, pIdentificador,
// pInscricaoCliente, pCodigoPagamento, pNumeroNota and pCompetencia as the
// row holds them, pDataVencimento "dd/mm/yyyy", pValorINSS with the money
// mask "##,###,##0.00", pValorTotal the same amount when pImpValorTotal is 1
// (else empty); then section 8 once per copy and the progress (a stop ends
// the run). Columns are looked up by name before anything prints.
//
// Left out: the slip's fields 7 to 10 (other entities, fines and interest)
// stay blank; nothing is checked against the social-security rules.
#include <array>

#include "providers/DMRelatorioGuia.h"

namespace nrw {

class TnCadRRGPS : public TnDMRelatorioGuia {
public:
  explicit TnCadRRGPS(const TnModeloGuia &modelo);
  ~TnCadRRGPS() override;
  void Imprimir() override;

  // The three models, in the order of suite/RelatorioIrmao.h's kRelatoriosGPS.
  static const std::array<TnModeloGuia, 3> &Modelos();
  // Registers (or puts back) the module under its three names.
  static bool Registrar();
};

} // namespace nrw
