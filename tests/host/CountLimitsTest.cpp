// Counts a person types (copies, pages, lines of a form) have a maximum in
// the report's definition: report-host refuses more before anything runs,
// instead of printing until memory runs out.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "HostRun.h"
#include "engine/Definition.h"

using namespace nrw::test;

namespace {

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
    HostResult r =
        RunHost("run " + c.report + RealPlugins() + " --db /nao/existe.fdb --param '" + c.param + "=" + c.value + "'");
    EXPECT_EQ(r.status, 2) << c.report << " " << c.param << "\n" << r.err;
    EXPECT_EQ(r.err.rfind("report-host: --param " + c.param + ": ", 0), 0u) << c.report << "\n" << r.err;
    EXPECT_NE(r.err.find(c.error), std::string::npos) << c.report << "\n" << r.err;
    EXPECT_EQ(r.out, "");
  }
  HostResult d = RunHost("describe nTesORImpressaoNotaFiscal" + RealPlugins());
  EXPECT_NE(d.out.find("  pQuantCopias  integer  \"Vias de cada nota\"  default 1  at most 99\n"), std::string::npos)
      << d.out;
}

// Every count parameter of every report definition has its maximum.
TEST(CountLimits, EveryCountOfEveryDefinitionHasAMaximum) {
  const std::regex count("p(Quant|Qtd|Linhas|Max|Min).*");
  int counts = 0;
  for (const auto &entry : std::filesystem::recursive_directory_iterator(std::string(NRW_SOURCE_DIR) + "/reports")) {
    if (entry.path().extension() != ".json")
      continue;
    for (const nrw::TnrwParamDef &p : nrw::LoadDefinition(entry.path().string()).parameters)
      if (std::regex_match(p.name, count)) {
        ++counts;
        EXPECT_GT(p.maximum, 0) << entry.path().filename().string() << " " << p.name;
        EXPECT_LE(p.maximum, 999) << entry.path().filename().string() << " " << p.name;
      }
  }
  EXPECT_EQ(counts, 18);
}

// A run that runs out of memory says so in one line.
TEST(CountLimits, OutOfMemoryIsOneLine) {
  HostResult r = RunHost("run nrwTestReport" + TestPlugins() + " --param pModo=memoria");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "report-host: out of memory: the run needs more memory than there is; nothing written\n");
  EXPECT_EQ(r.out, "");
}

} // namespace
