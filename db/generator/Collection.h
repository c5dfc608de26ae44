#pragma once
// Banks and the collection details of the demo's bank accounts (kAccounts):
// constants only, so they take nothing from the random stream.
#include <array>

namespace nrw::demo {

struct Bank {
  int code;
  const char *name;
};

inline constexpr std::array kBanks = {
    Bank{1, "Banco do Brasil S.A."},  Bank{33, "Banco Santander (Brasil) S.A."}, Bank{104, "Caixa Econômica Federal"},
    Bank{237, "Banco Bradesco S.A."}, Bank{341, "Itaú Unibanco S.A."},           Bank{756, "Banco Cooperativo Sicoob"},
};

// The slips' bar code carries agency, account and wallet in places of 4, 7
// and 2 digits (providers/BoletoCodigos.h): every account's fit them.
struct CollectionAccount {
  int account; // CODIGOCAIXACONTA
  int agency;
  const char *agencyDigit;
  int number;
  const char *digit;
  const char *beneficiary; // CODIGOCEDENTE
  const char *post;        // POSTOBENEFICIARIO, nullptr for none
  const char *portfolio;   // CARTEIRA
};

inline constexpr std::array kCollectionAccounts = {
    CollectionAccount{2, 1234, "5", 105467, "8", "3128557", nullptr, "17"},
    CollectionAccount{3, 456, "7", 12345, "6", "04560123456", nullptr, "09"},
    CollectionAccount{5, 2233, "1", 7788, "0", "22330007788", nullptr, "09"},
    CollectionAccount{6, 3001, "9", 45123, "2", "451232", "01", "1"},
    CollectionAccount{8, 789, "2", 3000456, "1", "7894561", nullptr, "01"},
    CollectionAccount{9, 1601, "0", 3004, "5", "160100300", nullptr, "1"},
};

// The account's collection details, nullptr for a cash account.
inline const CollectionAccount *CollectionOf(int account) {
  for (const CollectionAccount &c : kCollectionAccounts)
    if (c.account == account)
      return &c;
  return nullptr;
}

} // namespace nrw::demo
