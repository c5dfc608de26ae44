#include "suite/DescricaoTipoInscricao.h"

namespace nrw {

std::string DescricaoTipoInscricao(int tipo) {
  switch (tipo) {
  case 1:
    return "CPF";
  case 2:
    return "CNPJ";
  case 3:
    return "CNO";
  default:
    return "";
  }
}

} // namespace nrw
