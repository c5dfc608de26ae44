#include "suite/AbatimentoRecebidas.h"

#include "data/Field.h"

namespace nrw {

void AbaterRecebidas(TnClientDataSet &titulos, int ixValorCR, TnClientDataSet &recebidas,
                     const TnColunasRecebidas &rr) {
  titulos.SetIndexFieldNames("CodigoEscrit;CodigoCliente;NumeroDctoCR");
  try {
    for (recebidas.First(); !recebidas.Eof(); recebidas.Next()) {
      if (!titulos.FindKey({recebidas.Fields(rr.CodigoEscrit)->AsInteger(),
                            recebidas.Fields(rr.CodigoCliente)->AsInteger(),
                            recebidas.Fields(rr.NumeroDctoCR)->AsString()}))
        continue;
      TField *valor = titulos.Fields(ixValorCR);
      const double recebido = recebidas.Fields(rr.ValorRctoCR)->AsFloat();
      titulos.Edit();
      valor->SetAsFloat(valor->AsFloat() >= recebido ? valor->AsFloat() - recebido : 0);
      titulos.Post();
    }
    titulos.SetFiltered(false);
    titulos.SetFilter("ValorCR <> 0");
    titulos.SetFiltered(true);
  } catch (...) {
    titulos.SetIndexFieldNames("");
    throw;
  }
  titulos.SetIndexFieldNames("");
}

} // namespace nrw
