// The sibling GPS slip report stand-in: made under its three names, printing
// the rows of a GPS origin found by reference, with copies and the total.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ModelosGuia.h"
#include "ReportProbe.h"
#include "data/ClientDataSet.h"
#include "engine/BaseDll.h"
#include "engine/Modules.h"
#include "engine/Report.h"
#include "providers/TnCadRRGPS.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "rtl/Reference.h"
#include "rtl/SysUtils.h"
#include "suite/OrigemGPS.h"

using namespace nrw;
using nrw::test::ConfirmarModelos;
using nrw::test::ConfirmarRegistrar;
using nrw::test::ModeloEsperado;
using nrw::test::Probe;

namespace {

class GPSIrmao : public ::testing::Test {
protected:
  void SetUp() override {
    report.SetPrintDate(EncodeDate(2026, 2, 10));
    for (int nota : {501, 502}) {
      origem.Nome = "Escritório Centro";
      origem.NomeCliente = "Cliente " + std::to_string(nota);
      origem.NumeroNota = nota;
      origem.CodigoPagamento = "2631";
      origem.DataVencimento = EncodeDate(2025, 4, 18);
      origem.ValorINSS = nota == 501 ? 1234567.891 : 0.5;
      origem.SetCompet("03/2025");
      origem.Adicionar();
    }
  }

  // Prints the sibling `nome` into `report` with the parameters given.
  TnrwRunRecord &imprimir(const std::string &copias, const std::string &total,
                          const std::string &nome = "nCadRRGPSGrafico", std::string ref = "-") {
    report.Record().Clear();
    auto modulo = CriarDMNovoAs<TnDMReport>(nome);
    TnpqPowerParam &p = *modulo->Report()->GetParams();
    p.SetValues("pQtdPagina", copias);
    p.SetValues("pImpValorTotal", total);
    p.SetValues("pReferClientDataSet", ref == "-" ? std::to_string(origem.ReferClientDataSet()) : ref);
    p.SetValues("pDataInicial", "15/03/2025");
    p.SetValues("pDataFinal", "15/03/2025");
    dono.RepInterno(modulo.get());
    return report.Record();
  }

  std::vector<std::string> guias(const char *variavel) {
    std::vector<std::string> out;
    for (const TnrwRunEvent *e : report.Record().Sections())
      if (e->section == 8)
        out.push_back(TnrwRunRecord::ValueOf(*e, variavel));
    return out;
  }

  TnrwReport report;
  Probe dono{&report};
  TnOrigemGPS origem;
};

TEST_F(GPSIrmao, OneModuleUnderThreeNames) {
  const ModeloEsperado modelos[] = {{"nCadRRGPSGrafico", "GPS - Gráfico", "A4"},
                                    {"nCadRRGPSPreImpresso", "GPS - Formulário pré-impresso", "GPS pré-impresso"},
                                    {"nCadRRGPSContinuo", "GPS - Formulário contínuo", "Contínuo 80 colunas"}};
  ConfirmarModelos(modelos, [this](const std::string &nome) -> TnrwRunRecord & { return imprimir("", "", nome); });
}

TEST_F(GPSIrmao, EachRowPrintsItsCopiesWithItsVariables) {
  imprimir("", "1");
  EXPECT_EQ(guias("pNumeroNota"), (std::vector<std::string>{"501", "502"})) << "blank: one copy";
  EXPECT_EQ(guias("pValorINSS"), (std::vector<std::string>{"1.234.567,89", "0,50"}));
  EXPECT_EQ(guias("pValorTotal"), (std::vector<std::string>{"1.234.567,89", "0,50"}));
  EXPECT_EQ(guias("pDataVencimento"), (std::vector<std::string>{"18/04/2025", "18/04/2025"}));
  EXPECT_EQ(guias("pCompetencia"), (std::vector<std::string>{"03/2025", "03/2025"}));
  EXPECT_EQ(guias("pNomeCliente"), (std::vector<std::string>{"Cliente 501", "Cliente 502"}));
  EXPECT_EQ(guias("pCodigoPagamento"), (std::vector<std::string>{"2631", "2631"}));
  const TnrwRunEvent &cabecalho = *report.Record().Sections()[0];
  EXPECT_EQ(cabecalho.section, 1);
  EXPECT_NE(cabecalho.lines[0].find("Impresso em 10/02/2026"), std::string::npos)
      << "the caller's print date: " << cabecalho.lines[0];

  struct Caso {
    const char *copias, *total;
    std::vector<std::string> notas, totais;
  } casos[] = {
      {"2", "0", {"501", "501", "502", "502"}, {"", "", "", ""}},
      {"1", "", {"501", "502"}, {"", ""}},
      {"1", "2", {"501", "502"}, {"", ""}},
      {"0", "0", {"501", "502"}, {"", ""}}, // none asked for: one printed
      {"-1", "0", {"501", "502"}, {"", ""}},
  };
  for (const auto &c : casos) {
    imprimir(c.copias, c.total);
    EXPECT_EQ(guias("pNumeroNota"), c.notas) << c.copias;
    EXPECT_EQ(guias("pValorTotal"), c.totais) << c.total;
    EXPECT_EQ(report.Record().Count(TnrwRunEvent::Kind::Progress), 2u);
  }
  EXPECT_THROW(imprimir("x", "1"), EConvertError);
}

TEST_F(GPSIrmao, TheRowsAreThoseOfALiveDataSet) {
  EXPECT_TRUE(imprimir("1", "1", "nCadRRGPSGrafico", "0").Sections().empty());
  EXPECT_THROW(imprimir("1", "1", "nCadRRGPSGrafico", ""), EConvertError);
  EXPECT_THROW(imprimir("1", "1", "nCadRRGPSGrafico", ReferenceText(&report)), Exception);
  // rows without the columns of a GPS origin
  TnClientDataSet outro;
  outro.FieldDefs().Add("Nome", ftString);
  outro.CreateDataSet();
  outro.Append();
  outro.Post();
  EXPECT_THROW(imprimir("1", "1", "nCadRRGPSGrafico", ReferenceText(&outro)), EDatabaseError);
  EXPECT_TRUE(report.Record().Sections().empty());
}

TEST_F(GPSIrmao, AStopEndsThePrinting) {
  report.SetProgressHandler([](int posicao, int) { return posicao == 1; });
  imprimir("1", "1");
  EXPECT_EQ(guias("pNumeroNota"), (std::vector<std::string>{"501"}));
}

TEST_F(GPSIrmao, RegistrarPutsTheStandInBack) { ConfirmarRegistrar<TnCadRRGPS>("nCadRRGPSContinuo"); }

} // namespace
