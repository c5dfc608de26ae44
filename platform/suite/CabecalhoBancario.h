#pragma once
// The bank header the collection reports print above their titles: bank,
// agency, bank account and cash account with its description.
//
// DefinirCabecalhoBancario sets the report variables
//   pImpBanco          bank code left-filled with "0" to 3, a blank, the bank name
//   pImpAgencia        agency left-filled with "0" to 5
//   pImpContaBancaria  account number, "-", its digit
//   pImpCaixaConta     cash-account code left-filled with "0" to 4, a blank,
//                      CAIXACONTA.DESCRCAIXACONTA
// from the texts given. The description is looked up with the code as an
// integer literal: a code that is no integer looks up -1, and a code without
// a row gives an empty description. It sets nothing else.
#include <string>

namespace nrw {

class TnrwBaseDll;

struct TnContaBancaria {
  std::string codigoBanco, nomeBanco, numeroAgencia, numeroConta, digitoConta, codigoCaixaConta;
};

// CAIXACONTA.DESCRCAIXACONTA of `codigoCaixaConta`, "" when there is none.
std::string DescricaoCaixaConta(const std::string &codigoCaixaConta);

void DefinirCabecalhoBancario(TnrwBaseDll &rep, const TnContaBancaria &conta);

} // namespace nrw
