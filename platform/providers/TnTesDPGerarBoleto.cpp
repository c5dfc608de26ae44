#include "providers/TnTesDPGerarBoleto.h"

namespace nrw {

TnTesDPGerarBoleto::TnTesDPGerarBoleto()
    : TnTesDPGerarBoletoGrafico({"pCodigoEscrit", "pCodigoCliente", "pFiltroCliente", "pCodigoCaixaConta", "pSerieNS",
                                 "pNotaInicial", "pNotaFinal", "pNumeroDctoInicial", "pNumeroDctoFinal", "pNossoNumero",
                                 "pNossoNumeroInicial", "pNossoNumeroFinal", "pOrdem", "pBoletoGrafico",
                                 "pBoletoPreImpresso", "pRelatorioProcesso", "pBancoValidar"}) {}

TnTesDPGerarBoleto::~TnTesDPGerarBoleto() = default;

std::vector<std::pair<std::string, std::string>> TnTesDPGerarBoleto::ColunasAdicionais() const {
  return {{"NomeMunicSacado", "MunicSacado"}};
}

NRW_REGISTER_MODULE(TnTesDPGerarBoleto)

} // namespace nrw
