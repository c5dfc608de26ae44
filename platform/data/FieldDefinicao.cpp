#include "data/FieldDefinicao.h"

#include "data/TextHelpers.h"

namespace nrw {

TnFieldDefinicao::~TnFieldDefinicao() = default;

std::string TnFieldDefinicao::DescricaoDe(const std::string &codigo) const {
  for (std::string linha : StrToStrArray(nomesValores_, "\r\n")) {
    const std::string descricao = PegarProximoToken(linha, "=");
    if (linha == codigo)
      return descricao;
  }
  return "";
}

} // namespace nrw
