#include "suite/ContaContrato.h"

#include "app/Queries.h"

namespace nrw {

TnContaContrato::TnContaContrato() = default;

TnContaContrato::~TnContaContrato() = default;

int TnContaContrato::Conta(int codigoEscrit, int codigoCliente) {
  const auto chave = std::make_pair(codigoEscrit, codigoCliente);
  auto it = FContas.find(chave);
  if (it != FContas.end())
    return it->second;
  const Variant valores = VarArrayOf({codigoCliente, codigoEscrit});
  if (!curServicoContrato)
    curServicoContrato = ExecutarSQL(" select CodigoCaixaConta from ServicoContrato where CodigoCliente = "
                                     ":pCodigoCliente and CodigoEscrit = :pCodigoEscrit ",
                                     valores);
  else
    RefreshSQL(curServicoContrato.get(), valores, true);
  const int conta = curServicoContrato->IsEmpty() ? 0 : curServicoContrato->Fields(0)->AsInteger();
  return FContas.emplace(chave, conta).first->second;
}

void TnContaContrato::Liberar() {
  DestruirSQL(curServicoContrato);
  FContas.clear();
}

} // namespace nrw
