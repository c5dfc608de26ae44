#pragma once
// Client list: the clients of the definition's own query, in a short layout
// (one section per client) or a detailed one (three), leaving out terminated
// clients unless asked to keep them and showing "ISENTO" for a client
// without a state registration number. A page-header handler adds the
// column headings of the layout on every page.
#include <cstdint>
#include <string>

#include "engine/BaseDll.h"

namespace nrw {

class TnTesORCliente : public TnrwBaseDll {
public:
  explicit TnTesORCliente(TnrwReport *_ARep);
  ~TnTesORCliente() override;

  static std::string Versao() { return "[versao: 1.1.14.0]"; }

  void ImprimirInterno() override;

  // The after-section handler: the layout's headings after each page header.
  void DoAdd(TObject *Sender, int Section);

  // The state registration as printed: "ISENTO" when its digits make 0.
  static std::string Inscricao(const std::string &inscrEstad);

private:
  static constexpr int kDetalhado = 1;
  int32_t FTipo = 0;

  void Imprimir();
};

} // namespace nrw
