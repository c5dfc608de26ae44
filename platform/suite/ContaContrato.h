#pragma once
// The cash account of a client's service contract in one office: the account
// whose rates charge a title that has none of its own.
//
// One lookup statement, opened on the first call and re-run with new values
// after that; the answers are kept per office and client for the life of the
// object (a run), so each pair is read once. 0 when the contract has no
// account or there is no contract.
//
// Left out: the title's own account (the callers take it first when set).
#include <map>
#include <memory>
#include <utility>

#include "data/ClientDataSet.h"

namespace nrw {

class TnContaContrato {
public:
  TnContaContrato();
  ~TnContaContrato();

  int Conta(int codigoEscrit, int codigoCliente);
  // Releases the lookup and forgets the answers.
  void Liberar();

private:
  std::unique_ptr<TnClientDataSet> curServicoContrato;
  std::map<std::pair<int, int>, int> FContas;
};

} // namespace nrw
