#pragma once
// The two DARF reports on a small database: clients 10 "Beta Ltda" and 20
// "Alfa SA"; each test writes its offices (tests/support/Escritorios.h: IRRF
// 1708, PIS 5979, COFINS 5960, CSLL 5987, combined 5952) and invoices. The
// sibling DARF report is the runtime's stand-in, or a spy that keeps, for
// each of its prints, the origin's title, filter and visible slips.
#include <string>
#include <utility>
#include <vector>

#include "Escritorios.h"
#include "IrmaoEspiao.h"
#include "NotasServico.h"
#include "ReportFixture.h"
#include "data/ClientDataSet.h"
#include "providers/TnCadRRDarf.h"
#include "rtl/Reference.h"
#include "rtl/SysUtils.h"
#include "suite/OrigemDARF.h"

namespace darf {

using namespace nrw;
using namespace nrw::test;
using K = TnrwRunEvent::Kind;
using Mensagens = std::vector<std::pair<int, std::string>>;

// One print of the sibling, as the origin stood.
struct Impressao {
  std::string titulo, filtro;
  bool filtrado = false;
  std::vector<std::string> guias; // "CODIGORECEITA NOME VALORPRINCIPAL" of each visible slip
  bool operator==(const Impressao &) const = default;
};

struct Visto : VistoIrmao {
  std::vector<Impressao> impressas;
};

inline Visto visto;

inline std::ostream &operator<<(std::ostream &os, const Impressao &i) {
  os << "{'" << i.titulo << "' '" << i.filtro << "' " << i.filtrado << ":";
  for (const std::string &g : i.guias)
    os << " [" << g << "]";
  return os << "}";
}

// A sibling that finds the origin through the reference like the real one.
class Espiao : public EspiaoIrmao {
public:
  explicit Espiao(const char *nome) : EspiaoIrmao(visto, nome) {}

protected:
  const TObject *Ler(const TnpqPowerParam &p) override {
    TnOrigemDARF *o = ReferencedObject<TnOrigemDARF>("pReferClientDataSet", p.GetValues("pReferClientDataSet"));
    TnClientDataSet &ds = *o->Dados();
    Impressao i{o->TituloDARF(), ds.Filter(), ds.Filtered(), {}};
    for (ds.First(); !ds.Eof(); ds.Next())
      i.guias.push_back(ds.FieldByName("CODIGORECEITA")->AsString() + " " + ds.FieldByName("NOME")->AsString() + " " +
                        FormatFloat("0.00", ds.FieldByName("VALORPRINCIPAL")->AsFloat()));
    visto.impressas.push_back(std::move(i));
    return o;
  }
};

class DarfTest : public IrmaoFixture {
protected:
  explicit DarfTest(const char *report) : IrmaoFixture(report) {}
  void SetUp() override {
    InserirReferencias(db);
    db.insert("CLIENTE", "CODIGOCLIENTE, RAZAOSOCIALCLIENTE, INSCRFEDERAL",
              {{10, "Beta Ltda", "10000000000110"}, {20, "Alfa SA", "20000000000120"}});
  }
  void TearDown() override {
    TnCadRRDarf::Registrar();
    ReportFixture::TearDown();
  }

  // The three sibling names answer with a spy from now on.
  void espionar() {
    visto = Visto{};
    Espionar<Espiao>(kRelatoriosDARF);
  }

  // A value the spy was handed ("-" when it was not handed it).
  static std::string entregue(const char *nome) {
    for (const auto &[n, v] : visto.params)
      if (n == nome)
        return v;
    return "-";
  }

  // The messages of the run's three other ways out than printing: nothing
  // withheld in the month, a model out of range, and a sibling that raises.
  // Office 2 has no settings and withholds IRRF and PIS.
  std::vector<Mensagens> mensagensSemImpressao() {
    InserirEscritorios(db, {Escritorio{}, {.codigo = 2, .nome = "Norte"}});
    db.exec("delete from CFGESCRITORIO where CODIGOESCRIT = 2");
    InserirNotas(db, {{.escrit = 1, .numero = 1, .emissao = "2025-03-10", .irrf = 15, .pis = 6.5},
                      {.escrit = 2, .numero = 2, .emissao = "2025-03-10", .irrf = 15, .pis = 6.5}});
    std::vector<Mensagens> out;
    out.push_back(run({{"pCompet", "01/02/2025"}, {"pModelo", "1"}}).Messages());
    out.push_back(run({{"pCompet", "01/03/2025"}, {"pModelo", "4"}}).Messages());
    espionar();
    visto.falhar = true;
    EXPECT_THROW(run({{"pCompet", "01/03/2025"}, {"pModelo", "1"}}), EDatabaseError);
    EXPECT_EQ(visto.impressoes, 1);
    EXPECT_EQ(visto.liberados, 1);
    EXPECT_FALSE(visto.origemViva) << "the origin goes before the module";
    out.push_back(sessao().Report().Record().Messages());
    EXPECT_EQ(sessao().Report().Record().Count(K::MessageConfig), 1u) << "the list is prepared";
    return out;
  }
};

class PCCTest : public DarfTest {
protected:
  PCCTest() : DarfTest("nTesORDarfPISCOFINSCSLL") {}
};

class IRRFTest : public DarfTest {
protected:
  IRRFTest() : DarfTest("nTesORDarfIRRF") {}
};

} // namespace darf
