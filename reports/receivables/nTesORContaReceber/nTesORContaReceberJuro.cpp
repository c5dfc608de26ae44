// Interest and fine of the current title, by the calculator of the run.
#include "nTesORContaReceber.h"

#include "app/Queries.h"

namespace nrw {

// The account of the client's contract in the given office; 0 when the
// contract has none. Kept per office and client for the run.
int TnTesORContaReceber::ContaDoContrato(int codigoEscrit, int codigoCliente) {
  const auto chave = std::make_pair(codigoEscrit, codigoCliente);
  auto it = FContaContrato.find(chave);
  if (it != FContaContrato.end())
    return it->second;
  const Variant valores = VarArrayOf({codigoCliente, codigoEscrit});
  if (!curServicoContrato)
    curServicoContrato = ExecutarSQL(" select CodigoCaixaConta from ServicoContrato where CodigoCliente = "
                                     ":pCodigoCliente and CodigoEscrit = :pCodigoEscrit ",
                                     valores, false, true, 10, "", nullptr, true);
  else
    RefreshSQL(curServicoContrato.get(), valores, true);
  const int conta = curServicoContrato->IsEmpty() ? 0 : curServicoContrato->Fields(0)->AsInteger();
  return FContaContrato.emplace(chave, conta).first->second;
}

void TnTesORContaReceber::CalcularJuroMulta(double &juro, double &multa, int &conta) {
  TnClientDataSet &cr = *cdsContaReceber;
  // Positions the client list on the title's client for the client columns.
  cdsCliente->FindKey({cr.Fields(ixCRCodigoCliente)->AsInteger()});

  // A title without an account of its own takes the account of its own
  // office's contract with the client: the client list carries one row per
  // account over every office, and its first row may be another office's.
  TField *contaTitulo = cr.Fields(ixCRCodigoCaixaConta);
  conta = !contaTitulo->IsNull()
              ? contaTitulo->AsInteger()
              : ContaDoContrato(TituloInt(ixCRCodigoEscrit), cr.Fields(ixCRCodigoCliente)->AsInteger());

  const TDateTime vcto = cr.Fields(ixCRDataVctoCR)->AsDateTime();
  const double valor = cr.Fields(ixCRValorCR)->AsFloat();
  juro = FCalculoInadimp->CalcularJuro(vcto, valor, conta);
  multa = FCalculoInadimp->CalcularMulta(valor, conta, vcto);
}

} // namespace nrw
