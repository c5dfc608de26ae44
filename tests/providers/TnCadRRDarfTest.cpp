// The sibling DARF slip report stand-in: made under its three names, printing
// the visible slips of a DARF origin found by reference, with the origin's
// title, the copies and the total.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "IrmaoEspiao.h"
#include "ModelosGuia.h"
#include "ReportProbe.h"
#include "data/ClientDataSet.h"
#include "engine/BaseDll.h"
#include "engine/Modules.h"
#include "engine/Report.h"
#include "providers/TnCadRRDarf.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "rtl/Reference.h"
#include "rtl/StrUtils.h"
#include "suite/OrigemDARF.h"

using namespace nrw;
using nrw::test::ConfirmarModelos;
using nrw::test::ConfirmarRegistrar;
using nrw::test::Guias;
using nrw::test::ModeloEsperado;
using nrw::test::Probe;
using nrw::test::Valores;

namespace {

// Fixture holding one origin with three DARF rows and the report every run prints into. Two of the
// rows share the code 5979, which the filter test depends on.
class DarfIrmao : public ::testing::Test {
protected:
  void SetUp() override {
    // The print date is fixed so the page header can be matched against "10/02/2026".
    report.SetPrintDate(EncodeDate(2026, 2, 10));
    struct {
      const char *nome;
      int codigo;
      double valor;
    } guias[] = {{"Alfa SA", 5979, 1234567.891}, {"Beta Ltda", 5960, 0.5}, {"Gama ME", 5979, 10}};
    TnClientDataSet &ds = *origem.Dados();
    for (const auto &g : guias) {
      ds.Append();
      ds.FieldByName("NOME")->SetAsString(g.nome);
      ds.FieldByName("INSCRICAO")->SetAsString("11222333000181");
      ds.FieldByName("PERIODOAPURACAO")->SetAsDateTime(EncodeDate(2025, 3, 31));
      ds.FieldByName("DATAVCTO")->SetAsDateTime(EncodeDate(2025, 4, 18));
      ds.FieldByName("CODIGORECEITA")->SetAsString(std::to_string(g.codigo));
      // VALOR4 receives the same number as the revenue code, and the filter "VALOR4 = 5979" later
      // selects on it.
      ds.FieldByName("VALOR4")->SetAsInteger(g.codigo);
      ds.FieldByName("VALORPRINCIPAL")->SetAsFloat(g.valor);
      ds.Post();
    }
  }

  // Prints the sibling `nome` into `report` with the parameters given ("-": the origin's reference).
  TnrwRunRecord &imprimir(const std::string &copias, const std::string &total,
                          const std::string &nome = "nCadRRDarfGrafico", std::string ref = "-") {
    // The record is cleared before each run, so it holds only the run that `imprimir` starts.
    report.Record().Clear();
    auto modulo = CriarDMNovoAs<TnDMReport>(nome);
    TnpqPowerParam &p = *modulo->Report()->GetParams();
    p.SetValues("pQtdPaginas", copias);
    p.SetValues("pImpValorTotal", total);
    // "-" stands for the live origin's reference. Any other text goes to the module as given, so
    // the reference tests can pass "0", "", "abc" or a dead reference.
    p.SetValues("pReferClientDataSet", ref == "-" ? ReferenceText(&origem) : ref);
    dono.RepInterno(modulo.get());
    // Every call returns the same record object, so a reference kept from an earlier call shows
    // the latest run.
    return report.Record();
  }

  TnrwReport report;
  Probe dono{&report};
  TnOrigemDarfPISCOFINSCSLL origem;
};

TEST_F(DarfIrmao, OneModuleUnderThreeNames) {
  const ModeloEsperado modelos[] = {{"nCadRRDarfGrafico", "DARF - Gráfico", "A4"},
                                    {"nCadRRDarfPreImpresso", "DARF - Formulário pré-impresso", "DARF pré-impresso"},
                                    {"nCadRRDarfContinuo", "DARF - Formulário contínuo", "Contínuo 80 colunas"}};
  // Each name is printed with blank copies and a blank total.
  ConfirmarModelos(modelos, [this](const std::string &nome) -> TnrwRunRecord & { return imprimir("", "", nome); });
}

TEST_F(DarfIrmao, EachVisibleSlipPrintsItsCopiesWithItsVariables) {
  // Blank copies give one slip per row. A total of "1" shows pValorTotal equal to the principal,
  // and 1234567.891 is shown rounded as "1.234.567,89".
  const TnrwRunRecord &r = imprimir("", "1");
  EXPECT_EQ(Valores(r, "pNome"), (std::vector<std::string>{"Alfa SA", "Beta Ltda", "Gama ME"})) << "blank: one copy";
  EXPECT_EQ(Valores(r, "pValorPrincipal"), (std::vector<std::string>{"1.234.567,89", "0,50", "10,00"}));
  EXPECT_EQ(Valores(r, "pValorTotal"), (std::vector<std::string>{"1.234.567,89", "0,50", "10,00"}));
  EXPECT_EQ(Valores(r, "pPeriodoApuracao"), (std::vector<std::string>{"31/03/2025", "31/03/2025", "31/03/2025"}));
  EXPECT_EQ(Valores(r, "pDataVcto"), (std::vector<std::string>{"18/04/2025", "18/04/2025", "18/04/2025"}));
  EXPECT_EQ(Valores(r, "pCodigoReceita"), (std::vector<std::string>{"5979", "5960", "5979"}));
  EXPECT_EQ(Valores(r, "pInscricao")[0], "11222333000181");
  EXPECT_EQ(Valores(r, "pTitulo"), (std::vector<std::string>{"", "", ""})) << "no title set";
  // The first section event is the page header, section 1. Its second line carries the print date
  // set in SetUp.
  const TnrwRunEvent &cabecalho = *r.Sections()[0];
  EXPECT_EQ(cabecalho.section, 1);
  EXPECT_NE(cabecalho.lines[1].find("Impresso em 10/02/2026"), std::string::npos)
      << "the caller's print date: " << cabecalho.lines[1];

  // The filter and the title the caller left on the origin.
  origem.Dados()->SetFilter("VALOR4 = 5979");
  origem.Dados()->SetFiltered(true);
  origem.SetTituloDARF("PIS");
  imprimir("1", "1");
  EXPECT_EQ(Valores(report.Record(), "pNome"), (std::vector<std::string>{"Alfa SA", "Gama ME"}));
  EXPECT_EQ(Valores(report.Record(), "pTitulo"), (std::vector<std::string>{"PIS", "PIS"}));
  EXPECT_EQ(report.Record().Count(TnrwRunEvent::Kind::Progress), 2u) << "progress over the visible slips";
  // The filter is turned off again so the cases below see all three rows.
  origem.Dados()->SetFiltered(false);

  // Copies of "2" print each slip twice in a row, while "0" and "-1" still print one. Any total
  // other than "1" leaves pValorTotal blank.
  struct Caso {
    const char *copias, *total;
    std::vector<std::string> nomes, totais;
  } casos[] = {
      {"2", "0", {"Alfa SA", "Alfa SA", "Beta Ltda", "Beta Ltda", "Gama ME", "Gama ME"}, {"", "", "", "", "", ""}},
      {"1", "", {"Alfa SA", "Beta Ltda", "Gama ME"}, {"", "", ""}},
      {"1", "2", {"Alfa SA", "Beta Ltda", "Gama ME"}, {"", "", ""}},
      {"0", "0", {"Alfa SA", "Beta Ltda", "Gama ME"}, {"", "", ""}}, // none asked for: one printed
      {"-1", "0", {"Alfa SA", "Beta Ltda", "Gama ME"}, {"", "", ""}},
  };
  for (const auto &c : casos) {
    imprimir(c.copias, c.total);
    EXPECT_EQ(Valores(report.Record(), "pNome"), c.nomes) << c.copias;
    EXPECT_EQ(Valores(report.Record(), "pValorTotal"), c.totais) << c.total;
  }
  // A copy count that is not a number raises EConvertError.
  EXPECT_THROW(imprimir("x", "1"), EConvertError);
}

// Every title a run of taxes sharing a code gets shows whole in the page
// header, inside the page's 80 columns.
TEST_F(DarfIrmao, ThePageHeaderShowsTheWholeTitle) {
  for (const char *titulo : {"PIS", "COFINS", "PIS/CSLL", "COFINS/CSLL", "PIS/COFINS", "PIS/COFINS/CSLL"}) {
    origem.SetTituloDARF(titulo);
    // The title sits in the second line of the page header.
    const std::string linha = imprimir("1", "1").Sections().at(0)->lines.at(1);
    // Blanks must surround the title on both sides, so a cut or run-together title does not match.
    EXPECT_NE(linha.find(std::string(" ") + titulo + " "), std::string::npos) << linha;
    EXPECT_LE(Length(linha), 80) << linha;
  }
}

// A CPF/CNPJ of the column's 20 characters keeps a blank from its label and
// the box its 80 columns in the three models; a name longer than its field
// ends at a word's end.
TEST_F(DarfIrmao, TheBoxHoldsEveryValueTheSchemaHolds) {
  // The first row gets a 20-character CPF/CNPJ and a name longer than its field.
  TnClientDataSet &ds = *origem.Dados();
  ds.First();
  ds.Edit();
  ds.FieldByName("INSCRICAO")->SetAsString("12345678901234567890");
  ds.FieldByName("NOME")->SetAsString("Teixeira & Nunes Clínica Odontológica Laboratorial Ltda");
  ds.Post();
  for (const char *modelo : kRelatoriosDARF) {
    SCOPED_TRACE(modelo);
    const TnrwRunEvent &guia = *Guias(imprimir("1", "1", modelo)).at(0);
    for (const std::string &linha : guia.lines)
      EXPECT_TRUE(linha.empty() || Length(linha) == 80) << linha;
    // Box 03 must still end in " |" with the 20-character value, keeping one blank between label
    // and value.
    EXPECT_EQ(guia.lines.at(2).substr(guia.lines.at(2).find("| 03")), "| 03 CPF/CNPJ 12345678901234567890 |");
    // The name stops after "Odontológica", at a word's end, and is padded to the column's edge.
    EXPECT_EQ(guia.lines.at(7), "| Teixeira & Nunes Clínica Odontológica     | 08 MULTA                         |");
  }
}

TEST_F(DarfIrmao, TheReferenceIsThatOfALiveOrigin) {
  // Reference "0" prints no section at all, while "" and "abc" raise EConvertError.
  EXPECT_TRUE(imprimir("1", "1", "nCadRRDarfGrafico", "0").Sections().empty());
  EXPECT_THROW(imprimir("1", "1", "nCadRRDarfGrafico", ""), EConvertError);
  EXPECT_THROW(imprimir("1", "1", "nCadRRDarfGrafico", "abc"), EConvertError);
  // The origin's dataset is a live object but not a DARF origin, so its reference is refused.
  EXPECT_THROW(imprimir("1", "1", "nCadRRDarfGrafico", ReferenceText(origem.Dados())), Exception)
      << "the origin's rows are not the origin";
  std::string morta;
  {
    // `outra` is destroyed at the end of this block, so `morta` refers to an object that no longer
    // exists.
    TnOrigemDarfIRRF outra;
    morta = ReferenceText(&outra);
  }
  EXPECT_THROW(imprimir("1", "1", "nCadRRDarfGrafico", morta), Exception);
  // None of the refused references printed a slip.
  EXPECT_TRUE(Guias(report.Record()).empty());
}

TEST_F(DarfIrmao, AStopEndsThePrinting) {
  // The handler answers stop only at position 2, and the run leaves just the first two slips
  // printed.
  report.SetProgressHandler([](int posicao, int) { return posicao == 2; });
  imprimir("1", "1");
  EXPECT_EQ(Valores(report.Record(), "pNome"), (std::vector<std::string>{"Alfa SA", "Beta Ltda"}));
}

// A module of another type is registered under the name, then Registrar must win the name back.
TEST_F(DarfIrmao, RegistrarPutsTheStandInBack) { ConfirmarRegistrar<TnCadRRDarf>("nCadRRDarfContinuo"); }

} // namespace
