// A value of a row that a statement or a report cannot read as it reads it
// is named by its column and the row's key, not by the statement's text.
#include <gtest/gtest.h>

#include <string>

#include "ErroDe.h"
#include "TestDatabase.h"
#include "app/Conexao.h"
#include "app/Queries.h"
#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "rtl/Exceptions.h"

using namespace nrw;
using nrw::test::ErroDe;

namespace {

class RowFault : public ::testing::Test {
protected:
  void SetUp() override {
    // Invoice 181 holds what no number is; -2147483648 is longer than ten characters.
    db.insert("SERVICONOTA", "CODIGOESCRIT, SERIENS, NUMERONS, CANCELADANS",
              {{1, "A", 7, "0"}, {1, "A", 181, "S"}, {2, "B", 5, ""}, {3, "NFE", -2147483648LL, "0"}});
    // A table without a key: its row is told by its first columns.
    db.insert("SERVICOVARIAVEL", "CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, SERIENS",
              {{1, 10, 5, "1"}, {1, 20, 6, "X"}});
    db.close();
    nDMConexao()->Open(db.path());
  }
  void TearDown() override { nDMConexao()->Close(); }
  test::TestDatabase db;
};

} // namespace

TEST_F(RowFault, AStatementsFaultNamesTheColumnAndTheRow) {
  const std::string invoice181 = "the row CODIGOESCRIT 1, SERIENS 'A', NUMERONS 181 holds 'S' there";
  struct Case {
    std::string sql, fault;
  } cases[] = {
      {"select NUMERONS from SERVICONOTA where CANCELADANS = 0",
       "the report reads SERVICONOTA.CANCELADANS as a number, and " + invoice181},
      {"select sn.NUMERONS from SERVICONOTA sn where sn.VALORINSS > 0 or 0 = sn.CANCELADANS",
       "the report reads SERVICONOTA.CANCELADANS as a number, and " + invoice181},
      {"select cast(x.CANCELADANS as integer) from SERVICONOTA as x where x.SERIENS = 'A'",
       "the report reads SERVICONOTA.CANCELADANS as a number, and " + invoice181},
      {"select NUMERONS from SERVICONOTA where SERIENS = 'B' and CANCELADANS in (0, 1)",
       "the report reads SERVICONOTA.CANCELADANS as a number, and the row CODIGOESCRIT 2, SERIENS 'B', NUMERONS 5 "
       "holds '' there"},
      {"select sn.SERIENS || cast(sn.NUMERONS as varchar(10)) from SERVICONOTA sn",
       "the report reads SERVICONOTA.NUMERONS in at most 10 characters, and the row CODIGOESCRIT 3, SERIENS 'NFE', "
       "NUMERONS -2147483648 holds -2147483648 there"},
      {"select CODIGOCLIENTE from SERVICOVARIAVEL where SERIENS = 1",
       "the report reads SERVICOVARIAVEL.SERIENS as a number, and the row CODIGOESCRIT 1, CODIGOCLIENTE 20, "
       "CODIGOSERVICOESCRIT 6 holds 'X' there"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(ErroDe([&] { ExecutarSQL(c.sql, Variant()); }), "erro: " + c.fault) << c.sql;
  // A command's fault alike.
  EXPECT_EQ(ErroDe([] { nDMConexao()->ExecuteCommand("update SERVICONOTA set IMPRESSANS = 1 where CANCELADANS = 0"); }),
            "erro: " + cases[0].fault);
  // A value that no row holds (a literal's) keeps the engine's text and the statement.
  const std::string literal = ErroDe([] { ExecutarSQL("select cast('x' as integer) from RDB$DATABASE", Variant()); });
  EXPECT_NE(literal.find("conversion error from string \"x\""), std::string::npos) << literal;
  EXPECT_NE(literal.find("SQL: select cast('x'"), std::string::npos) << literal;
}

TEST_F(RowFault, AFieldReadAsANumberNamesTheColumnAndTheRow) {
  auto ds = ExecutarSQL("select n.CODIGOESCRIT, n.SERIENS Serie, n.NUMERONS, n.CanceladaNS from SERVICONOTA n "
                        "order by 1, 2, 3",
                        Variant());
  ds->First();
  EXPECT_EQ(ds->FieldByName("CANCELADANS")->AsInteger(), 0);
  ds->Next();
  EXPECT_EQ(ErroDe([&] { ds->FieldByName("CANCELADANS")->AsInteger(); }),
            "conversão: the report reads SERVICONOTA.CANCELADANS as a whole number, and the row CODIGOESCRIT 1, "
            "SERIENS 'A', NUMERONS 181 holds 'S' there");
  EXPECT_EQ(ErroDe([&] { ds->FieldByName("SERIE")->AsFloat(); }),
            "conversão: the report reads SERVICONOTA.SERIENS as a number, and the row CODIGOESCRIT 1, SERIENS 'A', "
            "NUMERONS 181 holds 'A' there");
  // A table it cannot tell (an expression's value) keeps the library's text.
  auto expr = ExecutarSQL("select 'x' || CANCELADANS Marca from SERVICONOTA where NUMERONS = 181", Variant());
  EXPECT_EQ(ErroDe([&] { expr->FieldByName("MARCA")->AsInteger(); }), "conversão: 'xS' is not a valid integer value");
}
