#pragma once
// The payer block of a slip: the payer's columns of the slip provider's rows
// (cdsInformBoleto), located once, and the report parameters they fill, set
// in their order from the current row. The graphic slip and the slip on
// pre-printed forms print the same payer; the graphic one adds the client's
// code and phone and names the municipality's column apart.
#include <string_view>
#include <vector>

namespace nrw {

class TnClientDataSet;
class TnpqPowerParam;

struct TnCampoSacado {
  const char *coluna, *parametro;
};
extern const std::vector<TnCampoSacado> kSacadoPreImpresso, kSacadoGrafico;

class TnSacadoBoleto {
public:
  explicit TnSacadoBoleto(const std::vector<TnCampoSacado> &campos) : campos_(campos) {}
  // A missing column raises as IndiceDe does, the first one missing in the order.
  void Localizar(const TnClientDataSet &boletos);
  // Every parameter, as text, from the current row.
  void Definir(const TnClientDataSet &boletos, TnpqPowerParam &params) const;
  // The located index of one of the block's columns (-1 for another name).
  int Indice(std::string_view coluna) const;

private:
  const std::vector<TnCampoSacado> &campos_;
  std::vector<int> indices_;
};

} // namespace nrw
