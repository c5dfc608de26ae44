#include "GerarNotaFiscalDouble.h"

#include <memory>

#include "data/ClientDataSet.h"
#include "engine/Modules.h"
#include "providers/TnTesDPGerarNotaFiscal.h"
#include "rtl/Exceptions.h"

namespace nrw::test {

namespace {

const char *const kNome = "TnTesDPGerarNotaFiscal";

class Provedor : public TnDMPowerParam {
public:
  explicit Provedor(GerarNotaFiscalDouble &dbl) : dbl_(dbl) {
    ++dbl_.made;
    for (const std::string &p : TnTesDPGerarNotaFiscal::Parametros())
      Params()->Add(p);
    for (const std::string &nome : TnTesDPGerarNotaFiscal::Componentes()) {
      if (nome == dbl_.omit)
        continue;
      auto ds = std::make_unique<TnClientDataSet>();
      for (const TFieldDef &f : TnTesDPGerarNotaFiscal::Campos(nome))
        if (nome + "." + f.Name != dbl_.omit)
          ds->FieldDefs().Add(f.Name, f.DataType, f.Size);
      ds->CreateDataSet();
      sets_[nome] = Own(nome, std::move(ds));
    }
  }
  ~Provedor() override { ++dbl_.freed; }

  void Executar() override {
    std::map<std::string, std::string> run;
    for (int i = 0; i < Params()->Count(); ++i)
      run[Params()->Items(i)->Name()] = Params()->Items(i)->Value();
    dbl_.runs.push_back(run);
    if (dbl_.raise)
      throw Exception("Falha da geração");
    Load("cdsServicoNota", dbl_.invoices);
    Load("cdsServicoNotaItem", dbl_.items);
  }

private:
  void Load(const std::string &nome, const std::vector<GerarNotaFiscalDouble::Row> &rows) {
    auto it = sets_.find(nome);
    if (it == sets_.end())
      return;
    TnClientDataSet &ds = *it->second;
    ds.EmptyDataSet();
    for (const auto &row : rows) {
      ds.Append();
      for (const auto &[campo, valor] : row)
        if (TField *f = ds.FindField(campo))
          f->SetValue(valor);
      ds.Post();
    }
    ds.First();
  }

  GerarNotaFiscalDouble &dbl_;
  std::map<std::string, TnClientDataSet *> sets_;
};

} // namespace

GerarNotaFiscalDouble::GerarNotaFiscalDouble() {
  RegisterModule(kNome, [this] { return std::make_unique<Provedor>(*this); });
}

GerarNotaFiscalDouble::~GerarNotaFiscalDouble() { RegisterModuleClass<TnTesDPGerarNotaFiscal>(kNome); }

} // namespace nrw::test
