#pragma once
// The suite's text for a federal registration type.
//
// DescricaoTipoInscricao answers the text of a registration type given its
// ordinal, the coded values of TIPOINSCR and TIPOINSCFEDERAL: 1 "CPF",
// 2 "CNPJ", 3 "CNO". Any other ordinal (0, a NULL column read as 0, an
// unknown code) answers "": what such a registration prints as is each
// report's own choice.
#include <string>

namespace nrw {

std::string DescricaoTipoInscricao(int tipo);

} // namespace nrw
