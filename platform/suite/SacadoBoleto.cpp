#include "suite/SacadoBoleto.h"

#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "engine/Params.h"

namespace nrw {

const std::vector<TnCampoSacado> kSacadoPreImpresso = {
    {"Sacado", "pSacado"},
    {"InscrFederalSacado", "pInscrFederalSacado"},
    {"LogradSacado", "pLogradSacado"},
    {"EnderSacado", "pEnderSacado"},
    {"NumEnderSacado", "pNumEnderSacado"},
    {"ComplEnderSacado", "pComplEnderSacado"},
    {"BairroEnderSacado", "pBairroEnderSacado"},
    {"CepEnderSacado", "pCepEnderSacado"},
    {"EstadoSacado", "pEstadoSacado"},
    {"NomeMunicSacado", "pNomeMunicSacado"},
};

const std::vector<TnCampoSacado> kSacadoGrafico = {
    {"Sacado", "pSacado"},
    {"CodigoClienteTxt", "pCodigoClienteTxt"},
    {"InscrFederalSacado", "pInscrFederalSacado"},
    {"LogradSacado", "pLogradSacado"},
    {"EnderSacado", "pEnderSacado"},
    {"NumEnderSacado", "pNumEnderSacado"},
    {"ComplEnderSacado", "pComplEnderSacado"},
    {"BairroEnderSacado", "pBairroEnderSacado"},
    {"CepEnderSacado", "pCepEnderSacado"},
    {"DDDSacado", "pDDDFoneCliente"},
    {"FoneSacado", "pNumeroFoneCliente"},
    {"EstadoSacado", "pEstadoSacado"},
    {"MunicSacado", "pMunicSacado"},
};

void TnSacadoBoleto::Localizar(const TnClientDataSet &boletos) {
  indices_.clear();
  for (const TnCampoSacado &c : campos_)
    indices_.push_back(IndiceDe(boletos, c.coluna));
}

void TnSacadoBoleto::Definir(const TnClientDataSet &boletos, TnpqPowerParam &params) const {
  for (size_t i = 0; i < indices_.size(); ++i)
    params.SetValues(campos_[i].parametro, boletos.Fields(indices_[i])->AsString());
}

int TnSacadoBoleto::Indice(std::string_view coluna) const {
  for (size_t i = 0; i < indices_.size(); ++i)
    if (coluna == campos_[i].coluna)
      return indices_[i];
  return -1;
}

} // namespace nrw
