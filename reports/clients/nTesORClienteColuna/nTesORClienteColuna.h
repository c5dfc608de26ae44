#pragma once
// Client list in columns: one row per client with its code and name,
// followed by up to twelve empty columns whose captions the user types (a
// sheet to fill in by hand). The report lays the columns out itself: the
// captioned columns share a fixed width, and the definition's caption
// labels, caption lines and vertical lines (twelve or thirteen of each kind,
// by name) are shown, moved and sized for them.
//
//   nTesORClienteColuna.cpp         the run, the parameters and the query
//   nTesORClienteColunaColunas.cpp  the captions and the place of every column
#include <array>
#include <memory>
#include <string>

#include "data/ClientDataSet.h"
#include "engine/BaseDll.h"

namespace nrw {

class TnTesORClienteColuna : public TnrwBaseDll {
public:
  explicit TnTesORClienteColuna(TnrwReport *_ARep);
  ~TnTesORClienteColuna() override;

  static std::string Versao() { return "[versao: 1.1.28.0]"; }

  void ImprimirInterno() override;

  // The after-section handler: the rule band after every page header.
  void DoAfterSection(TObject *Sender, int Section);

  static constexpr int kColunas = 12;
  // Where the first column starts and the width the columns share.
  static constexpr int kInicio = 280;
  static constexpr int kLargura = 516;

private:
  // Entries 1 to 12: the non-blank captions packed from 1 (entry 0 unused).
  std::array<std::string, kColunas + 1> FColunas;
  std::unique_ptr<TnClientDataSet> FClientes;

  // Run and query (.cpp)
  void Imprimir();
  void Liberar();
  // pOrdenar: the position of the column to sort by, 1 when blank.
  int32_t Ordem() const;
  void AbrirClientes(int32_t ordem);

  // Columns (Colunas.cpp)
  void DesabilitarTodasColunasLinhas();
  void PegarValoresColunas();
  void HabilitarColunas(int _AxCol, int _ATamCadaCol);
  void ConfigurarAlturaUltimaLinha();
};

} // namespace nrw
