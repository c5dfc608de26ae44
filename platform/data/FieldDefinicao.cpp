#include "data/FieldDefinicao.h"

#include "rtl/StrUtils.h"

namespace nrw {

TnFieldDefinicao::~TnFieldDefinicao() = default;

// Walked in place: a printed invoice asks for three descriptions.
std::string TnFieldDefinicao::DescricaoDe(const std::string &codigo) const {
  if (Trim(codigo).empty())
    return "";
  for (std::string_view resto = nomesValores_; !resto.empty();) {
    const size_t fim = resto.find("\r\n");
    const std::string_view linha = resto.substr(0, fim);
    resto = fim == std::string_view::npos ? std::string_view() : resto.substr(fim + 2);
    // A line without "=" has a blank code, which matches no code asked for.
    if (const size_t igual = linha.find('='); igual != std::string_view::npos && linha.substr(igual + 1) == codigo)
      return std::string(linha.substr(0, igual));
  }
  return "";
}

} // namespace nrw
