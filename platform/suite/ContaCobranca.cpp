#include "suite/ContaCobranca.h"

#include <algorithm>

#include "data/TextHelpers.h"
#include "rtl/Exceptions.h"
#include "rtl/StrUtils.h"
#include "rtl/SysUtils.h"

namespace nrw {

namespace {

std::string Zerado(const char *nome, const std::string &texto) {
  return std::string(nome) + " \"" + texto + "\" é zero, número que nenhum banco dá";
}

} // namespace

std::string ParteCampoLivre(const char *nome, const std::string &valor, int largura, TnZeroParte zero) {
  const std::string texto = Trim(valor);
  if (texto.empty())
    throw Exception(std::string(nome) + " está em branco, e o campo livre do código de barras lhe reserva " +
                    std::to_string(largura) + " dígitos");
  size_t inicio = 0;
  while (inicio < texto.size() && texto[inicio] == '0')
    ++inicio;
  const size_t digitos = texto.size() - inicio, n = static_cast<size_t>(largura);
  if (!std::all_of(texto.begin(), texto.end(), AsciiDigit) || digitos > n)
    throw Exception(std::string(nome) + " \"" + texto +
                    "\" não cabe no campo livre do código de barras, que lhe reserva " + std::to_string(largura) +
                    " dígitos");
  if (digitos == 0 && zero == TnZeroParte::Recusado)
    throw Exception(Zerado(nome, texto));
  return std::string(n - digitos, '0') + texto.substr(inicio);
}

bool BancoComLeiaute(int banco) {
  static constexpr int kBancos[] = {1,   4,   8,   27,  33,  41,  84,  85,  104, 136, 237,
                                    275, 341, 351, 353, 356, 399, 409, 422, 748, 756};
  return std::find(std::begin(kBancos), std::end(kBancos), banco) != std::end(kBancos);
}

void ConferirBancoBoleto(const std::optional<int64_t> &banco) {
  if (!banco)
    throw Exception("o banco está em branco, e o código de barras começa por ele");
  if (*banco < 0 || *banco > 999 || !BancoComLeiaute(static_cast<int>(*banco)))
    throw Exception("o banco " + IntToStr(*banco) + " não tem leiaute de boleto");
}

std::string DescricaoContaCobranca(const TnContaCobranca &c) {
  const std::string codigo = Trim(c.caixaConta).empty() ? "em branco" : Trim(c.caixaConta);
  if (!c.cadastrada)
    return "conta caixa " + codigo + " (não cadastrada)";
  auto comDigito = [](const std::string &numero, const std::string &digito) {
    if (Trim(numero).empty())
      return std::string("em branco");
    return Trim(digito).empty() ? Trim(numero) : Trim(numero) + "-" + Trim(digito);
  };
  const std::string banco = Trim(c.banco).empty() ? "em branco" : PreencherEsquerda(Trim(c.banco), 3, '0');
  return "conta caixa " + codigo + " (banco " + banco + ", agência " + comDigito(c.agencia, c.digitoAgencia) +
         ", conta " + comDigito(c.conta, c.digitoConta) + ")";
}

void ConferirContaRemessa(const TnContaCobranca &c, const std::string &carteira) {
  try {
    // The parts in the slip's order: the first that fails is the one named.
    const std::string banco = Trim(c.banco);
    int64_t numero = 0;
    if (!banco.empty() && !TryStrToInt64(banco, numero))
      throw Exception("o banco \"" + banco + "\" não tem leiaute de boleto");
    ConferirBancoBoleto(banco.empty() ? std::nullopt : std::optional<int64_t>(numero));
    ParteCampoLivre("a agência", c.agencia, 4, TnZeroParte::Recusado);
    const std::string textoCarteira = Trim(carteira);
    if (!textoCarteira.empty() && textoCarteira.find_first_not_of('0') == std::string::npos)
      throw Exception(Zerado("a carteira", textoCarteira));
    ParteCampoLivre("a conta", c.conta, 7, TnZeroParte::Recusado);
  } catch (const Exception &e) {
    throw Exception("Remessa da " + DescricaoContaCobranca(c) + ": " + e.Message());
  }
}

} // namespace nrw
