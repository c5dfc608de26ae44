#include "GerarNotaFiscalDouble.h"

#include "ProvedorDouble.h"

#include <memory>

#include "engine/Modules.h"
#include "providers/TnTesDPGerarNotaFiscal.h"
#include "rtl/Exceptions.h"

namespace nrw::test {

namespace {

const char *const kNome = "TnTesDPGerarNotaFiscal";

class Provedor : public ProvedorDouble {
public:
  explicit Provedor(GerarNotaFiscalDouble &dbl)
      : ProvedorDouble({TnTesDPGerarNotaFiscal::Parametros(), TnTesDPGerarNotaFiscal::Componentes(),
                        &TnTesDPGerarNotaFiscal::Campos},
                       dbl.omit, dbl.made, dbl.freed),
        dbl_(dbl) {}

  void Executar() override {
    dbl_.runs.push_back(Valores());
    if (dbl_.raise)
      throw Exception("Falha da geração");
    Load("cdsServicoNota", dbl_.invoices);
    Load("cdsServicoNotaItem", dbl_.items);
  }

private:
  GerarNotaFiscalDouble &dbl_;
};

} // namespace

GerarNotaFiscalDouble::GerarNotaFiscalDouble() {
  RegisterModule(kNome, [this] { return std::make_unique<Provedor>(*this); });
}

GerarNotaFiscalDouble::~GerarNotaFiscalDouble() { RegisterModuleClass<TnTesDPGerarNotaFiscal>(kNome); }

} // namespace nrw::test
