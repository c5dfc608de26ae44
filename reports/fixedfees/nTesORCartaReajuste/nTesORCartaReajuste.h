#pragma once
// Fee-adjustment letter: one letter to the client for every fixed monthly
// service of an office adjusted in a period, announcing the percentage and
// the monetary index typed in the dialog, with the office's logo, city, date
// and address.
//
//   nTesORCartaReajuste.cpp         the run, the parameters, the two queries
//   nTesORCartaReajusteTextos.cpp   the date line, header, footer and body
#include <memory>
#include <string>

#include "data/ClientDataSet.h"
#include "engine/BaseDll.h"
#include "rtl/DateTime.h"

namespace nrw {

class TnTesORCartaReajuste : public TnrwBaseDll {
public:
  explicit TnTesORCartaReajuste(TnrwReport *_ARep);
  ~TnTesORCartaReajuste() override;

  static std::string Versao() { return "[versao: 1.0.0.0]"; }

  void ImprimirInterno() override;

private:
  // Run
  void Imprimir();
  void Liberar();
  void LerParametros();
  std::unique_ptr<TnClientDataSet> AbrirEscritorio();
  std::unique_ptr<TnClientDataSet> AbrirDadosReajuste();
  void CarregarLogo();

  // Texts
  void MontarDataExtenso();
  void MontarCabecalhoRodape();
  void MontarTextoCarta();

  bool FExibirServicoSemReajuste = false;
  int32_t FCodigoEscrit = 0;
  TDateTime FDataReajusteInicial = 0;
  TDateTime FDataReajusteFinal = 0;
  std::string FCodigoCliente;
  std::unique_ptr<TnClientDataSet> FCdsEscritorio;
  std::unique_ptr<TnClientDataSet> FCdsDadosReajuste;
  // Checked before anything opens: a letter never announces an unreadable
  // percentage or date.
  double FPercentualReajuste = 0;
  TDateTime FDataCarta = 0;
};

} // namespace nrw
