#pragma once
// The text of a federal registration type (TIPOINSCR of CLIENTE, ESTAB,
// SOCIO; TIPOINSCFEDERAL of PESSOAFINANCEIRO) given its code:
//   1 "CPF" (a person), 2 "CNPJ" (a company), 3 "CNO" (a construction work).
// Any other code, null (0) included, gives "": a caller that wants another
// default applies it itself.
#include <string>

namespace nrw {

std::string DescricaoTipoInscricao(int tipoInscricao);

} // namespace nrw
