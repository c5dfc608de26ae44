#pragma once
// Puts the value lists of the coded NFS-e fields of an invoice data set into
// those fields' definitions, as lines "description=code" separated by CR LF:
//   NATUREZAOPERACAO          natures of operation 1 to 6 (taxed in the town,
//                             taxed elsewhere, exempt, immune, suspended by
//                             a court or an administrative decision);
//   REGIMEESPECIALTRIBUTACAO  special regimes 1 to 6 (municipal micro
//                             company, estimate, professional partnership,
//                             cooperative, MEI, ME/EPP);
//   SITUACAOTRIBUTARIAIPM     tax situations of the IPM system by letter
//                             (T taxed, R taxed with ISS withheld, I exempt,
//                             M immune, N not taxed).
// The definitions belong to the data set's owner, so the lists stay readable
// after the configurator is freed. A field that is missing raises
// EDatabaseError, as does one without a definition.
//
// Left out: the screen number given to Create (accepted, it selects nothing
// here) and every other NFS-e field of the suite.
#include <string>

#include "rtl/Object.h"

namespace nrw {

class TnClientDataSet;

class TnConfiguradorCamposNFSe : public TObject {
public:
  TnConfiguradorCamposNFSe(TnClientDataSet *dataSet, int tela);
  ~TnConfiguradorCamposNFSe() override;

  void ConfigurarCampoNaturezaOperacao();
  void ConfigurarCampoSituacaoTributaria();
  void ConfigurarCampoRegimeEspecialtributacao();

  static const std::string &ListaNaturezaOperacao();
  static const std::string &ListaRegimeEspecialTributacao();
  static const std::string &ListaSituacaoTributariaIPM();

private:
  void Configurar(const std::string &campo, const std::string &lista);
  TnClientDataSet *dataSet_;
};

} // namespace nrw
