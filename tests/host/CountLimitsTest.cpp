// Counts a person types (copies, pages, lines of a form) have a maximum and a
// least in the report's definition: report-host refuses more before anything
// runs, instead of printing until memory runs out, and less (no copies, a
// negative count) instead of taking it for one.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "HostRun.h"
#include "engine/Definition.h"
#include "rtl/StrUtils.h"

using namespace nrw::test;

namespace {

// Each case names a report, one of its count parameters and a value past that parameter's most.
// The error column is only a fragment looked for anywhere in stderr, so "at most 999" checks just
// the bound. Values of 2147483647 show that a value at the edge of int is refused by the bound
// rather than wrapping.
TEST(CountLimits, AboveTheMaximumIsRefusedNamingTheParameter) {
  struct Case {
    std::string report, param, value, error;
  } cases[] = {
      {"nTesORImpressaoNotaFiscal", "pQuantCopias", "2147483647",
       "2147483647 is more than the report takes; at most 99"},
      {"nTesORImpressaoNotaFiscal", "pQuantItensNota", "1000", "1000 is more than the report takes; at most 999"},
      {"nTesORImpressaoNotaFiscal", "pLinhasMeioRel", "2147483647", "at most 999"},
      {"nTesORImpressaoNotaFiscal", "pQtdItensSegundaColuna", "1000", "at most 999"},
      {"nTesORReciboImpostos", "pQuantItensNota", "1000", "at most 999"},
      {"nTesORReciboImpostos", "pQuantCopias", "100", "100 is more than the report takes; at most 99"},
      {"nTesORReciboAvulso", "pQuantidadeVia", "2147483647", "at most 99"},
      {"nTesORReciboDuplicata", "pQuantCopias", "100", "at most 99"},
      {"nTesORReciboTransacaoPagamento", "pQuantidadeCopia", "100", "at most 99"},
      {"nTesOREtiqueta", "pQuantCopia", "100", "at most 99"},
      {"nTesORGPSTes", "pQtdPagina", "100", "at most 99"},
      {"nTesORDarfPISCOFINSCSLL", "pQtdPaginasPISCOFINSCSLL", "100", "at most 99"},
      {"nTesORDarfIRRF", "pQtdPaginasIRRF", "100", "at most 99"},
      {"nTesORImpressaoDARF", "pQtdPaginas", "100", "at most 99"},
      {"nTesORGerarBoletoGrafico", "pMaxValorBrancoSemNF", " 2147483647 ", "2147483647 is more than the report takes"},
      {"nTesORGerarBoletoGrafico", "pMaxItensSemImp", "1000", "at most 999"},
  };
  for (const auto &c : cases) {
    // The database path does not exist, so a refusal proves the check runs before the database is
    // opened. The single quotes keep spaces in the value, as in " 2147483647 ", whose error still
    // reads "2147483647 is more", with no trailing blank echoed.
    HostResult r =
        RunHost("run " + c.report + RealPlugins() + " --db /nao/existe.fdb --param '" + c.param + "=" + c.value + "'");
    // Exit 2 is the status for a refused command line; a run that fails on its own gives 1.
    EXPECT_EQ(r.status, 2) << c.report << " " << c.param << "\n" << r.err;
    // rfind(prefix, 0) == 0 is a starts-with test, so the message must open by naming the
    // parameter.
    EXPECT_EQ(r.err.rfind("report-host: --param " + c.param + ": ", 0), 0u) << c.report << "\n" << r.err;
    EXPECT_NE(r.err.find(c.error), std::string::npos) << c.report << "\n" << r.err;
    EXPECT_EQ(r.out, "");
  }
  // describe prints each limit on the parameter's line, after its default.
  HostResult d = RunHost("describe nTesORImpressaoNotaFiscal" + RealPlugins());
  EXPECT_NE(d.out.find("  pQuantCopias  integer  \"Vias de cada nota\"  default 1  at least 1  at most 99\n"),
            std::string::npos)
      << d.out;
}

// A count below its least is refused as one above its most is: no copies, a
// negative number of lines. The least itself passes the check.
TEST(CountLimits, BelowTheLeastIsRefusedNamingTheParameter) {
  struct Case {
    std::string report, param, value;
    // The least that the error must quote exactly, and the value tried afterwards to see that it
    // passes.
    int least;
  } cases[] = {
      {"nTesORImpressaoNotaFiscal", "pQuantCopias", "-1", 1},
      {"nTesORImpressaoNotaFiscal", "pQuantCopias", "0", 1},
      {"nTesORImpressaoNotaFiscal", "pQuantCopias", "-100", 1},
      {"nTesORImpressaoNotaFiscal", "pQuantItensNota", "0", 1},
      {"nTesORImpressaoNotaFiscal", "pLinhasMeioRel", "-1", 0},
      {"nTesORImpressaoNotaFiscal", "pQtdItensSegundaColuna", "-2147483648", 0},
      {"nTesORReciboImpostos", "pQuantCopias", "-1", 0},
      {"nTesORReciboImpostos", "pQuantItensNota", "-5", 1},
      {"nTesORReciboAvulso", "pQuantidadeVia", "0", 1},
      {"nTesORReciboDuplicata", "pQuantCopias", "-3", 0},
      {"nTesORReciboTransacaoPagamento", "pQuantidadeCopia", "0", 1},
      {"nTesOREtiqueta", "pQuantCopia", "-1", 1},
      {"nTesORGPSTes", "pQtdPagina", "0", 1},
      {"nTesORDarfPISCOFINSCSLL", "pQtdPaginasPISCOFINSCSLL", "0", 1},
      {"nTesORDarfIRRF", "pQtdPaginasIRRF", "-1", 1},
      {"nTesORImpressaoDARF", "pQtdPaginas", "-1", 1},
      {"nTesORGerarBoletoGrafico", "pMaxValorBrancoSemNF", " -1 ", 0},
      {"nTesORGerarBoletoGrafico", "pMinIntervalo", "-7", 0},
  };
  for (const auto &c : cases) {
    // Left open after "=" so that the same command can be completed once with the bad value and
    // once with the least.
    const std::string run = "run " + c.report + RealPlugins() + " --db /nao/existe.fdb --param '" + c.param + "=";
    HostResult r = RunHost(run + c.value + "'");
    EXPECT_EQ(r.status, 2) << c.report << " " << c.param << "\n" << r.err;
    // Whole stderr compared, so the refusal is exactly one line; the value is echoed trimmed, so "
    // -1 " reads "-1 is less than".
    EXPECT_EQ(r.err, "report-host: --param " + c.param + ": " + nrw::Trim(c.value) +
                         " is less than the report takes; at least " + std::to_string(c.least) + "\n")
        << c.report;
    EXPECT_EQ(r.out, "");
    // Only the absence of "less than" is checked. Status is not compared, because the run may
    // still fail later on the missing database.
    HostResult least = RunHost(run + std::to_string(c.least) + "'");
    EXPECT_EQ(least.err.find("less than"), std::string::npos) << c.report << " " << c.param << "\n" << least.err;
  }
}

// Every count parameter of every report definition has its least and its most.
TEST(CountLimits, EveryCountOfEveryDefinitionHasItsLimits) {
  // regex_match needs the whole name to fit: "p", then one of the listed words, then anything.
  const std::regex count("p(Quant|Qtd|Linhas|Max|Min).*");
  int counts = 0;
  // Every .json under the source tree's reports directory, in any subfolder, counts as a
  // definition.
  for (const auto &entry : std::filesystem::recursive_directory_iterator(std::string(NRW_SOURCE_DIR) + "/reports")) {
    if (entry.path().extension() != ".json")
      continue;
    for (const nrw::TnrwParamDef &p : nrw::LoadDefinition(entry.path().string()).parameters)
      if (std::regex_match(p.name, count)) {
        ++counts;
        EXPECT_GT(p.maximum, 0) << entry.path().filename().string() << " " << p.name;
        EXPECT_LE(p.maximum, 999) << entry.path().filename().string() << " " << p.name;
        // ASSERT stops the test here, because the next line dereferences the optional.
        ASSERT_TRUE(p.minimum.has_value()) << entry.path().filename().string() << " " << p.name;
        EXPECT_GE(*p.minimum, 0) << entry.path().filename().string() << " " << p.name;
        // Strictly below, so every range admits at least two values.
        EXPECT_LT(*p.minimum, p.maximum) << entry.path().filename().string() << " " << p.name;
      }
  }
  // The total over all definitions: a count parameter added, dropped or renamed past the regex
  // changes it.
  EXPECT_EQ(counts, 18);
}

// A run that runs out of memory says so in one line.
TEST(CountLimits, OutOfMemoryIsOneLine) {
  // The test report's "memoria" mode is expected to exhaust memory during the run.
  HostResult r = RunHost("run nrwTestReport" + TestPlugins() + " --param pModo=memoria");
  // Status 1 is a failed run, unlike 2 for a refused command line.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "report-host: out of memory: the run needs more memory than there is; nothing written\n");
  EXPECT_EQ(r.out, "");
}

} // namespace
