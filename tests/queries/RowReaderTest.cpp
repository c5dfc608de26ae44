// A query read row by row (LerSQL): every row answers what the same query's
// data set fields answer, the statement is logged alike, and a reader that
// stops with an error leaves the statement ready for the next run.
#include "QueryFixture.h"

#include "app/Queries.h"
#include "rtl/Rtl.h"

using namespace nrw;

namespace {

const char *const kSql =
    "select CODIGOCLIENTE, RAZAOSOCIALCLIENTE, cast(CODIGOCLIENTE * 1.25 as numeric(15,2)) VALOR,"
    " cast('2025-03-0' || CODIGOCLIENTE as date) DATA, cast(null as varchar(10)) NADA, cast(null as integer) ZERO"
    " from CLIENTE where CODIGOCLIENTE >= :pDe order by CODIGOCLIENTE";

} // namespace

TEST_F(QueryTest, ARowReadAsFetchedAnswersAsTheDataSetsFields) {
  db.insert("CLIENTE", "CODIGOCLIENTE, RAZAOSOCIALCLIENTE", {{1, "Ana Ltda"}, {2, nullptr}, {3, "Três & Cia"}});
  std::vector<StatementLogEntry> dataSetLog, readerLog;
  std::unique_ptr<TnClientDataSet> ds;
  {
    Logged logged;
    ds = ExecutarSQL(kSql, Variant(2));
    dataSetLog = logged.log;
  }
  int row = 0;
  {
    Logged logged;
    ds->First();
    LerSQL(kSql, Variant(2), [&](const TnQueryRow &r) {
      SCOPED_TRACE(row);
      ASSERT_FALSE(ds->Eof());
      ASSERT_EQ(r.Count(), ds->FieldCount());
      for (int i = 0; i < r.Count(); ++i) {
        const TField &f = *ds->Fields(i);
        EXPECT_EQ(r.Column(i).Name, f.FieldName());
        EXPECT_EQ(r.IsNull(i), f.IsNull()) << i;
        EXPECT_EQ(r.AsString(i), f.AsString()) << i;
        EXPECT_EQ(r.Value(i).type(), f.Value().type()) << i;
        if (!f.IsNull()) {
          EXPECT_EQ(r.Value(i).toString(), f.Value().toString()) << i;
        }
        if (i != 1 && i != 4) {
          EXPECT_EQ(r.AsInteger(i), f.AsInteger()) << i;
          EXPECT_EQ(r.AsFloat(i), f.AsFloat()) << i;
          EXPECT_EQ(r.AsDateTime(i), f.AsDateTime()) << i;
        }
      }
      EXPECT_EQ(r.Text(1), ds->Fields(1)->AsString());
      EXPECT_EQ(r.Text(0), "") << "not a text column";
      ++row;
      ds->Next();
    });
    readerLog = logged.log;
  }
  EXPECT_EQ(row, 2);
  EXPECT_TRUE(ds->Eof());
  ASSERT_EQ(readerLog.size(), 1u);
  ASSERT_EQ(dataSetLog.size(), 1u);
  EXPECT_EQ(readerLog[0].sql, dataSetLog[0].sql);
  EXPECT_EQ(readerLog[0].values.size(), 1u);
}

// A reader's error ends the statement: the same text runs again in the run,
// and a statement the database rejects names itself.
TEST_F(QueryTest, AReaderThatFailsLeavesTheStatementReady) {
  db.insert("CLIENTE", "CODIGOCLIENTE", {{1}, {2}, {3}});
  RunScope run;
  EXPECT_THROW(LerSQL(kSql, Variant(1), [](const TnQueryRow &) { throw EConvertError("parado"); }), EConvertError);
  int rows = 0;
  LerSQL(kSql, Variant(1), [&](const TnQueryRow &) { ++rows; });
  EXPECT_EQ(rows, 3);
  try {
    LerSQL("select NADA from CLIENTE", Variant(), [](const TnQueryRow &) {});
    FAIL() << "no error";
  } catch (const EDatabaseError &e) {
    EXPECT_NE(std::string(e.what()).find("select NADA from CLIENTE"), std::string::npos) << e.what();
  }
}

// A single-row read takes the first row and leaves the rest unread: run
// again in the same run (its statement kept prepared) it reads the first
// row again, and a query without rows answers none.
TEST_F(QueryTest, AFirstRowReadLeavesTheRestAndRunsAgain) {
  db.insert("CLIENTE", "CODIGOCLIENTE, RAZAOSOCIALCLIENTE", {{1, "Ana"}, {2, "Bia"}, {3, "Caio"}});
  RunScope run;
  const std::string sql = "select RAZAOSOCIALCLIENTE from CLIENTE where CODIGOCLIENTE >= ? order by CODIGOCLIENTE";
  for (const int de : {1, 2, 1}) {
    std::vector<Variant> row;
    ASSERT_TRUE(FirstRow(sql, {Variant(de)}, row)) << de;
    ASSERT_EQ(row.size(), 1u);
    EXPECT_EQ(row[0].toString(), de == 1 ? "Ana" : "Bia");
  }
  std::vector<Variant> none;
  EXPECT_FALSE(FirstRow(sql, {Variant(4)}, none));
}
