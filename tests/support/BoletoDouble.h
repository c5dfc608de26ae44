#pragma once
// The slip provider replaced, for the slip reports' tests. A fixture derives
// its state from BoletoDouble (adding the rows it answers) and gives
// ProvedorBoletoFalso the two builders of its result sets:
//
//   struct Provedor : test::BoletoDouble {
//     static std::unique_ptr<TnClientDataSet> InformBoleto(); // cdsInformBoleto
//     static std::unique_ptr<TnClientDataSet> CaixaConta();   // cdsCaixaConta
//   };
//   RegisterModule("TnTesDPGerarBoleto", [] { return ... ProvedorBoletoFalso<Provedor> ... });
//
// The provider takes whatever parameters the report sets (kept in the order
// set, unlike ProvedorDouble, which holds the real provider's list), counts
// its making and freeing, and raises or leaves a set out when told.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/ClientDataSet.h"
#include "engine/Modules.h"
#include "rtl/Exceptions.h"

namespace nrw::test {

struct BoletoDouble {
  static inline bool semInform = false, semConta = false, falhar = false;
  static inline std::vector<std::pair<std::string, std::string>> recebidos;
  static inline int criados = 0, liberados = 0;
  static void LimparProvedor() {
    semInform = semConta = falhar = false;
    recebidos.clear();
    criados = liberados = 0;
  }
};

template <class Dados> class ProvedorBoletoFalso : public TnDMPowerParam {
public:
  ProvedorBoletoFalso() { ++BoletoDouble::criados; }
  ~ProvedorBoletoFalso() override { ++BoletoDouble::liberados; }
  void Executar() override {
    for (int i = 0; i < Params()->Count(); ++i)
      BoletoDouble::recebidos.emplace_back(Params()->Items(i)->Name(), Params()->Items(i)->Value());
    if (BoletoDouble::falhar)
      throw Exception("o provedor falhou");
    if (!BoletoDouble::semInform)
      Own("cdsInformBoleto", Dados::InformBoleto());
    if (!BoletoDouble::semConta)
      Own("cdsCaixaConta", Dados::CaixaConta());
  }
};

} // namespace nrw::test
