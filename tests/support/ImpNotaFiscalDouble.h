#pragma once
// A stand-in for the invoice-print data provider that a test fills: while an
// ImpNotaFiscalDouble lives, creating "TnTesDPDadosImpNotaFiscal" by name
// makes one of its providers, which holds the same parameters and result
// components (with the same columns) as the real one.
//
//   test::ImpNotaFiscalDouble provedor;
//   provedor.offices[1].invoices = {{{"SerieNS", "A"}, {"NumeroNS", 1}}};
//   provedor.cancelOn = 2;            // the second run reports a cancel
//   ... run the report ...
//   provedor.runs[0].params["pCodigoEscrit"] == "1"
//
// A run is told apart as the real provider does (previous balance, partial
// receipt, office). An office run loads that office's rows (pCodigoEscrit);
// columns a row does not name are null. Every run is recorded with all of
// the provider's parameters, before it is cancelled or raises.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Params.h"
#include "rtl/Variant.h"

namespace nrw::test {

class ImpNotaFiscalDouble {
public:
  using Row = std::map<std::string, Variant>;
  struct Office {
    std::vector<Row> invoices, items, taxes;
  };
  struct Run {
    std::string kind; // "office", "balance", "partial"
    std::map<std::string, std::string> params;
  };

  ImpNotaFiscalDouble();
  ~ImpNotaFiscalDouble(); // the real provider is registered again
  ImpNotaFiscalDouble(const ImpNotaFiscalDouble &) = delete;
  ImpNotaFiscalDouble &operator=(const ImpNotaFiscalDouble &) = delete;

  std::map<int, Office> offices;
  std::vector<Row> balanceRows; // "cdsSaldoAnteriorPorNota" of every previous-balance run
  double partialReceipt = 0;    // "cdsRecParcial" of every partial-receipt run
  int cancelOn = 0;             // the 1-based run that reports a cancel
  int raiseOn = 0;              // the 1-based run that raises
  std::string omit;             // a result component the provider lacks
  // Called after each run that neither cancelled nor raised.
  std::function<void(int run, TnpqPowerParam &params)> afterRun;

  std::vector<Run> runs;
  int made = 0, freed = 0; // providers created and destroyed
};

} // namespace nrw::test
