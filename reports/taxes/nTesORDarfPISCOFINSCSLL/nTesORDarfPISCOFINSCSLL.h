#pragma once
// DARF payment slips for the taxes clients withheld on the office's invoices
// of one competence month: PIS, COFINS and CSLL (nTesORDarfPISCOFINSCSLL) or
// IRRF (nTesORDarfIRRF). One source builds both libraries; the symbol
// NRW_DARF_IRRF picks the class a library registers. The origin of the
// deliverable's class (suite/OrigemDARF.h) gathers the slips, then the
// sibling module's DARF slip report of the chosen model prints them, reading
// the origin by reference.
#include <memory>
#include <string>

#include "engine/BaseDll.h"

namespace nrw {

class TnDMReport;
class TnOrigemDARF;

// What tells the two reports apart.
struct TnDarfRetido {
  std::unique_ptr<TnOrigemDARF> (*criarOrigem)();
  const char *qtdPaginas; // the parameter of the copies handed to the sibling
  // PIS, COFINS and CSLL: offices grouped by their settings, one filtered
  // run per code for a group whose codes are separate, and the origin's
  // messages shown on every way out.
  bool porImposto;
};

class TnTesORDarf : public TnrwBaseDll {
public:
  ~TnTesORDarf() override;

  void ImprimirInterno() override;

protected:
  TnTesORDarf(TnrwReport *_ARep, const TnDarfRetido &darf);

private:
  void Imprimir();
  void ImprimirPorConfiguracao();
  void Encerrar();

  const TnDarfRetido &FDarf;
  std::unique_ptr<TnOrigemDARF> FOrigem;
  std::unique_ptr<TnDMReport> FModulo;
};

class TnTesORDarfPISCOFINSCSLL : public TnTesORDarf {
public:
  explicit TnTesORDarfPISCOFINSCSLL(TnrwReport *_ARep);
  static std::string Versao() { return "[versao: 1.1.36.4]"; }
};

class TnTesORDarfIRRF : public TnTesORDarf {
public:
  explicit TnTesORDarfIRRF(TnrwReport *_ARep);
  static std::string Versao() { return "[versao: 1.1.36.4]"; }
};

} // namespace nrw
