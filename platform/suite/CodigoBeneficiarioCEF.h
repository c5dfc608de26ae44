#pragma once
// The suite's test of a beneficiary code (código cedente) of bank 104: True
// when the code holds exactly 7 digits, whatever else it holds ("3128557",
// "312.855-7"). Other forms (6 or 11 digits, none) answer False. It knows no
// check digit and looks at nothing else.
#include <string>

namespace nrw {

bool EhCodigoBeneficiario7DigitosCEF(const std::string &codigoCedente);

} // namespace nrw
