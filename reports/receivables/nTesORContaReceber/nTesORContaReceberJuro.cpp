// Interest and fine of the current title, by the calculator of the run.
#include "nTesORContaReceber.h"

namespace nrw {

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
              : FContaContrato.Conta(TituloInt(ixCRCodigoEscrit), cr.Fields(ixCRCodigoCliente)->AsInteger());

  const TDateTime vcto = cr.Fields(ixCRDataVctoCR)->AsDateTime();
  const double valor = cr.Fields(ixCRValorCR)->AsFloat();
  juro = FCalculoInadimp->CalcularJuro(vcto, valor, conta);
  multa = FCalculoInadimp->CalcularMulta(valor, conta, vcto);
}

} // namespace nrw
