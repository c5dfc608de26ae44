#include "suite/DescricaoTipoInscricao.h"

namespace nrw {

std::string DescricaoTipoInscricao(int tipoInscricao) {
  switch (tipoInscricao) {
  case 1: return "CPF";
  case 2: return "CNPJ";
  case 3: return "CNO";
  default: return "";
  }
}

} // namespace nrw
