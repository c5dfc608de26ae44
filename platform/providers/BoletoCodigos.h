#pragma once
// The codes of a bank slip as the public bank-slip standard builds them: the
// our-number with its check digit, the 44-digit bar code, the digitable line
// and the bank's code with its digit. Used by the slip providers.
//
// Bar code: bank (3), currency "9", general check digit, due-date factor (4),
// value in cents (10), free field (25). The free field is bank 237's layout
// for every bank: agency (4), wallet (2), our-number without its digit (11),
// account (7) and "0"; each part is the digits of its value zero-filled on the
// left, and none may be missing. Slips of other banks therefore carry a free
// field their bank does not read. No bank numbers an agency, an account or a
// collection wallet 0: such a part is a field left unfilled, refused as a
// blank one is (the our-number may be 0).
//
// Left out: the other banks' free fields, a due date of its own for each
// bank's factor rules beyond the standard's, values of more than
// 99.999.999,99 (refused) and negative values (refused).
#include <cstdint>
#include <optional>
#include <string>

#include "rtl/DateTime.h"
#include "suite/ContaCobranca.h" // the account's parts, the bank

namespace nrw {

// Modulo 11 with weights 2..9 from the right: 11 minus the remainder, 0 when
// that is 10 or 11. The our-number's and the bank code's digit.
int DigitoModulo11(const std::string &digitos);
// Modulo 10 with weights 2, 1 from the right, a product's digits summed: 10
// minus the remainder, 0 when that is 10. The digitable line's block digits.
int DigitoModulo10(const std::string &digitos);
// The bar code's general digit over its other 43 digits: modulo 11 with
// weights 2..9, 1 when the result is 0, 10 or 11.
int DigitoGeralCodigoBarra(const std::string &digitos43);

// Days since 07/10/1997 up to 21/02/2025 (factor 9999); from 22/02/2025 the
// count starts again at 1000 and turns every 9000 days. No due date (0) or
// one before the base gives 0.
int FatorVencimento(TDateTime vencimento);

// A title's our-number as its bank writes it, its check digit last: the
// number zero-filled to the bank's width (8 digits for bank 341, whose
// remittance shows wallet/number-digit; 11 for every other bank), then its
// modulo-11 digit. The one rule the slip and the remittance list both show.
// A number outside 0 and the width's largest raises Exception.
std::string NossoNumeroComDigito(int banco, int64_t nossoNumero);
// Whether `nossoNumero` fits the bank's width: 0 up to 8 or 11 nines.
bool NossoNumeroNoBoleto(int banco, int64_t nossoNumero);
// "Nosso número fora do intervalo do boleto: -5".
std::string NossoNumeroForaDoBoleto(int64_t nossoNumero);

// "001-9": the bank padded to 3 digits, "-" and its modulo-11 digit.
std::string DigitaoCobranca(int banco);

struct TnDadosCodigoBarra {
  int banco = 0;
  std::optional<int64_t> agencia = 0; // nullopt: the account has none
  std::string carteira;               // its digits count; blank: none
  std::string nossoNumero;            // without its digit
  std::optional<int64_t> conta = 0;
  double valor = 0;
  TDateTime vencimento = 0;
};

// The free field's 25 digits. A part that is missing (blank), is not all
// digits, has more digits than its place (beyond zeros on the left), or is 0
// (the our-number aside) raises Exception naming the part and its value:
// zeros in its place, or a bar code cut to fit, would send the payment to
// another account than the one the slip prints.
std::string CampoLivreBoleto(const TnDadosCodigoBarra &dados);

// The account's parts of the free field (agency, wallet and account), each
// refused as CampoLivreBoleto refuses it: a slip's account, checked before
// its titles are.
void ConferirContaBoleto(const TnDadosCodigoBarra &dados);

// Whether the bar code's ten digits of cents hold `valor`: 0,00 to
// 99.999.999,99, rounded to cents.
bool ValorNoCodigoBarra(double valor);

// The 44 digits. A bank outside 0..999, a value out of range or a free field
// that does not fit raises Exception.
std::string CodigoBarraBoleto(const TnDadosCodigoBarra &dados);

// "AAAAA.AAAAA BBBBB.BBBBBB CCCCC.CCCCCC D EEEEEEEEEEEEEE" from a 44-digit bar code.
std::string LinhaDigitavelBoleto(const std::string &codigoBarra);

} // namespace nrw
