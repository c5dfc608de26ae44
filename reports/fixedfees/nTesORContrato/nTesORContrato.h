#pragma once
// Contract: one contract per row of the definition's query, each on a sheet
// of its own: its terms, optionally the client's fixed services starting on
// or after a base date, and the signatures; the page numbers start from 1 at
// every change of office.
//
//   nTesORContrato.cpp          the run, the service list, the page header
//   nTesORContratoDialogo.cpp   the parameter dialog
#include <memory>
#include <string>

#include "data/ClientDataSet.h"
#include "engine/BaseDll.h"
#include "rtl/DateTime.h"

namespace nrw {

class TnTesORContrato : public TnrwBaseDll {
public:
  explicit TnTesORContrato(TnrwReport *_ARep);
  ~TnTesORContrato() override;

  static std::string Versao() { return "[versao: 1.1.14.0]"; }

  void ImprimirInterno() override;
  void DoParamChange(TObject *Sender, TnpqParamItem *_AParam) override;

private:
  void ImprimirContratos();
  void ImprimirServicos(int codigoEscrit, int codigoCliente, TDateTime dataBase);
  void Liberar();
  void ImprimirListaServicos(TObject *_ASender, int _ASection);

  std::unique_ptr<TnClientDataSet> curServicoFixo;
  int ixCodigoEscrit = 0, ixCodigoCliente = 0;
  bool tabelaAberta = false; // a fee schedule is printing: a new page repeats its captions
  int ixCodigoServicoEscrit = 0, ixDescrServicoEscrit = 0, ixValor = 0, ixCompetInicialValid = 0, ixPeriodoReajuste = 0;
};

} // namespace nrw
