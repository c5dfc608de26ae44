// A report run's scope on the connection: statements prepared once per text,
// single-value lookups remembered until a write, the query transaction that
// sees what others commit, and how values bind to each parameter type.
#include "QueryFixture.h"

#include "app/Queries.h"
#include "app/SQLDataSet.h"
#include "rtl/Rtl.h"

using namespace nrw;

namespace {

std::unique_ptr<TnClientDataSet> Query(const std::string &sql, const Variant &values = Variant()) {
  return ExecutarSQL(sql, values);
}

} // namespace

// One text run again and again with other values in a run: each execution
// binds its own values and reads its own rows, blobs and NULLs included.
TEST_F(QueryTest, ARepeatedTextInARunReadsEachExecutionsOwnRows) {
  db.insert("EMPRESA", "CODIGOEMPRESA, NOMEEMPRESA", {{1, "Um"}, {2, nullptr}, {3, "Três"}});
  db.exec("update EMPRESA set LOGOTIPOEMPRESA = x'0001FF' where CODIGOEMPRESA = 3");
  RunScope run;
  const std::string sql = "select NOMEEMPRESA, LOGOTIPOEMPRESA from EMPRESA where CODIGOEMPRESA = :p";
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    auto one = Query(sql, VarArrayOf({1}));
    ASSERT_EQ(one->RecordCount(), 1);
    EXPECT_EQ(one->Fields(0)->AsString(), "Um");
    EXPECT_TRUE(one->Fields(1)->IsNull());
    auto two = Query(sql, VarArrayOf({2}));
    ASSERT_EQ(two->RecordCount(), 1);
    EXPECT_TRUE(two->Fields(0)->IsNull());
    auto three = Query(sql, VarArrayOf({3}));
    EXPECT_EQ(three->Fields(0)->AsString(), "Três");
    EXPECT_EQ(three->Fields(1)->AsString(), std::string("\x00\x01\xFF", 3));
    EXPECT_EQ(three->Fields(1)->DataType(), ftBlob);
    EXPECT_TRUE(Query(sql, VarArrayOf({4}))->IsEmpty());
  }
}

// More texts than a run keeps prepared, each run twice: the oldest give way
// and come back prepared anew.
TEST_F(QueryTest, ARunKeepsItsLatestTextsPrepared) {
  db.insert("CLIENTE", "CODIGOCLIENTE", {{1}, {2}});
  RunScope run;
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < 100; ++i) {
      auto ds =
          Query("select count(*) + " + std::to_string(i) + " from CLIENTE where CODIGOCLIENTE > :p", VarArrayOf({1}));
      ASSERT_EQ(ds->Fields(0)->AsInteger(), 1 + i) << i;
    }
}

// A change of the schema inside a run gives up the run's prepared statements,
// which would hold the objects it changes.
TEST_F(QueryTest, ASchemaChangeInARunRuns) {
  RunScope run;
  EXPECT_EQ(Query("select count(*) from CLIENTE")->Fields(0)->AsInteger(), 0);
  nDMConexao()->ExecuteCommand("create table RUNSCOPE (N integer)");
  nDMConexao()->ExecuteCommand("insert into RUNSCOPE (N) values (:n)", {Variant(5)});
  EXPECT_EQ(Query("select N from RUNSCOPE")->Fields(0)->AsInteger(), 5);
  nDMConexao()->ExecuteCommand("drop table RUNSCOPE");
  EXPECT_THROW(Query("select N from RUNSCOPE"), EDatabaseError);
}

// Outside an explicit transaction a run's queries see what another
// connection commits meanwhile, as statements committing on their own did.
TEST_F(QueryTest, ARunsQueriesSeeWhatOthersCommit) {
  RunScope run;
  EXPECT_EQ(Query("select count(*) from CLIENTE")->Fields(0)->AsInteger(), 0);
  db.insert("CLIENTE", "CODIGOCLIENTE", {{1}});
  db.commit();
  EXPECT_EQ(Query("select count(*) from CLIENTE")->Fields(0)->AsInteger(), 1);
  // An explicit transaction still reads its own picture and its own writes.
  nDMConexao()->StartTransaction(1);
  nDMConexao()->ExecuteCommand("insert into CLIENTE (CODIGOCLIENTE) values (2)");
  EXPECT_EQ(Query("select count(*) from CLIENTE")->Fields(0)->AsInteger(), 2);
  nDMConexao()->Rollback(1);
  EXPECT_EQ(Query("select count(*) from CLIENTE")->Fields(0)->AsInteger(), 1);
}

TEST_F(QueryTest, ARunRemembersItsSingleValueLookupsUntilAWrite) {
  db.insert("CLIENTE", "CODIGOCLIENTE, RAZAOSOCIALCLIENTE", {{1, "Ana"}});
  TnDMSQLDataSet *m = nDMSQLDataSet();
  auto count = [](const Logged &l) {
    size_t n = 0;
    for (const auto &e : l.log)
      n += e.sql.find("RAZAOSOCIALCLIENTE from CLIENTE") != std::string::npos;
    return n;
  };
  {
    Logged outside;
    m->PegarValorCampo("CLIENTE", "RAZAOSOCIALCLIENTE", "CODIGOCLIENTE = 1");
    m->PegarValorCampo("CLIENTE", "RAZAOSOCIALCLIENTE", "CODIGOCLIENTE = 1");
    EXPECT_EQ(count(outside), 2u) << "outside a run every lookup asks";
  }
  Logged inside;
  {
    RunScope run;
    EXPECT_EQ(m->PegarValorCampo("CLIENTE", "RAZAOSOCIALCLIENTE", "CODIGOCLIENTE = 1").toString(), "Ana");
    EXPECT_EQ(m->PegarValorCampo("CLIENTE", "RAZAOSOCIALCLIENTE", "CODIGOCLIENTE = 1").toString(), "Ana");
    EXPECT_TRUE(m->PegarValorCampo("CLIENTE", "RAZAOSOCIALCLIENTE", "CODIGOCLIENTE = 2").isNull());
    EXPECT_TRUE(m->PegarValorCampo("CLIENTE", "RAZAOSOCIALCLIENTE", "CODIGOCLIENTE = 2").isNull());
    EXPECT_EQ(count(inside), 2u) << "each text asked once";
    {
      RunScope sibling; // a nested report's run remembers its own
      EXPECT_EQ(m->PegarValorCampo("CLIENTE", "RAZAOSOCIALCLIENTE", "CODIGOCLIENTE = 1").toString(), "Ana");
      EXPECT_EQ(count(inside), 3u);
    }
    nDMConexao()->ExecuteCommand("update CLIENTE set RAZAOSOCIALCLIENTE = 'Bia'");
    EXPECT_EQ(m->PegarValorCampo("CLIENTE", "RAZAOSOCIALCLIENTE", "CODIGOCLIENTE = 1").toString(), "Bia");
    const Variant both = m->PegarValorCampo("CLIENTE", "RAZAOSOCIALCLIENTE, CODIGOCLIENTE", "CODIGOCLIENTE = 1");
    EXPECT_EQ(m->PegarValorCampo("CLIENTE", "RAZAOSOCIALCLIENTE, CODIGOCLIENTE", "CODIGOCLIENTE = 1")[1].toInt(), 1);
    EXPECT_EQ(both[0].toString(), "Bia");
    // A next code is asked for to be written: never remembered.
    EXPECT_EQ(m->PegarProximoCodigo("CLIENTE", "CODIGOCLIENTE", ""), 2);
    nDMConexao()->ExecuteCommand("insert into CLIENTE (CODIGOCLIENTE) values (2)");
    EXPECT_EQ(m->PegarProximoCodigo("CLIENTE", "CODIGOCLIENTE", ""), 3);
    nDMConexao()->StartTransaction(1);
    nDMConexao()->ExecuteCommand("update CLIENTE set RAZAOSOCIALCLIENTE = 'Cris' where CODIGOCLIENTE = 1");
    EXPECT_EQ(m->PegarValorCampo("CLIENTE", "RAZAOSOCIALCLIENTE", "CODIGOCLIENTE = 1").toString(), "Cris");
    nDMConexao()->Rollback(1);
    EXPECT_EQ(m->PegarValorCampo("CLIENTE", "RAZAOSOCIALCLIENTE", "CODIGOCLIENTE = 1").toString(), "Bia")
        << "a rolled back write is not remembered";
  }
  const size_t afterRun = count(inside);
  m->PegarValorCampo("CLIENTE", "RAZAOSOCIALCLIENTE", "CODIGOCLIENTE = 1");
  EXPECT_EQ(count(inside), afterRun + 1) << "the run's end forgets";
}

// Numbers travel as decimal text: an integer or money parameter takes it cut
// to its scale, and text that is no number is an error naming the statement.
TEST_F(QueryTest, NumbersBindCutToTheParametersScale) {
  struct Case {
    const char *type;
    Variant value;
    const char *read;
  };
  const Case cases[] = {
      {"integer", Variant(10.75), "10"},
      {"integer", Variant("-7"), "-7"},
      {"integer", Variant(""), "0"},
      {"numeric(15,2)", Variant(98.999999), "98.99"},
      {"numeric(15,2)", Variant(-98.999999), "-98.99"},
      {"numeric(18,6)", Variant("123456789012.345678"), "123456789012.345678"},
      {"numeric(9,2)", Variant(1234567.891), "1234567.89"},
      {"smallint", Variant(int64_t{-32768}), "-32768"},
      {"bigint", Variant(int64_t{9007199254740993}), "9007199254740993"},
      {"char(5)", Variant("ab"), "ab   "},
      {"date", Variant("2025-01-02"), "2025-01-02"},
      {"timestamp", Variant("2025-01-02T10:11:12"), "2025-01-02 10:11:12.0000"},
      {"time", Variant("10:11:12"), "10:11:12.0000"},
      {"timestamp", Variant("2025-01-02 10:11"), "2025-01-02 10:11:00.0000"},
      {"date", Variant::FromDate(EncodeDate(2025, 1, 2) + EncodeTime(13, 5, 0, 0)), "2025-01-02"},
      {"timestamp", Variant::FromDate(EncodeDate(2025, 1, 2) + EncodeTime(13, 5, 0, 0)), "2025-01-02 13:05:00.0000"},
      {"integer", Variant::Null(), ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + VarToStr(c.value));
    auto ds = Query(std::string("select cast(cast(:p as ") + c.type + ") as varchar(40)) from RDB$DATABASE",
                    VarArrayOf({c.value}));
    EXPECT_EQ(ds->Fields(0)->AsString(), c.read);
  }
  // A value the parameter cannot take is an EBindError.
  const struct {
    const char *type;
    Variant value;
    const char *message;
    bool bind;
  } errors[] = {
      {"integer", Variant("abc"), "Could not parse decimal value.", true},
      {"integer", Variant("99999999999"), "Could not parse decimal value.", true},
      {"smallint", Variant(70000), "Could not parse decimal value.", true},
      {"date", Variant("02/01/2025"), "Could not parse timestamp value.", true},
      {"date", Variant("2025-02-30"), "Could not parse timestamp value.", true},
      {"timestamp", Variant("2025-01-02 10:11:12 x"), "Could not parse timestamp value.", true},
      {"varchar(3)", Variant("abcdef"), "string right truncation", false},
      {"integer", Variant::FromDate(EncodeDate(2025, 1, 2)), "Unexpected type of date/time field", false},
  };
  for (const auto &e : errors) {
    SCOPED_TRACE(e.type);
    const std::string sql = std::string("select cast(:p as ") + e.type + ") from RDB$DATABASE";
    try {
      Query(sql, VarArrayOf({e.value}));
      ADD_FAILURE() << "no error";
    } catch (const EDatabaseError &x) {
      const std::string m = x.what();
      EXPECT_NE(m.find(e.message), std::string::npos) << m;
      EXPECT_NE(m.find("\nSQL: select cast(? as "), std::string::npos) << m;
      EXPECT_EQ(dynamic_cast<const EBindError *>(&x) != nullptr, e.bind) << m;
    }
  }
  // The connection stays usable, inside a run too.
  RunScope run;
  EXPECT_THROW(Query("select cast(:p as integer) from RDB$DATABASE", VarArrayOf({"x"})), EDatabaseError);
  EXPECT_EQ(Query("select cast(:p as integer) from RDB$DATABASE", VarArrayOf({3}))->Fields(0)->AsInteger(), 3);
}
