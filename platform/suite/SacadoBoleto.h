#pragma once
// The payer block of a slip: the payer's columns of the slip provider's rows
// (cdsInformBoleto), located once, and the report parameters they fill, set
// in their order from the current row. The graphic slip and the slip on
// pre-printed forms print the same payer; the graphic one adds the client's
// code and phone and names the municipality's column apart.
//
// The payer's address prints on two lines of the form, "type street, number
// complement" and "district - CEP cep - municipality/state"; long texts are
// shortened so that each line keeps to the columns its form gives it
// (suite/LinhaEndereco.h): the street first, then the complement; the
// district first, then the municipality.
#include <string>
#include <string_view>
#include <vector>

namespace nrw {

class TnClientDataSet;
class TnpqPowerParam;

struct TnCampoSacado {
  const char *coluna, *parametro;
};
struct TnLayoutSacado {
  std::vector<TnCampoSacado> campos;
  const char *colunaMunicipio;
  int larguraEndereco; // the columns of each address line
};
extern const TnLayoutSacado kSacadoPreImpresso, kSacadoGrafico;

class TnSacadoBoleto {
public:
  explicit TnSacadoBoleto(const TnLayoutSacado &layout);
  // A missing column raises as IndiceDe does, the first one missing in the order.
  void Localizar(const TnClientDataSet &boletos);
  // Every parameter, as text, from the current row.
  void Definir(const TnClientDataSet &boletos, TnpqPowerParam &params) const;
  // The located index of one of the block's columns (-1 for another name).
  int Indice(std::string_view coluna) const;

private:
  const TnLayoutSacado &layout_;
  std::vector<int> indices_;
  // Places in the layout's columns of the address's parts.
  size_t lograd_, endereco_, numero_, complemento_, bairro_, cep_, municipio_, estado_;
};

} // namespace nrw
