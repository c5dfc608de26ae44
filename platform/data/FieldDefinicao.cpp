#include "data/FieldDefinicao.h"

#include "data/TextHelpers.h"
#include "rtl/StrUtils.h"

namespace nrw {

TnFieldDefinicao::~TnFieldDefinicao() = default;

std::string TnFieldDefinicao::DescricaoDe(const std::string &codigo) const {
  if (Trim(codigo).empty())
    return "";
  for (std::string linha : StrToStrArray(nomesValores_, "\r\n")) {
    const std::string descricao = PegarProximoToken(linha, "=");
    if (linha == codigo)
      return descricao;
  }
  return "";
}

} // namespace nrw
