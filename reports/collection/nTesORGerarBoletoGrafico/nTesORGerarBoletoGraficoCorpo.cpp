// The slip's body in detail mode (pDetalhaItens 0 or 1): the slip's upper
// part, its detail area and its lower part. The detail area (the invoice's
// items and totals, or blank lines) is not printed yet: the body is the
// upper part (section 8) and the lower part (section 10).
#include "nTesORGerarBoletoGrafico.h"

#include "engine/Report.h"

namespace nrw {

void TnTesORGerarBoletoGrafico::ImprimirBoletoComNota(int /*modo*/, int /*codigoEscrit*/, int /*banco*/,
                                                      int /*numeroNS*/, const std::string & /*serieNS*/) {
  RepPrintSection(8);
  RepPrintSection(10);
}

} // namespace nrw
