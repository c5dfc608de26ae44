#include "ImpNotaFiscalDouble.h"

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

class Provedor : public TnDMPowerParam {
public:
  explicit Provedor(ImpNotaFiscalDouble &dbl) : dbl_(dbl) {
    ++dbl_.made;
    for (const std::string &p : TnTesDPDadosImpNotaFiscal::Parametros())
      Params()->Add(p);
    for (const std::string &nome : TnTesDPDadosImpNotaFiscal::Componentes()) {
      if (nome == dbl_.omit)
        continue;
      auto ds = std::make_unique<TnClientDataSet>();
      for (const TFieldDef &f : TnTesDPDadosImpNotaFiscal::Campos(nome))
        ds->FieldDefs().Add(f.Name, f.DataType, f.Size);
      ds->CreateDataSet();
      if (nome == "cdsServico")
        for (const std::string &campo : TnTesDPDadosImpNotaFiscal::CamposCodificados()) {
          definicoes_.push_back(std::make_unique<TnFieldDefinicao>());
          ds->FieldByName(campo)->SetDefinicao(definicoes_.back().get());
        }
      sets_[nome] = Own(nome, std::move(ds));
    }
  }
  ~Provedor() override { ++dbl_.freed; }

  void Executar() override {
    ImpNotaFiscalDouble::Run run;
    for (int i = 0; i < Params()->Count(); ++i)
      run.params[Params()->Items(i)->Name()] = Params()->Items(i)->Value();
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
  void Load(const std::string &nome, const std::vector<ImpNotaFiscalDouble::Row> &rows) {
    auto it = sets_.find(nome);
    if (it == sets_.end())
      return;
    TnClientDataSet &ds = *it->second;
    ds.EmptyDataSet();
    for (const auto &row : rows) {
      ds.Append();
      for (const auto &[campo, valor] : row)
        ds.FieldByName(campo)->SetValue(valor);
      ds.Post();
    }
    ds.First();
  }

  ImpNotaFiscalDouble &dbl_;
  std::map<std::string, TnClientDataSet *> sets_;
  std::vector<std::unique_ptr<TnFieldDefinicao>> definicoes_;
};

} // namespace

ImpNotaFiscalDouble::ImpNotaFiscalDouble() {
  RegisterModule(kNome, [this] { return std::make_unique<Provedor>(*this); });
}

ImpNotaFiscalDouble::~ImpNotaFiscalDouble() {
  RegisterModuleClass<TnTesDPDadosImpNotaFiscal>(kNome);
}

} // namespace nrw::test
