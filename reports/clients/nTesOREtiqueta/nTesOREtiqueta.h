#pragma once
// Address labels: for the set of addressees picked in the dialog (all
// clients, clients invoiced in a period, clients with fixed services, the
// offices themselves, one label per receivable issued in a period, clients
// with an active contract) the report fills ten label parameters with a name
// and an address and prints one label each. A client's billing address,
// when one is recorded, replaces its own address under its own name. The
// label layout is the definition's.
//
//   nTesOREtiqueta.cpp           the run and the queries
//   nTesOREtiquetaImpressao.cpp  the label parameters and the labels
//   nTesOREtiquetaDialogo.cpp    the dialog fields each label kind uses
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "data/ClientDataSet.h"
#include "engine/BaseDll.h"

namespace nrw {

class TnTesOREtiqueta : public TnrwBaseDll {
public:
  explicit TnTesOREtiqueta(TnrwReport *_ARep);
  ~TnTesOREtiqueta() override;

  static std::string Versao() { return "[versao: 1.1.9.0]"; }

  void ImprimirInterno() override;
  void DoParamChange(TObject *Sender, TnpqParamItem *_AParam) override;

  // The label parameters after pRazaoSocial, in the order they are filled.
  static constexpr int kCamposEndereco = 9;
  using TnColunas = std::array<int, kCamposEndereco>;

private:
  int32_t FOpcao = 1;
  // The label parameters' items, found once per run: they are set for every label.
  TnpqParamItem *FRazaoSocial = nullptr;
  std::array<TnpqParamItem *, kCamposEndereco> FEndereco{};
  std::unique_ptr<TnClientDataSet> FDados;
  std::unique_ptr<TnClientDataSet> FCobranca;

  // Run and queries (.cpp)
  void Imprimir();
  void Liberar();
  static bool OpcaoValida(int32_t opcao);
  // The office typed in pCodigoEscrit, none when blank; EnParam when it is no integer.
  std::optional<int32_t> CodigoEscritorio() const;
  std::string MontarSQL(std::optional<int32_t> escritorio) const;
  void AbrirCobranca();

  // Labels (Impressao.cpp)
  void LocalizarParametros();
  void ImprimirEscritorios();
  void ImprimirClientes();
  void DefinirEndereco(const TnClientDataSet &ds, const TnColunas &colunas);
  static TnColunas Indices(const TnClientDataSet &ds, const std::array<const char *, kCamposEndereco> &nomes);
};

} // namespace nrw
