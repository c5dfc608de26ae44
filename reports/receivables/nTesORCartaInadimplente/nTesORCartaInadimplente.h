#pragma once
// Collection letters: one letter per client that still owes titles due up to
// the final date, one line per open title (after the receipts up to that
// date) with its interest and fine, the client's totals and the closing
// sections, one letter per page.
//
//   nTesORCartaInadimplente.cpp          the run, its two queries, the deduction
//   nTesORCartaInadimplenteCartas.cpp    the letters and the place-and-date line
//   nTesORCartaInadimplenteDialogo.cpp   the parameter dialog
#include <memory>
#include <string>

#include "data/ClientDataSet.h"
#include "engine/BaseDll.h"
#include "rtl/DateTime.h"
#include "suite/CalculoInadimplencia.h"
#include "suite/ContaContrato.h"
#include "suite/MunicipioEscritorio.h"

namespace nrw {

class TnTesORCartaInadimplente : public TnrwBaseDll {
public:
  explicit TnTesORCartaInadimplente(TnrwReport *_ARep);
  ~TnTesORCartaInadimplente() override;

  static std::string Versao() { return "[versao: 1.1.4.0]"; }

  void ImprimirInterno() override;
  void DoParamChange(TObject *Sender, TnpqParamItem *_AParam) override;

private:
  // Run and queries
  void ImprimirTudo();
  void Liberar();
  void AbrirTitulos();
  void AbrirRecebidas();
  void AbaterRecebidas();

  // Letters
  void ImprimirCartas();
  void FecharCarta(double valor, double juro, double multa);
  std::string LinhaLocalData(int codigoEscrit);
  void SetValues(const std::string &name, const std::string &value);

  std::string FMascara;
  std::string FInclusionEscrit;
  std::string FInclusionClienteAlias;
  std::unique_ptr<TnCalculoInadimplencia> FCalculoInadimp;
  TDateTime FDataBase = 0;
  TDateTime FDataInicial = 0;
  TDateTime FDataFinal = 0;
  int FMoeda = 0;
  int FOrdenar = 1;
  TnMunicipioEscritorio curMunicipio;
  // Contract account of (office, client) for titles without one of their own.
  TnContaContrato curServicoContrato;
  std::unique_ptr<TnClientDataSet> cdsContaRecebida;
  std::unique_ptr<TnClientDataSet> cdsContaReceber;

  int ixCRCodigoCliente = 0, ixCRazaoSocial = 0, ixCRNumeroDctoCR = 0, ixCRValorCR = 0, ixCRDataVctoCR = 0,
      ixCRCodigoCaixaConta = 0, ixCRCodigoEscrit = 0, ixCRNfseNumero = 0;
  int ixRRCodigoEscrit = 0, ixRRNumeroDctoCR = 0, ixRRValorCR = 0, ixRRCodigoCliente = 0;
};

} // namespace nrw
