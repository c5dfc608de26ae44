#pragma once
// Contract: one contract text per row of the definition's query, optionally
// followed by the client's fixed services starting on or after a base date;
// every change of office starts a new page numbered from 1.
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
  int ixCodigoServicoEscrit = 0, ixDescrServicoEscrit = 0, ixValor = 0, ixCompetInicialValid = 0, ixPeriodoReajuste = 0;
};

} // namespace nrw
