// Lookup records read from the database: the first row of the lookup's
// query with the value bound, as a definition's lookup parameter reads it.
#include <gtest/gtest.h>

#include <string>

#include "TestDatabase.h"
#include "app/Conexao.h"
#include "app/LookupRecords.h"
#include "engine/Modules.h"
#include "engine/Report.h"
#include "rtl/Exceptions.h"

using namespace nrw;

namespace {

class LookupRecords : public ::testing::Test {
protected:
  void SetUp() override {
    db.insert("MUNICIPIO", "CODIGOMUNIC, SIGLAESTADO, CODIGOMUNICIPIO, NOMEMUNIC",
              {{1, "SP", 3550308, "São Paulo"}, {5, "RJ", 3304557, "Rio de Janeiro"}});
    db.close();
    nDMConexao()->Open(db.path());
  }
  void TearDown() override { nDMConexao()->Close(); }
  test::TestDatabase db;
};

const char *const kSql = "select NOMEMUNIC, SIGLAESTADO from MUNICIPIO where CODIGOMUNICIPIO = :pCidade";

} // namespace

TEST_F(LookupRecords, TheFirstRowOfTheQueryWithTheValue) {
  auto registro = LerRegistroLookup(kSql, "3304557");
  ASSERT_EQ(registro.size(), 2u);
  EXPECT_EQ(VarToStr(registro["NOMEMUNIC"]), "Rio de Janeiro");
  EXPECT_EQ(VarToStr(registro["SIGLAESTADO"]), "RJ");
  EXPECT_TRUE(LerRegistroLookup(kSql, "1").empty()) << "no row";
  EXPECT_THROW(LerRegistroLookup(kSql, "abc"), EBindError) << "no number for a numeric column";
}

// Installed when the runtime loads: a definition's lookup reads the database.
TEST_F(LookupRecords, ADefinitionsLookupReadsTheDatabase) {
  TnrwReport report(ParseDefinition(std::string(R"({"name": "r", "parameters": [
      {"name": "pCidade", "kind": "lookup", "lookup": ")") +
                                    kSql + R"("}]})"));
  report.GetParams()->SetValues("pCidade", "3550308");
  EXPECT_EQ(VarToStr(report.GetParams()->PegarValorLookup("pCidade", "NomeMunic")), "São Paulo");
  // A code that is no number is the user's to mend: the parameter's fault, without the statement.
  report.GetParams()->SetValues("pCidade", "1 or 1=1");
  try {
    report.GetParams()->PegarValorLookup("pCidade", "NomeMunic");
    ADD_FAILURE() << "a text that is no code was looked up";
  } catch (const EnParam &e) {
    EXPECT_EQ(e.ParamName(), "pCidade");
    EXPECT_STREQ(e.what(), "o código '1 or 1=1' não é um número");
  }
}
