#include "ImpNotaFiscalDouble.h"

#include "ProvedorDouble.h"

#include <memory>

#include "data/ClientDataSet.h"
#include "data/FieldDefinicao.h"
#include "engine/Modules.h"
#include "providers/TnTesDPDadosImpNotaFiscal.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

namespace nrw::test {

namespace {

const char *const kNome = "TnTesDPDadosImpNotaFiscal";

class Provedor : public ProvedorDouble {
public:
  explicit Provedor(ImpNotaFiscalDouble &dbl)
      : ProvedorDouble({TnTesDPDadosImpNotaFiscal::Parametros(), TnTesDPDadosImpNotaFiscal::Componentes(),
                        &TnTesDPDadosImpNotaFiscal::Campos},
                       dbl.omit, dbl.made, dbl.freed),
        dbl_(dbl) {
    if (TnClientDataSet *ds = Componente("cdsServico"))
      for (const std::string &campo : TnTesDPDadosImpNotaFiscal::CamposCodificados()) {
        definicoes_.push_back(std::make_unique<TnFieldDefinicao>());
        ds->FieldByName(campo)->SetDefinicao(definicoes_.back().get());
      }
  }

  void Executar() override {
    ImpNotaFiscalDouble::Run run;
    run.params = Valores();
    run.kind = run.params["pDemonsSaldoAntInterno"] == "1" ? "balance"
               : run.params["pImprimiParcial"] == "1"      ? "partial"
                                                           : "office";
    dbl_.runs.push_back(run);
    const int n = static_cast<int>(dbl_.runs.size());
    if (n == dbl_.raiseOn)
      throw Exception("Falha do provedor na execução " + IntToStr(n));
    if (n == dbl_.cancelOn) {
      SetCancelado(true);
      return;
    }
    if (run.kind == "office") {
      const ImpNotaFiscalDouble::Office &o = dbl_.offices[StrToIntDef(run.params["pCodigoEscrit"], 0)];
      Load("cdsServico", o.invoices);
      Load("cdsItemsNota", o.items);
      Load("cdsImposto", o.taxes);
    } else if (run.kind == "balance") {
      Load("cdsSaldoAnteriorPorNota", dbl_.balanceRows);
      double soma = 0;
      for (const auto &r : dbl_.balanceRows)
        if (auto it = r.find("Valor"); it != r.end())
          soma += it->second.toDouble();
      Load("cdsSaldoAnterior", {{{"SaldoAnterior", soma}}});
    } else {
      Load("cdsRecParcial", {{{"ValorRecParcial", dbl_.partialReceipt}}});
    }
    if (dbl_.afterRun)
      dbl_.afterRun(n, *Params());
  }

private:
  ImpNotaFiscalDouble &dbl_;
  std::vector<std::unique_ptr<TnFieldDefinicao>> definicoes_;
};

} // namespace

ImpNotaFiscalDouble::ImpNotaFiscalDouble() {
  RegisterModule(kNome, [this] { return std::make_unique<Provedor>(*this); });
}

ImpNotaFiscalDouble::~ImpNotaFiscalDouble() { RegisterModuleClass<TnTesDPDadosImpNotaFiscal>(kNome); }

} // namespace nrw::test
