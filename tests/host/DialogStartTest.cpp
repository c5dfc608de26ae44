// The host starts a run as the report's dialog opens: every parameter's
// starting value goes through the report's rules before the command line's
// values, and what they make required is checked.
#include <gtest/gtest.h>

#include "HostRun.h"
#include "TestDatabase.h"

using namespace nrw::test;

namespace {

// Two offices' invoices, one printed and three not.
class DialogStart : public ::testing::Test {
protected:
  void SetUp() override {
    db.insert("PESSOAFINANCEIRO", "CODIGOPESSOAFIN, NOME", {{1, "Escritório Centro"}, {10, "Alfa Ltda"}});
    db.insert("ESCRITORIO", "CODIGOESCRIT, CODIGOEMPRESA, CODIGOESTAB", {{1, 1, 1}});
    db.insert("SERVICONOTA", "CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, IMPRESSANS, CANCELADANS",
              {{1, "A", 1, 10, "2025-03-03", 1, "0"},
               {1, "A", 2, 10, "2025-03-03", 0, "0"},
               {1, "A", 3, 10, "2025-04-01", 0, "0"},
               {1, "A", 4, 10, "2025-05-02", 0, "0"}});
    db.close();
  }
  std::string Printer(const std::string &params) const {
    return "run nTesORImpressaoNotaFiscal" + RealPlugins() + " --db " + db.path() + " " + params;
  }
  // "number=mark" of every invoice; the fixture's session closed again for the host.
  std::string Marks() {
    const std::string marks = db.scalarText("select cast(list(NUMERONS || '=' || IMPRESSANS, ' ') as varchar(200)) "
                                            "from (select * from SERVICONOTA order by NUMERONS)");
    db.close();
    return marks;
  }
  TestDatabase db;
};

// The issue date is required as the dialog opens on "by issue date": a run
// without it selects nothing and marks nothing.
TEST_F(DialogStart, ThePrinterWithoutParametersIsRefused) {
  struct Case {
    std::string params, error;
  } cases[] = {
      {"", "--param pDataEmissao (Data de emissão) is required with these parameters"},
      {"--param pQuantCopias=2", "--param pDataEmissao (Data de emissão) is required"},
      {"--param pFiltro=2", "--param pSerieNota (Série) is required"},
      {"--param pFiltro=3 --param pSomenteNaoImpressas=1", "--param pDataIniImpressa (Emitidas de) is required"},
  };
  for (const auto &c : cases) {
    HostResult r = RunHost(Printer(c.params));
    EXPECT_EQ(r.status, 2) << c.params << "\n" << r.err;
    EXPECT_NE(r.err.find(c.error), std::string::npos) << c.params << "\n" << r.err;
    EXPECT_EQ(r.out, "") << c.params;
    EXPECT_EQ(Marks(), "1=1 2=0 3=0 4=0") << c.params;
  }
  HostResult ok = RunHost(Printer("--param pDataEmissao=03/03/2025 --format json"));
  EXPECT_EQ(ok.status, 0) << ok.err;
  EXPECT_EQ(Marks(), "1=1 2=1 3=0 4=0") << "only that day's invoices";
}

TEST_F(DialogStart, DescribeShowsWhatTheStartMakesRequired) {
  HostResult r = RunHost("describe nTesORImpressaoNotaFiscal" + RealPlugins());
  EXPECT_EQ(r.status, 0) << r.err;
  for (const char *part : {"  pDataEmissao  date  \"Data de emissão\"  required\n", "  pSerieNota  text  \"Série\"",
                           "  (off)\n", "      3 = Todas as notas, ou as não impressas de um período\n"})
    EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n" << r.out;
}

// Option 3 selects every invoice, printed or not, unless only the unprinted
// ones of a period are asked for; the page header says which.
TEST_F(DialogStart, TheThirdWayOfChoosingSaysWhatItSelects) {
  struct Case {
    std::string params, header, marks;
  } cases[] = {
      {"--param pFiltro=3", "Todas as notas, impressas ou não", "1=1 2=1 3=1 4=1"},
      {"--param pFiltro=3 --param pSomenteNaoImpressas=1 --param pDataIniImpressa=01/04/2025 "
       "--param pDataFinImpressa=31/05/2025",
       "Emitidas de 01/04/2025 a 31/05/2025, ainda não impressas", "1=1 2=0 3=1 4=1"},
  };
  for (const auto &c : cases) {
    HostResult r = RunHost(Printer(c.params + " --param pNota=0"));
    EXPECT_EQ(r.status, 0) << c.params << "\n" << r.err;
    EXPECT_NE(r.out.find("\n" + c.header + "\n"), std::string::npos) << c.params << "\n" << r.out.substr(0, 600);
    EXPECT_EQ(Marks(), c.marks) << c.params;
    db.exec("update SERVICONOTA set IMPRESSANS = 0 where NUMERONS > 1");
    db.close();
  }
}

} // namespace
