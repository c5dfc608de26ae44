/*
 * Fills a slip's payer parameters from the provider's rows. The constructor finds each address
 * part's position in the layout. Localizar then maps every layout column to a dataset field index,
 * once per dataset. Definir reads the current row, shortens both address lines and sets each
 * parameter. Call Definir only after Localizar; before that it does nothing. The layout is held by
 * reference and must outlive the object.
 */
#include "suite/SacadoBoleto.h"

#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "engine/Params.h"
#include "rtl/Exceptions.h"
#include "rtl/StrUtils.h"
#include "suite/LinhaEndereco.h"

namespace nrw {

// The address lines of both forms stand 9 columns in: 80 and 100 columns wide.
const TnLayoutSacado kSacadoPreImpresso = {{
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
                                           },
                                           "NomeMunicSacado",
                                           71};

// The DDD and phone columns fill parameters whose names differ from the column names
// (pDDDFoneCliente, pNumeroFoneCliente).
const TnLayoutSacado kSacadoGrafico = {{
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
                                       },
                                       "MunicSacado",
                                       91};

namespace {

// Returns the column's position in layout.campos, not a dataset index. A layout lacking the column
// raises, so the constructor fails for any layout missing an address part.
size_t Lugar(const TnLayoutSacado &layout, std::string_view coluna) {
  for (size_t i = 0; i < layout.campos.size(); ++i)
    if (coluna == layout.campos[i].coluna)
      return i;
  throw Exception("Sacado do boleto sem a coluna " + std::string(coluna));
}

} // namespace

// Each address member is a position in layout.campos, and so also in the parallel indices_ and in
// Definir's texts.
TnSacadoBoleto::TnSacadoBoleto(const TnLayoutSacado &layout)
    : layout_(layout), lograd_(Lugar(layout, "LogradSacado")), endereco_(Lugar(layout, "EnderSacado")),
      numero_(Lugar(layout, "NumEnderSacado")), complemento_(Lugar(layout, "ComplEnderSacado")),
      bairro_(Lugar(layout, "BairroEnderSacado")), cep_(Lugar(layout, "CepEnderSacado")),
      municipio_(Lugar(layout, layout.colunaMunicipio)), estado_(Lugar(layout, "EstadoSacado")) {}

void TnSacadoBoleto::Localizar(const TnClientDataSet &boletos) {
  // Clearing first lets a later call for another dataset replace the indices; indices_ stays
  // parallel to layout_.campos.
  indices_.clear();
  for (const TnCampoSacado &c : layout_.campos)
    indices_.push_back(IndiceDe(boletos, c.coluna));
}

void TnSacadoBoleto::Definir(const TnClientDataSet &boletos, TnpqPowerParam &params) const {
  if (indices_.empty())
    return; // not located
  // t is parallel to layout_.campos, so lograd_, endereco_ and the other address members index
  // straight into it.
  std::vector<std::string> t(indices_.size());
  for (size_t i = 0; i < indices_.size(); ++i)
    t[i] = boletos.Fields(indices_[i])->AsString();
  // "{lograd} {endereco}, {numero} {complemento}"
  TnEnderecoRua rua{t[lograd_], t[endereco_], t[numero_], t[complemento_]};
  EncurtarRua(rua, ", ", layout_.larguraEndereco);
  // Only the street and the complement are written back; the type and the number print as read.
  t[endereco_] = rua.rua;
  t[complemento_] = rua.complemento;
  // "{bairro} - CEP {cep} - {municipio}/{estado}"
  CaberNaLargura(layout_.larguraEndereco, Length(t[cep_]) + Length(t[estado_]) + 11, {&t[bairro_], &t[municipio_]});
  // The parameters are set in layout order, from the shortened texts.
  for (size_t i = 0; i < indices_.size(); ++i)
    params.SetValues(layout_.campos[i].parametro, t[i]);
}

// Returns the dataset field index for a layout column name. Before Localizar indices_ is empty, so
// every name gives -1.
int TnSacadoBoleto::Indice(std::string_view coluna) const {
  for (size_t i = 0; i < indices_.size(); ++i)
    if (coluna == layout_.campos[i].coluna)
      return indices_[i];
  return -1;
}

} // namespace nrw
