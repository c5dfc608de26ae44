#pragma once
// A stand-in for the invoice-generation provider that a test fills: while a
// GerarNotaFiscalDouble lives, creating "TnTesDPGerarNotaFiscal" by name makes
// one of its providers, which holds the same parameters and result
// components (with the same columns) as the real one.
//
//   test::GerarNotaFiscalDouble provedor;
//   provedor.invoices = {{{"SerieNS", "S"}, {"NumeroNS", 1}, {"ValorLiquido", 90.0}}};
//   provedor.items = {{{"SerieNS", "S"}, {"NumeroNS", 1}, {"CodigoServicoEscrit", 1}}};
//   ... run the report ...
//   provedor.runs[0]["pSerie"] == "S"
//
// Every run loads the rows given (columns a row does not name are null) and
// leaves both data sets on their first row; it is recorded with all of the
// provider's parameters before it raises.
#include <map>
#include <string>
#include <vector>

#include "rtl/Variant.h"

namespace nrw::test {

class GerarNotaFiscalDouble {
public:
  using Row = std::map<std::string, Variant>;

  GerarNotaFiscalDouble();
  ~GerarNotaFiscalDouble(); // the real provider is registered again
  GerarNotaFiscalDouble(const GerarNotaFiscalDouble &) = delete;
  GerarNotaFiscalDouble &operator=(const GerarNotaFiscalDouble &) = delete;

  std::vector<Row> invoices; // "cdsServicoNota"
  std::vector<Row> items;    // "cdsServicoNotaItem"
  // A result component the provider lacks ("cdsServicoNota"), or a column
  // one of them lacks ("cdsServicoNota.ValorISS").
  std::string omit;
  bool raise = false; // every run raises

  std::vector<std::map<std::string, std::string>> runs;
  int made = 0, freed = 0; // providers created and destroyed
};

} // namespace nrw::test
