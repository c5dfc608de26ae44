// What report-host describe tells a newcomer, and the values as a run shows
// them: the slip's back side as a report of its own, option parameters and
// the kinds, dates as the dialog writes them.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "HostRun.h"
#include "TestDatabase.h"

using namespace nrw::test;

namespace {

TEST(Describe, TheBackSideListsWhatItPrints) {
  HostResult r = RunHost("describe nTesRRBoletoGraficoBANCOOBVerso" + RealPlugins());
  EXPECT_EQ(r.status, 0) << r.err;
  for (const char *part : {"  R1  text  \"Beneficiário: nome\"  at most 70 characters\n",
                           "  R5  text  \"Beneficiário: CEP\"  at most 9 characters\n",
                           "  R8  text  \"Pagador: CNPJ ou CPF\"  at most 28 characters\n",
                           "  R12  text  \"Pagador: município - UF\"  at most 100 characters\n"})
    EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n" << r.out;

  const std::string run = "run nTesRRBoletoGraficoBANCOOBVerso" + RealPlugins();
  HostResult ok = RunHost(run + " --param R1=Escritório --param R11=01310-100");
  EXPECT_EQ(ok.status, 0) << ok.err;
  EXPECT_NE(ok.out.find("Escritório"), std::string::npos) << ok.out;
  struct Case {
    std::string params, error;
  } cases[] = {
      {"--param R13=x", "--param: the report has no parameter 'R13' (known: R1, R2,"},
      {"--param R5=01310-1000", "--param R5: the text has 10 characters; the field takes at most 9"},
      {"--param R1=" + std::string(71, 'x'), "--param R1: the text has 71 characters; the field takes at most 70"},
  };
  for (const auto &c : cases) {
    HostResult r = RunHost(run + " " + c.params);
    EXPECT_EQ(r.status, 2) << c.params << "\n" << r.err;
    EXPECT_NE(r.err.find(c.error), std::string::npos) << c.params << "\n" << r.err;
  }
}

TEST(Describe, AnOptionParameterIsShownAsOptions) {
  HostResult r = RunHost("describe nTesORExtratoMovimento" + RealPlugins());
  EXPECT_EQ(r.status, 0) << r.err;
  for (const char *part : {"  pModelo  options  \"Modelo\"  default 1\n      1 = Um lançamento por item da nota\n"
                           "      2 = Um lançamento por nota\n      3 = Saldo final por cliente\n",
                           "  pOrdenar  options  \"Ordenar por\"  default 1\n",
                           "\nkinds:\n  date  a date, dd/mm/yyyy\n  list  codes and ranges, such as 1;3;10-20\n"
                           "  options  one of the values listed under it\n"})
    EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n" << r.out;
}

// Options the report's own rules give an editor are listed as it offers them.
TEST(Describe, TheOptionsTheReportsRulesOffer) {
  TestDatabase db;
  db.close();
  HostResult r = RunHost("describe nTesORRemessa" + RealPlugins() + " --db " + db.path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("  pMulta  options  \"Multa\"  default 1\n      0 = Sem Multa\n      1 = Valor Fixo\n"
                       "      2 = Percentual\n"),
            std::string::npos)
      << r.out;
}

// describe says what "(off)" is; a value given to a parameter the dialog
// leaves off gets a note saying what the run holds for it (its starting
// value given again, none), wherever on the command line the parameter that
// turns it on stands. The run goes on.
TEST(Describe, AnOffParameterGivenAValueIsNoted) {
  TestDatabase db;
  db.close();
  HostResult d = RunHost("describe nTesORContaReceber" + RealPlugins());
  EXPECT_EQ(d.status, 0) << d.err;
  for (const char *part : {"  pDataBase  date  \"Data base\"  (off)\n",
                           "\n(off): the dialog opens with it off; it takes a value only once another parameter's "
                           "value\n       turns it on\n"})
    EXPECT_NE(d.out.find(part), std::string::npos) << part << "\n" << d.out;

  const std::string run =
      "run nTesORContaReceber" + RealPlugins() + " --db " + db.path() + " --format none --param pDataFinal=31/12/2025 ";
  const std::string off = "report-host: --param pDataBase (Data base) is (off) with these parameters, where the "
                          "report's dialog takes no value; the run holds ";
  struct Case {
    std::string params, note;
  } cases[] = {
      {"--param pDataBase=31/01/2026", off + "'31/01/2026' for it\n"},
      {"--param pDataBase=31/01/2026 --param pDataBase=01/01/2026", off + "'01/01/2026' for it\n"},
      {"--param pCalcularJuros=1 --param pDataBase=31/01/2026 --param pCalcularJuros=0", off + "none for it\n"},
      {"--param pCalcularJuros=1 --param pDataBase=31/01/2026", ""},
      {"--param pDataBase=31/01/2026 --param pCalcularJuros=1", ""},
      {"--param pTipo=1", ""},
  };
  for (const Case &c : cases) {
    HostResult r = RunHost(run + c.params);
    EXPECT_EQ(r.status, 0) << c.params << "\n" << r.err;
    // The empty office prints nothing, and says so after any note.
    EXPECT_EQ(r.err, c.note + "report-host: nothing to print for these parameters\n") << c.params;
  }
}

// A date prints as dd/mm/yyyy whatever way it was typed.
TEST(Describe, DatesShowAsTheDialogWritesThem) {
  const std::string def = std::string(NRW_BINARY_DIR) + "/host_test_periodo.json";
  std::ofstream(def) << R"({"name": "periodo", "title": "Período", "page": {"lines": 10, "columns": 40},
    "sections": [{"number": 1, "height": 1, "lines": ["Período {pDataInicial} a {pDataFinal}"]},
                 {"number": 8, "height": 1, "lines": ["Linha {pLinha}"]}],
    "parameters": [{"name": "pModo"}, {"name": "pLinhas", "kind": "integer"},
                   {"name": "pDataInicial", "kind": "date"}, {"name": "pDataFinal", "kind": "date"},
                   {"name": "pA"}, {"name": "pB"}, {"name": "pData"}, {"name": "pMarca"}, {"name": "pCodigos"},
                   {"name": "pSim"}, {"name": "pDados"}]})";
  struct Case {
    const char *typed, *shown;
  } cases[] = {{"1/1/25", "01/01/2025"}, {" 5/3/2025 ", "05/03/2025"}, {"31/12/99", "31/12/1999"}};
  for (const auto &c : cases) {
    HostResult r = RunHost("run nrwTestReport" + TestPlugins() + " --definition " + def +
                           " --param pModo=paginas --param pLinhas=1 --param 'pDataInicial=" + c.typed +
                           "' --param pDataFinal=31/03/2025");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(std::string("Período ") + c.shown + " a 31/03/2025\n"), std::string::npos) << c.typed << "\n"
                                                                                                    << r.out;
  }
  std::remove(def.c_str());
}

} // namespace
