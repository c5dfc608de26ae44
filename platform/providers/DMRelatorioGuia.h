#pragma once
// Base of the stand-ins for the sibling module's slip reports (GPS, DARF),
// which the tax-slip reports make by name and print inside their own output
// (suite/RelatorioIrmao.h).
//
// One module class serves its three slip models: it is registered under each
// model's name, and the name it was made under becomes its report name and
// chooses its page setup and PageSetupName. Its definition (layout, page
// header in section 1, the slip in section 8) is JSON text the derived module
// gives (format in engine/Definition.h). A derived module overrides Imprimir:
// it reads the parameters its caller set on Report(), sets the slip's
// variables and prints the copies.
//
// Left out: the forms differ only in their page setup; the same layout
// serves the three models.
#include <array>
#include <cstddef>
#include <memory>
#include <string>

#include "engine/Modules.h"

namespace nrw {

struct TnModeloGuia {
  const char *nome;          // registered name and report name
  const char *pageSetupName; // the printer setting the form uses
  const char *papel;         // PageSetup Paper
  int linhas, colunas;       // PageSetup Lines and Columns
};

class TnDMRelatorioGuia : public TnDMReport {
public:
  TnDMRelatorioGuia(const TnModeloGuia &modelo, const std::string &definicao);
  ~TnDMRelatorioGuia() override;
  const TnModeloGuia &Modelo() const { return modelo_; }

protected:
  // Copies of each slip in parameter `nome`: 1 when blank, 0 or less, else
  // its integer (a text that is no integer raises EConvertError).
  int Copias(const std::string &nome) const;
  // Section 8, `copias` times; false when the user asked to stop at the
  // progress of slip `posicao` of `total` (shown after its copies).
  bool ImprimirCopias(int copias, int posicao, int total);

private:
  const TnModeloGuia &modelo_;
};

// Registers (or puts back) T, made with its model, under each model's name.
template <class T, size_t N> bool RegistrarModelosGuia(const std::array<TnModeloGuia, N> &modelos) {
  for (const TnModeloGuia &m : modelos)
    RegisterModule(m.nome, [&m] { return std::unique_ptr<TObject>(std::make_unique<T>(m)); });
  return true;
}

} // namespace nrw
