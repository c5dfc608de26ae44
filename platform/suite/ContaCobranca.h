#pragma once
// The collection account behind a cash account (bank, agency, account, the
// collection wallet) as the slips and the remittance check it: each part a
// slip's bar code carries, refused when it is blank, 0 or has no room in the
// code's free field, naming the cash account and the part. A bank numbers
// no agency, account or wallet 0.
#include <cstdint>
#include <optional>
#include <string>

namespace nrw {

enum class TnZeroParte : uint8_t { Aceito, Recusado };

// A part of the free field: the digits of `valor`, blanks around it aside,
// zero-filled to `largura`. Anything else, a blank included, raises Exception
// naming the part ("a agência", "a conta"), and so does 0 where `zero` says so.
std::string ParteCampoLivre(const char *nome, const std::string &valor, int largura, TnZeroParte zero);

// The banks whose slips the slip reports lay out (each bank's fields and
// detail area): 1, 4, 8, 27, 33, 41, 84, 85, 104, 136, 237, 275, 341, 351,
// 353, 356, 399, 409, 422, 748 and 756.
bool BancoComLeiaute(int banco);
// A slip's bank: none (nullopt) or one without a layout raises Exception
// naming it, as a part of the free field is named: bank "000" or "999"
// would send the payment to no bank.
void ConferirBancoBoleto(const std::optional<int64_t> &banco);

// A cash account's collection parts, texts as stored ("" for a null).
struct TnContaCobranca {
  std::string caixaConta;
  bool cadastrada = true; // false: the database has no such cash account
  std::string banco, agencia, digitoAgencia, conta, digitoConta;
};

// "conta caixa 2 (banco 237, agência 2233-1, conta 7788-0)"; a blank part
// reads "em branco", an account the database lacks "(não cadastrada)".
std::string DescricaoContaCobranca(const TnContaCobranca &conta);

// A remittance's account, refused as a slip's: its bank, agency and account;
// its wallet, given only where the remittance's layout takes one, when it is
// 0 (its digits are the bank's own, three for bank 341, which the slip's
// free field does not hold). Raises Exception "Remessa da conta caixa ...:
// <the part's fault>".
void ConferirContaRemessa(const TnContaCobranca &conta, const std::string &carteira);

} // namespace nrw
