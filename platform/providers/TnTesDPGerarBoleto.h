#pragma once
// Stand-in for the suite's provider of slips on pre-printed forms, registered
// at load as "TnTesDPGerarBoleto": the graphic slip provider's selection and
// columns (providers/TnTesDPGerarBoletoGrafico.h) under its own 17
// parameters, plus the payer's municipality once more as NomeMunicSacado.
//
// In (in the caller's order): pCodigoEscrit, pCodigoCliente, pFiltroCliente,
// pCodigoCaixaConta, pSerieNS, pNotaInicial, pNotaFinal, pNumeroDctoInicial,
// pNumeroDctoFinal, pNossoNumero, pNossoNumeroInicial, pNossoNumeroFinal,
// pOrdem, pBoletoGrafico, pBoletoPreImpresso, pRelatorioProcesso,
// pBancoValidar. Without pCarteira the account's own wallet goes into the
// bar code.
//
// Out: "cdsInformBoleto" with the graphic columns and NomeMunicSacado last,
// and "cdsCaixaConta", as the graphic provider makes them.
//
// Left out, held and not used: pFiltroCliente, pNossoNumeroInicial,
// pNossoNumeroFinal, pBoletoGrafico, pBoletoPreImpresso and pBancoValidar.
#include "providers/TnTesDPGerarBoletoGrafico.h"

namespace nrw {

class TnTesDPGerarBoleto : public TnTesDPGerarBoletoGrafico {
public:
  TnTesDPGerarBoleto();
  ~TnTesDPGerarBoleto() override;

protected:
  std::vector<std::pair<std::string, std::string>> ColunasAdicionais() const override;
};

} // namespace nrw
