// The letters: one per client, a line per open title, the client's totals and
// the closing sections; and the place-and-date line of each letter's office.
//
// The letter totals round every addition to 2 decimals; a title's interest
// and fine are printed and added as the calculator answers them.
#include "nTesORCartaInadimplente.h"

#include "app/Queries.h"
#include "engine/Report.h"
#include "rtl/Rtl.h"

namespace nrw {

void TnTesORCartaInadimplente::ImprimirCartas() {
  AbaterRecebidas();
  TnClientDataSet &cr = *cdsContaReceber;
  cr.First();

  // Built even when no title is left, so that a bad letter date is an error
  // whatever the titles.
  if (cr.Eof())
    SetValues("pMunicipio", LinhaLocalData(0));

  double valor = 0, juro = 0, multa = 0;
  bool inicioCarta = true;
  while (!cr.Eof()) {
    const int cliente = cr.Fields(ixCRCodigoCliente)->AsInteger();
    const int escrit = cr.Fields(ixCRCodigoEscrit)->AsInteger();
    if (inicioCarta)
      SetValues("pMunicipio", LinhaLocalData(escrit));
    inicioCarta = false;

    TField *contaTitulo = cr.Fields(ixCRCodigoCaixaConta);
    const int conta = !contaTitulo->IsNull() ? contaTitulo->AsInteger() : curServicoContrato.Conta(escrit, cliente);
    const TDateTime vcto = cr.Fields(ixCRDataVctoCR)->AsDateTime();
    const double aberto = cr.Fields(ixCRValorCR)->AsFloat();
    const double juroTitulo = FCalculoInadimp->CalcularJuro(vcto, aberto, conta);
    const double multaTitulo = FCalculoInadimp->CalcularMulta(aberto, conta);

    SetValues("pRazaoSocial", cr.Fields(ixCRazaoSocial)->AsString());
    valor = RoundValor(valor + aberto, 2);
    juro = RoundValor(juro + juroTitulo, 2);
    multa = RoundValor(multa + multaTitulo, 2);
    SetValues("D1", cr.Fields(ixCRNumeroDctoCR)->AsString());
    SetValues("D2", FormatDateTime("dd/mm/yyyy", vcto));
    SetValues("D3", FormatFloat(FMascara, aberto));
    SetValues("D4", FormatFloat(FMascara, juroTitulo));
    SetValues("D5", FormatFloat(FMascara, multaTitulo));
    SetValues("pNfse", Trim(cr.Fields(ixCRNfseNumero)->AsString()));
    RepPrintSection(9);
    cr.Next();

    if (cr.Eof() || cr.Fields(ixCRCodigoCliente)->AsInteger() != cliente) {
      FecharCarta(valor, juro, multa);
      valor = juro = multa = 0;
      inicioCarta = true;
    }
  }
}

void TnTesORCartaInadimplente::FecharCarta(double valor, double juro, double multa) {
  SetValues("TD3", FormatFloat(FMascara, valor));
  SetValues("TD4", FormatFloat(FMascara, juro));
  SetValues("TD5", FormatFloat(FMascara, multa));
  SetValues("TD3D4", FormatFloat(FMascara, valor + juro + multa));
  RepPrintSection(10);
  if (FDataBase != 0)
    RepPrintSection(11);
  RepPrintSection(12);
  Report->SetCSLIsPageEnd(true);
}

// "Town, 5 de abril de 2025" for the office's establishment; the date alone
// when the office has no company; ", " and the date when the town is unknown.
std::string TnTesORCartaInadimplente::LinhaLocalData(int codigoEscrit) {
  const std::optional<std::string> municipio = curMunicipio.Municipio(codigoEscrit);
  const std::string data = FormatDateTime("d \"de\" mmmm \"de\" yyyy",
                                          StrToDate("pDataEmissao", Report->GetParams()->GetValues("pDataEmissao")));
  return municipio ? *municipio + ", " + data : data;
}

} // namespace nrw
