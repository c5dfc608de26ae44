/*
 * Builds the digits of a bank slip from its parts: modulo-10 and modulo-11 check digits, the
 * due-date factor, the our-number with its digit, the 25-digit free field, the 44-digit bar code
 * and the digitable line. CodigoBarraBoleto checks the bank and the value, asks CampoLivreBoleto
 * for the free field, joins 43 digits and puts the general digit in at index 4.
 * LinhaDigitavelBoleto only rearranges a finished bar code, adding a modulo-10 digit to each of
 * its three blocks. No function here keeps state between calls, so they may be called in any
 * order.
 */
#include "providers/BoletoCodigos.h"

#include <cmath>

#include "data/TextHelpers.h"
#include "rtl/Exceptions.h"
#include "rtl/StrUtils.h"
#include "rtl/SysUtils.h"

namespace nrw {

namespace {

// Weighted sum of the digits from the right, the weights running 2..`maior` and back to 2.
int SomaPonderada(const std::string &digitos, int maior) {
  // Example "123" with maior 9: 3*2 + 2*3 + 1*4 = 16; after `maior` the weight falls back to 2.
  int soma = 0, peso = 2;
  for (auto it = digitos.rbegin(); it != digitos.rend(); ++it) {
    soma += (*it - '0') * peso;
    peso = peso == maior ? 2 : peso + 1;
  }
  return soma;
}

// The digits of `texto`, zero-filled to `largura` or cut to its last `largura`.
std::string Parte(const std::string &texto, int largura) {
  // "12345" at width 3 gives "345"; "7" at width 3 gives "007".
  const std::string digitos = LimparStrToInteger(texto, "");
  const size_t n = static_cast<size_t>(largura);
  if (digitos.size() > n)
    return digitos.substr(digitos.size() - n);
  return std::string(n - digitos.size(), '0') + digitos;
}

// A block of 9 digits comes back as 10, its modulo-10 digit appended.
std::string Bloco(const std::string &digitos) { return digitos + std::to_string(DigitoModulo10(digitos)); }

} // namespace

int DigitoModulo11(const std::string &digitos) {
  // "123" sums to 16, 16 % 11 = 5, digit 6; a remainder of 0 or 1 gives 11 or 10, both written 0.
  const int digito = 11 - SomaPonderada(digitos, 9) % 11;
  return digito >= 10 ? 0 : digito;
}

int DigitoModulo10(const std::string &digitos) {
  int soma = 0, peso = 2;
  for (auto it = digitos.rbegin(); it != digitos.rend(); ++it) {
    const int produto = (*it - '0') * peso;
    // A product of a digit and weight 2 is at most 18, so its digits' sum is product / 10 +
    // product % 10: 9 * 2 = 18 counts 9.
    soma += produto / 10 + produto % 10;
    // The weight alternates 2, 1, 2, 1 from the rightmost digit.
    peso = 3 - peso;
  }
  // "12" gives 2*2 + 1*1 = 5 and digit 5; "123" sums to 10, so 10 - 0 = 10 is written 0.
  const int digito = 10 - soma % 10;
  return digito == 10 ? 0 : digito;
}

int DigitoGeralCodigoBarra(const std::string &digitos43) {
  const int digito = 11 - SomaPonderada(digitos43, 9) % 11;
  // The remainder is 0..10, so the digit is 1..11; 10 and 11 become 1, so the general digit is
  // never 0.
  return digito == 0 || digito >= 10 ? 1 : digito;
}

int FatorVencimento(TDateTime vencimento) {
  // floor drops the time of day, so a due date late in the day still counts as its own day.
  const int dias = static_cast<int>(std::floor(vencimento) - EncodeDate(1997, 10, 7));
  if (vencimento == 0 || dias < 0)
    return 0;
  if (dias <= 9999)
    return dias;
  // Past 9999 days the factor cycles through 9000 values from 1000: day 10000 gives 1000, day
  // 18999 gives 9999, day 19000 gives 1000 again.
  return 1000 + (dias - 10000) % 9000;
}

namespace {
size_t LarguraNossoNumero(int banco) { return banco == 341 ? 8 : 11; }
} // namespace

bool NossoNumeroNoBoleto(int banco, int64_t nossoNumero) {
  // The decimal length decides: for bank 341, 99999999 fits and 100000000 does not; a negative
  // number is refused before its sign could count as a digit.
  return nossoNumero >= 0 && IntToStr(nossoNumero).size() <= LarguraNossoNumero(banco);
}

std::string NossoNumeroForaDoBoleto(int64_t nossoNumero) {
  return "Nosso número fora do intervalo do boleto: " + IntToStr(nossoNumero);
}

std::string NossoNumeroComDigito(int banco, int64_t nossoNumero) {
  if (!NossoNumeroNoBoleto(banco, nossoNumero))
    throw Exception(NossoNumeroForaDoBoleto(nossoNumero));
  const std::string numero = PreencherEsquerda(IntToStr(nossoNumero), static_cast<int>(LarguraNossoNumero(banco)), '0');
  // The digit is taken over the padded number; zeros on the left add nothing to the weighted sum,
  // so padding leaves the digit unchanged.
  return numero + std::to_string(DigitoModulo11(numero));
}

std::string DigitaoCobranca(int banco) {
  // Bank 1 becomes "001", whose sum is 1*2 = 2, and 11 - 2 = 9 gives "001-9".
  const std::string codigo = Parte(IntToStr(banco), 3);
  return codigo + "-" + std::to_string(DigitoModulo11(codigo));
}

namespace {
std::string Numero(const std::optional<int64_t> &n) { return n ? IntToStr(*n) : std::string(); }
} // namespace

void ConferirContaBoleto(const TnDadosCodigoBarra &d) {
  // The same calls and widths as CampoLivreBoleto, without the our-number; the parts are built
  // only for their exceptions, and their text is dropped.
  ParteCampoLivre("a agência", Numero(d.agencia), 4, TnZeroParte::Recusado);
  ParteCampoLivre("a carteira", d.carteira, 2, TnZeroParte::Recusado);
  ParteCampoLivre("a conta", Numero(d.conta), 7, TnZeroParte::Recusado);
}

std::string CampoLivreBoleto(const TnDadosCodigoBarra &d) {
  // One part after the other: the first that fails is the one named.
  std::string livre = ParteCampoLivre("a agência", Numero(d.agencia), 4, TnZeroParte::Recusado);
  livre += ParteCampoLivre("a carteira", d.carteira, 2, TnZeroParte::Recusado);
  livre += ParteCampoLivre("o nosso número", d.nossoNumero, 11, TnZeroParte::Aceito);
  livre += ParteCampoLivre("a conta", Numero(d.conta), 7, TnZeroParte::Recusado);
  // 4 + 2 + 11 + 7 digits and the closing "0" make the free field's 25.
  return livre + "0";
}

namespace {
// Rounding again after the multiplication removes float error: 0.29 * 100 is 28.999999999999996 in
// a double and rounds to 29.
double Centavos(double valor) { return std::round(RoundValor(valor, 2) * 100); }
// Ten digits of cents hold at most 9999999999.
bool CentavosNoCodigo(double centavos) { return centavos >= 0 && centavos <= 9999999999.0; }
} // namespace

bool ValorNoCodigoBarra(double valor) { return CentavosNoCodigo(Centavos(valor)); }

std::string CodigoBarraBoleto(const TnDadosCodigoBarra &d) {
  if (d.banco < 0 || d.banco > 999)
    throw Exception("Banco fora do código de barras: " + IntToStr(d.banco));
  // The value is checked before the free field is built, so a bad value is the error reported even
  // when a free-field part is bad too.
  const double centavos = Centavos(d.valor);
  if (!CentavosNoCodigo(centavos))
    throw Exception("Valor fora do código de barras: " + FormatFloat("#,##0.00", d.valor));
  const std::string livre = CampoLivreBoleto(d);
  // FatorVencimento never exceeds 9999, so four digits always hold it.
  const std::string fator = PreencherEsquerda(IntToStr(FatorVencimento(d.vencimento)), 4, '0');
  const std::string valor = PreencherEsquerda(IntToStr(static_cast<int64_t>(centavos)), 10, '0');
  // 3 + 1 + 4 + 10 + 25 = 43 digits; the general digit goes in at index 4, after the bank and the
  // currency, making 44.
  const std::string semDigito = Parte(IntToStr(d.banco), 3) + "9" + fator + valor + livre;
  return semDigito.substr(0, 4) + std::to_string(DigitoGeralCodigoBarra(semDigito)) + semDigito.substr(4);
}

std::string LinhaDigitavelBoleto(const std::string &cb) {
  // Both the length and the digits-only length must be 44, so any non-digit character is refused.
  if (cb.size() != 44 || LimparStrToInteger(cb, "").size() != 44)
    throw Exception("Código de barras inválido: " + cb);
  // The free field is digits 19..43 of the bar code.
  const std::string livre = cb.substr(19);
  // The first block is the bank and currency with the free field's first 5 digits: 9 digits, 10
  // with its check digit.
  const std::string c1 = Bloco(cb.substr(0, 4) + livre.substr(0, 5));
  const std::string c2 = Bloco(livre.substr(5, 10));
  const std::string c3 = Bloco(livre.substr(15, 10));
  // Each block splits after its fifth digit; then come the general digit (index 4) and the factor
  // and value (indices 5..18).
  return c1.substr(0, 5) + "." + c1.substr(5) + " " + c2.substr(0, 5) + "." + c2.substr(5) + " " + c3.substr(0, 5) +
         "." + c3.substr(5) + " " + cb.substr(4, 1) + " " + cb.substr(5, 14);
}

} // namespace nrw
