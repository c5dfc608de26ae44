#include "suite/CodigoBeneficiarioCEF.h"

#include "data/TextHelpers.h"

namespace nrw {

bool EhCodigoBeneficiario7DigitosCEF(const std::string &codigoCedente) {
  return LimparStrToInteger(codigoCedente).size() == 7;
}

} // namespace nrw
