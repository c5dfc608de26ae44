// Column types through ExecutarSQL, and parameter values through binding.
#include "QueryFixture.h"

#include <ctime>

#include "app/Queries.h"
#include "data/Inclusion.h"
#include "rtl/Rtl.h"

using namespace nrw;

namespace {

// The default empty Variant serves statements that have no parameters.
std::unique_ptr<TnClientDataSet> Query(const std::string &sql, const Variant &values = Variant()) {
  return ExecutarSQL(sql, values);
}

} // namespace

// 1.005 is expected to read back as 1.01. The text form uses a comma as decimal separator and
// drops trailing zeros (12345678.90 gives "12345678,9", 0.0 gives "0"). A NULL reads as 0.0 and as
// empty text.
TEST_F(QueryTest, MoneyValuesComeBackExact) {
  db.insert("CONTARECEBER", "CODIGOESCRIT, NUMERODCTOCR, VALORCR",
            {{1, "a", 0.0}, {1, "b", -0.01}, {1, "c", 1.005}, {1, "d", 12345678.90}, {1, "e", nullptr}});
  auto ds = Query("select NUMERODCTOCR, VALORCR from CONTARECEBER order by NUMERODCTOCR");
  struct Case {
    const char *doc;
    bool isNull;
    double value;
    const char *text;
  };
  const Case cases[] = {{"a", false, 0.0, "0"},
                        {"b", false, -0.01, "-0,01"},
                        {"c", false, 1.01, "1,01"},
                        {"d", false, 12345678.90, "12345678,9"},
                        {"e", true, 0.0, ""}};
  ASSERT_EQ(ds->RecordCount(), 5);
  EXPECT_EQ(ds->FieldByName("VALORCR")->DataType(), ftFloat);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.doc);
    ASSERT_FALSE(ds->Eof());
    EXPECT_EQ(ds->FieldByName("NumeroDctoCR")->AsString(), c.doc);
    EXPECT_EQ(ds->FieldByName("VALORCR")->IsNull(), c.isNull);
    EXPECT_EQ(ds->FieldByName("VALORCR")->AsFloat(), c.value);
    EXPECT_EQ(ds->FieldByName("VALORCR")->AsString(), c.text);
    ds->Next();
  }
  EXPECT_TRUE(ds->Eof());
}

// Fixed services in an index carry six decimals: as inserted, as read, as
// bound (a negated deduction included) and as an update writes them back.
TEST_F(QueryTest, FixedServiceValuesKeepSixDecimals) {
  db.insert("SERVICOFIXO",
            "CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, COMPETINICIALVALID, VALORSERVICOFIXO, "
            "VALORANTERIORSERVICO",
            {{1, 10, 1, "2025-01-01", 10.123456, 9.999999}, {1, 10, 2, "2025-01-01", 123456789012.345678, nullptr}});
  auto ds = Query("select VALORSERVICOFIXO, VALORANTERIORSERVICO, VALORSERVICOFIXO * -1 NEGADO from SERVICOFIXO "
                  "where CODIGOSERVICOESCRIT = :pServico",
                  VarArrayOf({1}));
  EXPECT_EQ(FormatFloat("0.000000", ds->FieldByName("VALORSERVICOFIXO")->AsFloat()), "10,123456");
  EXPECT_EQ(FormatFloat("0.000000", ds->FieldByName("VALORANTERIORSERVICO")->AsFloat()), "9,999999");
  EXPECT_EQ(FormatFloat("0.000000", ds->FieldByName("NEGADO")->AsFloat()), "-10,123456");
  // Binding 10.123456 must match exactly one stored value, so the parameter keeps all six
  // decimals.
  auto found = Query("select count(*) from SERVICOFIXO where VALORSERVICOFIXO = :pValor", VarArrayOf({10.123456}));
  EXPECT_EQ(found->Fields(0)->AsInteger(), 1);
  // Both assignments are in one statement. The test expects VALORANTERIORSERVICO to receive
  // 10.123456, the value from before VALORSERVICOFIXO is set to 10.512345.
  nDMConexao()->ExecuteCommand("update SERVICOFIXO set VALORANTERIORSERVICO = VALORSERVICOFIXO, "
                               "VALORSERVICOFIXO = :pValor where CODIGOSERVICOESCRIT = 1",
                               {Variant(10.512345)});
  auto after = Query("select VALORSERVICOFIXO, VALORANTERIORSERVICO from SERVICOFIXO where CODIGOSERVICOESCRIT = 1");
  EXPECT_EQ(FormatFloat("0.000000", after->Fields(0)->AsFloat()), "10,512345");
  EXPECT_EQ(FormatFloat("0.000000", after->Fields(1)->AsFloat()), "10,123456");
  auto big = Query("select VALORSERVICOFIXO from SERVICOFIXO where CODIGOSERVICOESCRIT = 2");
  EXPECT_EQ(FormatFloat("#,##0.00", big->Fields(0)->AsFloat()), "123.456.789.012,35");
}

TEST_F(QueryTest, EveryColumnTypeRoundTrips) {
  // 2147483647 is the largest 32-bit signed integer and 2024-02-29 is a leap day, whose text form
  // is expected as day/month/year. The second row leaves the four checked columns NULL.
  db.insert("SERVICONOTA", "CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, VISTAPRAZO, CANCELADANS",
            {{7, "Á1", 123, 2147483647, "2024-02-29", 2, "0"}, {7, "B", 124, nullptr, nullptr, nullptr, nullptr}});
  db.insert("EMPRESA", "CODIGOEMPRESA, NOMEEMPRESA", {{1, "Escritório Três"}});
  db.exec("update EMPRESA set LOGOTIPOEMPRESA = x'00FF10' where CODIGOEMPRESA = 1");

  // count(*) over () gives each row the total row count, 2 here, read as a large integer.
  auto ds = Query("select SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, VISTAPRAZO, CANCELADANS, "
                  "count(*) over () as TOTAL from SERVICONOTA order by NUMERONS");
  EXPECT_EQ(ds->FieldByName("SERIENS")->AsString(), "Á1");
  EXPECT_EQ(ds->FieldByName("NUMERONS")->AsInteger(), 123);
  EXPECT_EQ(ds->FieldByName("CODIGOCLIENTE")->AsInteger(), 2147483647);
  EXPECT_EQ(ds->FieldByName("DATAEMISSAONS")->AsDateTime(), EncodeDate(2024, 2, 29));
  EXPECT_EQ(ds->FieldByName("DATAEMISSAONS")->AsString(), "29/02/2024");
  EXPECT_EQ(ds->FieldByName("VISTAPRAZO")->AsInteger(), 2);
  EXPECT_EQ(ds->FieldByName("CANCELADANS")->AsInteger(), 0); // text digits read as a number
  EXPECT_EQ(ds->FieldByName("TOTAL")->AsLargeInt(), 2);
  ds->Next();
  // A NULL of each checked type reads as 0, as empty text and as a null Variant.
  for (const char *name : {"CODIGOCLIENTE", "DATAEMISSAONS", "VISTAPRAZO", "CANCELADANS"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(ds->FieldByName(name)->IsNull());
    EXPECT_EQ(ds->FieldByName(name)->AsInteger(), 0);
    EXPECT_EQ(ds->FieldByName(name)->AsString(), "");
    EXPECT_TRUE(ds->FieldByName(name)->Value().isNull());
  }

  auto logo = Query("select NOMEEMPRESA, LOGOTIPOEMPRESA from EMPRESA");
  EXPECT_EQ(logo->FieldByName("NOMEEMPRESA")->AsString(), "Escritório Três");
  // The three-byte blob holds a zero byte, so the expected string is built with an explicit
  // length, and the field's text must keep every byte.
  EXPECT_EQ(logo->FieldByName("LOGOTIPOEMPRESA")->AsString(), std::string("\x00\xFF\x10", 3));
}

// With no rows the data set still has both columns. The alias NOME replaces the column name, so
// "Nome" is found in another case while RAZAOSOCIALCLIENTE throws EDatabaseError.
TEST_F(QueryTest, EmptyResultStillHasItsColumns) {
  auto ds = Query("select CODIGOCLIENTE, RAZAOSOCIALCLIENTE as NOME from CLIENTE");
  EXPECT_TRUE(ds->IsEmpty());
  EXPECT_TRUE(ds->Eof());
  EXPECT_EQ(ds->FieldCount(), 2);
  EXPECT_EQ(ds->FieldByName("Nome")->AsString(), "");
  EXPECT_THROW(ds->FieldByName("RAZAOSOCIALCLIENTE"), EDatabaseError);
}

// 10.0 + 2.5 gives 12.5, twice that gives 25.0, and the count is 2. The expressions have no alias,
// yet the two sums must not share a field name.
TEST_F(QueryTest, UnnamedExpressionsAreReadByPosition) {
  db.insert("CONTARECEBER", "CODIGOESCRIT, NUMERODCTOCR, VALORCR", {{1, "a", 10.0}, {1, "b", 2.5}});
  auto ds = Query("select sum(VALORCR), sum(VALORCR * 2), count(*) from CONTARECEBER");
  ASSERT_EQ(ds->FieldCount(), 3);
  EXPECT_EQ(ds->Fields(0)->AsFloat(), 12.5);
  EXPECT_EQ(ds->Fields(1)->AsFloat(), 25.0);
  EXPECT_EQ(ds->Fields(2)->AsInteger(), 2);
  EXPECT_NE(ds->Fields(0)->FieldName(), ds->Fields(1)->FieldName());
}

// Row x'y has client 5, 10.25, due 2024-03-05 and status 1; row 2 has client 6, 99.0, due
// 2024-04-05 and status 2. EndOfTheMonth of 2024-03-01 is 2024-03-31, which only the first date
// precedes, and 98.999999 lies below only 99.0. Every case must find exactly one row.
TEST_F(QueryTest, ParameterValuesOfEachType) {
  db.insert("CONTARECEBER", "CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, VALORCR, DATAVCTOCR, STATUSCR",
            {{1, "x'y", 5, 10.25, "2024-03-05", 1}, {1, "2", 6, 99.0, "2024-04-05", 2}});
  struct Case {
    const char *where;
    Variant value;
    const char *doc;
  };
  const Case cases[] = {
      {"CODIGOCLIENTE = :p", Variant(5), "x'y"},
      {"NUMERODCTOCR = :p", Variant("x'y"), "x'y"},
      {"VALORCR = :p", Variant(10.25), "x'y"},
      {"DATAVCTOCR = :p", Variant::FromDate(EncodeDate(2024, 4, 5)), "2"},
      {"DATAVCTOCR <= :p", Variant::FromDate(EndOfTheMonth(EncodeDate(2024, 3, 1))), "x'y"},
      {"STATUSCR = :p", Variant(2), "2"},
      {"CODIGOCLIENTE = :p", Variant("6"), "2"},
      {"NUMERODCTOCR = :p", Variant(2), "2"},           // a number against a text column
      {"VALORCR = :p", Variant(0.1 * 3 + 9.95), "x'y"}, // binary noise does not reach the money
      {"VALORCR > :p", Variant(98.999999), "2"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.where);
    auto ds = Query(std::string("select NUMERODCTOCR from CONTARECEBER where ") + c.where, VarArrayOf({c.value}));
    ASSERT_EQ(ds->RecordCount(), 1);
    EXPECT_EQ(ds->Fields(0)->AsString(), c.doc);
  }
}

// The rows are a (escrit 1, client 5), b (1, 6) and c (2, 5). With :pCli = 1, the repeated name
// matches a and b by escrit, giving 2. With :b missing, its cast is NULL, so all 3 rows pass.
TEST_F(QueryTest, ParameterBindingRules) {
  db.insert("CONTARECEBER", "CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, VALORCR",
            {{1, "a", 5, 1.0}, {1, "b", 6, 2.0}, {2, "c", 5, 3.0}});
  struct Case {
    const char *name;
    const char *sql;
    Variant values;
    int rows;
  };
  const Case cases[] = {
      {"values by first appearance", "select * from CONTARECEBER where CODIGOCLIENTE = :pCli and CODIGOESCRIT = :pEsc",
       VarArrayOf({5, 2}), 1},
      {"repeated name takes one value",
       "select * from CONTARECEBER where (CODIGOCLIENTE = :pCli or CODIGOESCRIT = :pCli) and cast(:pCli as integer) > "
       "0",
       VarArrayOf({1}), 2},
      {"name in another case is the same",
       "select * from CONTARECEBER where CODIGOCLIENTE = :PCLI or CODIGOESCRIT = :pcli", VarArrayOf({2}), 1},
      {"extra values ignored", "select * from CONTARECEBER where CODIGOCLIENTE = :p", VarArrayOf({6, 1, 2, 3, 4}), 1},
      {"missing value is NULL", "select * from CONTARECEBER where CODIGOCLIENTE = :a or cast(:b as integer) is null",
       VarArrayOf({99}), 3},
      {"one value without an array", "select * from CONTARECEBER where CODIGOESCRIT = :p", Variant(2), 1},
      {"no parameters, no values", "select * from CONTARECEBER", Variant(), 3},
      {"colon inside quotes is text", "select * from CONTARECEBER where NUMERODCTOCR <> ':x' and CODIGOESCRIT = :p",
       VarArrayOf({1}), 2},
      {"colon inside a comment", "select * from CONTARECEBER /* :x */ where CODIGOESCRIT = :p -- :y\n", VarArrayOf({2}),
       1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Query(c.sql, c.values)->RecordCount(), c.rows);
  }
}

// The last row's code 2 becomes 0 before the index is set, so First lands on the edited row, ahead
// of code 1.
TEST_F(QueryTest, AResultIsEditableAndIndexable) {
  db.insert("CLIENTE", "CODIGOCLIENTE", {{1}, {2}});
  auto ds = ExecutarSQL("select CODIGOCLIENTE from CLIENTE order by 1", Variant());
  ASSERT_EQ(ds->RecordCount(), 2);
  ds->Last();
  ds->Edit();
  ds->Fields(0)->SetAsInteger(0);
  ds->Post();
  ds->SetIndexFieldNames("CODIGOCLIENTE");
  ds->First();
  EXPECT_EQ(ds->Fields(0)->AsInteger(), 0);
}

// Brace escapes, nested ones included, must run. NUMERONS 15 joins the text as "15", giving
// "A-15".
TEST_F(QueryTest, BraceEscapesRunOnFirebird) {
  db.insert("CONTARECEBER", "CODIGOESCRIT, NUMERODCTOCR, SERIENS, NUMERONS, DATAVCTOCR",
            {{1, "a", "A", 15, "2024-03-05"}});
  auto ds = Query("select {EXTRACT(year, DATAVCTOCR)} as ANO, {EXTRACT(month, DATAVCTOCR)} as MES, "
                  "{concat(SERIENS, {concat('-', NUMERONS)})} as NOTA from CONTARECEBER where NUMERODCTOCR = :p",
                  VarArrayOf({"a"}));
  EXPECT_EQ(ds->FieldByName("ANO")->AsInteger(), 2024);
  EXPECT_EQ(ds->FieldByName("MES")->AsInteger(), 3);
  EXPECT_EQ(ds->FieldByName("NOTA")->AsString(), "A-15");
}

// A table or column the database lacks (one made for another version of
// the suite) is named on the first line, the column with the table the
// statement looked for it in.
TEST_F(QueryTest, ABadStatementIsADatabaseErrorNamingIt) {
  // The first line names the table and column. A qualified reference is repeated in upper case in
  // parentheses, an unqualified one over two tables names both, and a derived table's alias gives
  // a message with no table. Each message must also carry a line starting with "SQL: ".
  const struct {
    const char *sql, *first;
  } cases[] = {
      {"select NOSUCHCOLUMN from CLIENTE", "the database's table CLIENTE has no column NOSUCHCOLUMN"},
      {"select c.CODIGOCLIENTE, C.NOSUCH from CLIENTE c where c.CODIGOCLIENTE > 0",
       "the database's table CLIENTE has no column NOSUCH (C.NOSUCH)"},
      {"select CLIENTE.NOSUCH from CLIENTE", "the database's table CLIENTE has no column NOSUCH (CLIENTE.NOSUCH)"},
      {"select e.NOSUCH from CLIENTE c left join ESCRITORIO as e on e.CODIGOESCRIT = c.CODIGOCLIENTE",
       "the database's table ESCRITORIO has no column NOSUCH (E.NOSUCH)"},
      {"select NOSUCH from CLIENTE c join ESCRITORIO e on e.CODIGOESCRIT = c.CODIGOCLIENTE",
       "none of the tables CLIENTE, ESCRITORIO has a column NOSUCH"},
      {"select x.NOSUCH from (select 1 A from RDB$DATABASE) x", "the database has no column X.NOSUCH"},
      {"select 1 from NOSUCHTABLE", "the database has no table NOSUCHTABLE"},
  };
  for (const auto &c : cases) {
    try {
      Query(c.sql);
      ADD_FAILURE() << "no error: " << c.sql;
    } catch (const EDatabaseError &e) {
      const std::string m = e.what();
      EXPECT_EQ(m.substr(0, m.find('\n')), c.first) << m;
      EXPECT_NE(m.find("\nSQL: "), std::string::npos) << m;
    }
  }
  // The connection stays usable.
  EXPECT_EQ(Query("select count(*) from CLIENTE")->Fields(0)->AsInteger(), 0);
}

// The longest list the parser accepts still prepares quickly and safely.
TEST_F(QueryTest, TheLargestAcceptedListRunsQuickly) {
  // Builds kMaxInclusionTerms odd codes, each followed by a semicolon: "1;3;5;...".
  std::string codes;
  for (int i = 0; i < kMaxInclusionTerms; ++i)
    codes += std::to_string(2 * i + 1) + ";";
  // Processor time of this process (the embedded engine runs in it), so a
  // busy machine does not make the statement look slow. Under the sanitizers
  // it takes under a second; the margin is for a loaded machine.
  const std::clock_t start = std::clock();
  auto ds =
      Query("select count(*) from CLIENTE where 1 = 1" + FilterInterval("CODIGOCLIENTE", codes, tiCodigo, 0, true, 0));
  const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
  // CLIENTE has no rows in this test, so the count is 0, and the check falls on the processor
  // seconds the statement took.
  EXPECT_EQ(ds->Fields(0)->AsInteger(), 0);
  EXPECT_LT(seconds, 5.0);
}

TEST_F(QueryTest, AnErrorQuotesAtMost200CharactersOfTheStatement) {
  // The text before the digits, "select ... in (", is 57 characters long. The 200-character quote
  // therefore cuts inside the 2000 digits and must end with "...". The whole message stays under
  // 800 characters, and a failing check prints at most 3000 of them.
  std::string sql = "select NOSUCHCOLUMN from CLIENTE where CODIGOCLIENTE in (" + std::string(2000, '1') + ")";
  try {
    Query(sql);
    FAIL() << "no error";
  } catch (const EDatabaseError &e) {
    const std::string m = e.what();
    EXPECT_NE(m.find("SQL: " + sql.substr(0, 200) + "..."), std::string::npos) << m;
    EXPECT_LT(m.size(), 800u) << m.substr(0, 3000);
  }
}
