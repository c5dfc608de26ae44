#pragma once
// The slips on pre-printed forms run through their plug-in with the provider
// replaced: the test gives the slips and the account's rates, and reads back
// the parameters the report handed over, in their order, and how many
// providers were made and freed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BoletoDouble.h"
#include "ReportFixture.h"
#include "data/ClientDataSet.h"
#include "engine/Modules.h"
#include "providers/TnTesDPGerarBoleto.h"
#include "rtl/Rtl.h"

namespace preimpresso {

using namespace nrw;
using test::Params;
using test::V;
using K = TnrwRunEvent::Kind;

const char *const kNome = "nTesORBoletoPreImpressoBB";

// One row of cdsInformBoleto.
struct Boleto {
  std::string numeroDcto = "123";
  TDateTime documento = EncodeDate(2025, 2, 1), vencimento = EncodeDate(2025, 3, 10);
  double valor = 1000;
  std::string sacado = "Alfa Ltda", inscr = "44555666000172", lograd = "Av.", ender = "Brasil", numero = "9",
              complemento = "Loja 1", bairro = "Jardins", cep = "01400000", uf = "SP", munic = "São Paulo";
};

struct Provedor : test::BoletoDouble {
  static inline std::vector<Boleto> boletos;
  static inline std::string juro = "3", multa = "2";
  static inline bool semMunic = false;
  static void Limpar() {
    LimparProvedor();
    boletos = {Boleto()};
    juro = "3";
    multa = "2";
    semMunic = false;
  }
  static std::unique_ptr<TnClientDataSet> InformBoleto();
  static std::unique_ptr<TnClientDataSet> CaixaConta();
};

inline std::unique_ptr<TnClientDataSet> Provedor::InformBoleto() {
  auto ds = std::make_unique<TnClientDataSet>();
  const char *textos[] = {"NumeroDcto",     "Sacado",         "InscrFederalSacado", "LogradSacado",
                          "EnderSacado",    "NumEnderSacado", "ComplEnderSacado",   "BairroEnderSacado",
                          "CepEnderSacado", "EstadoSacado",   "NomeMunicSacado"};
  for (const char *nome : textos)
    if (!semMunic || std::string(nome) != "NomeMunicSacado")
      ds->FieldDefs().Add(nome, ftString);
  ds->FieldDefs().Add("DataDocumento", ftDate);
  ds->FieldDefs().Add("DataVencimento", ftDate);
  ds->FieldDefs().Add("ValorDocumento", ftFloat);
  ds->CreateDataSet();
  for (const Boleto &b : boletos) {
    ds->Append();
    const std::string valores[] = {b.numeroDcto,  b.sacado, b.inscr, b.lograd, b.ender, b.numero,
                                   b.complemento, b.bairro, b.cep,   b.uf,     b.munic};
    for (int i = 0; i < ds->FieldCount() - 3; ++i)
      ds->Fields(i)->SetAsString(valores[i]);
    ds->FieldByName("DataDocumento")->SetAsDateTime(b.documento);
    ds->FieldByName("DataVencimento")->SetAsDateTime(b.vencimento);
    ds->FieldByName("ValorDocumento")->SetAsFloat(b.valor);
    ds->Post();
  }
  return ds;
}

inline std::unique_ptr<TnClientDataSet> Provedor::CaixaConta() {
  auto ds = std::make_unique<TnClientDataSet>();
  ds->FieldDefs().Add("TaxaJuroConta", ftString);
  ds->FieldDefs().Add("TaxaMultaConta", ftString);
  ds->CreateDataSet();
  ds->Append();
  ds->FieldByName("TaxaJuroConta")->SetAsString(juro);
  ds->FieldByName("TaxaMultaConta")->SetAsString(multa);
  ds->Post();
  return ds;
}

using ProvedorFalso = test::ProvedorBoletoFalso<Provedor>;

class PreImpressoTest : public test::ReportFixture {
protected:
  PreImpressoTest() : ReportFixture(kNome) {}
  void SetUp() override {
    Provedor::Limpar();
    RegisterModule("TnTesDPGerarBoleto", [] { return std::unique_ptr<TObject>(std::make_unique<ProvedorFalso>()); });
  }
  void TearDown() override {
    RegisterModuleClass<TnTesDPGerarBoleto>("TnTesDPGerarBoleto");
    ReportFixture::TearDown();
  }

  TnrwRunRecord &slips(const std::vector<Boleto> &boletos, Params params = {}) {
    Provedor::boletos = boletos;
    return run(params);
  }

  std::string valor(const char *nome) { return sessao().Report().GetParams()->GetValues(nome); }
};

} // namespace preimpresso
