// The shared SQL module, the query component and the connection's transactions.
#include "QueryFixture.h"

#include "app/FbStatement.h"
#include "app/Queries.h"
#include "app/SQLDataSet.h"
#include "rtl/Rtl.h"

using namespace nrw;

TEST_F(QueryTest, PegarValorCampo) {
  db.insert("CLIENTE", "CODIGOCLIENTE, RAZAOSOCIALCLIENTE, TIPOINSCR", {{1, "Ana", 2}, {2, "Bia", nullptr}});
  TnDMSQLDataSet *m = nDMSQLDataSet();
  EXPECT_TRUE(m->PegarValorCampo("CLIENTE", "RAZAOSOCIALCLIENTE", "CODIGOCLIENTE = 9").isNull());
  EXPECT_EQ(m->PegarValorCampo("CLIENTE", "RAZAOSOCIALCLIENTE", " CODIGOCLIENTE = 1").toString(), "Ana");
  EXPECT_TRUE(m->PegarValorCampo("CLIENTE", "TIPOINSCR", "CODIGOCLIENTE = 2").isNull());
  const Variant both = m->PegarValorCampo("CLIENTE C", "C.RAZAOSOCIALCLIENTE, C.TIPOINSCR", "C.CODIGOCLIENTE = 1");
  ASSERT_TRUE(both.isArray());
  ASSERT_EQ(both.size(), 2);
  EXPECT_EQ(both[0].toString(), "Ana");
  EXPECT_EQ(both[1].toInt(), 2);
  EXPECT_EQ(m->PegarValorCampo("CLIENTE", "max(CODIGOCLIENTE)", "1 = 1").toInt(), 2);
  EXPECT_EQ(m->PegarValorCampo("CLIENTE", "RAZAOSOCIALCLIENTE || ' ' || CODIGOCLIENTE", "CODIGOCLIENTE = 2").toString(),
            "Bia 2");
  EXPECT_THROW(m->PegarValorCampo("CLIENTE", "NADA", "1 = 1"), EDatabaseError);
}

TEST_F(QueryTest, PegarProximoCodigoAndTipoCon) {
  TnDMSQLDataSet *m = nDMSQLDataSet();
  EXPECT_EQ(m->PegarProximoCodigo("CONTARECEBER", "NOSSONUMERO", " CODIGOCAIXACONTA = -1", 0, 1), 1);
  db.insert("CONTARECEBER", "CODIGOESCRIT, NUMERODCTOCR, CODIGOCAIXACONTA, NOSSONUMERO",
            {{1, "a", 3, 41}, {1, "b", 3, 7}, {1, "c", 4, 99}});
  EXPECT_EQ(m->PegarProximoCodigo("CONTARECEBER", "NOSSONUMERO", " CODIGOCAIXACONTA = 3", 0, 1), 42);
  const int tipo = m->PegarTipoCon();
  EXPECT_NE(tipo, 2);
  EXPECT_NE(tipo, 3);
}

TEST_F(QueryTest, SqlDataSetWithParametersAndTheCommand) {
  db.insert("SERVICONOTA", "CODIGOESCRIT, SERIENS, NUMERONS, IMPRESSANS", {{1, "A", 10, 0}, {1, "B", 10, 0}});
  TnSQLDataSet q;
  q.SetSQLConnection(nDMConexao()->SQLConnection());
  q.SetCommandText("select SERIENS, NUMERONS from SERVICONOTA where CODIGOESCRIT = :pEscrit and SERIENS = :pSerie");
  q.SetPrepared(true);
  ASSERT_EQ(q.Params().Count(), 2);
  q.Params().ParamByName("pEscrit").SetAsInteger(1);
  q.Params().ParamByName("PSERIE").SetAsString("B");
  EXPECT_THROW(q.Params().ParamByName("nada"), EDatabaseError);
  q.Open();
  ASSERT_EQ(q.RecordCount(), 1);
  EXPECT_EQ(q.Fields(0)->AsString(), "B");
  q.Close();

  // The one update the suite makes, committed by the transaction around it.
  TnDMConexao *c = nDMConexao();
  c->StartTransaction(1, false, false);
  TnSQLDataSet *cmd = nDMSQLDataSet()->SQLDataSet();
  cmd->SetCommandText(" update SERVICONOTA set IMPRESSANS = 1 where CODIGOESCRIT = 1 and SERIENS = " + QuotedStr("A") +
                      " and NUMERONS = 10");
  EXPECT_EQ(cmd->ExecSQL(false), 1);
  c->Commit(1);
  EXPECT_EQ(db.scalarText("select IMPRESSANS from SERVICONOTA where SERIENS = 'A'"), "1");
  EXPECT_EQ(db.scalarText("select IMPRESSANS from SERVICONOTA where SERIENS = 'B'"), "0");
}

TEST_F(QueryTest, CommittedWriteIsThereAfterReopening) {
  TnDMConexao *c = nDMConexao();
  c->StartTransaction(1);
  c->StartTransaction(1); // nested start: same transaction
  c->ExecuteCommand("insert into CLIENTE (CODIGOCLIENTE, RAZAOSOCIALCLIENTE) values (:c, :n)", {7, "Sete"});
  c->Commit(1);
  c->StartTransaction(1);
  c->ExecuteCommand("insert into CLIENTE (CODIGOCLIENTE) values (8)");
  c->Rollback(1);
  c->Close();
  c->Open(db.path());
  auto ds = c->ExecuteQueryView("select CODIGOCLIENTE, RAZAOSOCIALCLIENTE from CLIENTE order by 1");
  ASSERT_EQ(ds->RecordCount(), 1);
  EXPECT_EQ(ds->Fields(1)->AsString(), "Sete");
  ds->SetIndexFieldNames("CODIGOCLIENTE");
  EXPECT_TRUE(ds->FindKey({"7"}));
}

TEST_F(QueryTest, ReadOnlyTransactionRefusesAWrite) {
  db.insert("CLIENTE", "CODIGOCLIENTE", {{1}});
  TnDMConexao *c = nDMConexao();
  c->StartTransactionRO(1);
  EXPECT_TRUE(c->InReadOnlyTransaction());
  EXPECT_EQ(c->ExecuteQuery("select count(*) from CLIENTE")->Fields(0)->AsInteger(), 1);
  EXPECT_THROW(c->ExecuteCommand("update CLIENTE set RAZAOSOCIALCLIENTE = 'x'"), EDatabaseError);
  EXPECT_THROW(c->ExecuteCommand("/* x */ delete from CLIENTE"), EDatabaseError);
  EXPECT_THROW(ExecutarSQL("insert into CLIENTE (CODIGOCLIENTE) values (2)", Variant()), EDatabaseError);
  c->CommitRO(1);
  EXPECT_FALSE(c->InTransaction());
  EXPECT_EQ(db.scalarText("select count(*) from CLIENTE where RAZAOSOCIALCLIENTE is null"), "1");
  // After the read-only transaction, writes work again and commit on their own.
  c->ExecuteCommand("update CLIENTE set RAZAOSOCIALCLIENTE = 'y'");
  c->CommitAll(1);
  db.commit(); // the fixture's own snapshot ends
  EXPECT_EQ(db.scalarText("select RAZAOSOCIALCLIENTE from CLIENTE"), "y");
}

TEST_F(QueryTest, StatementLogRecordsSqlAndValues) {
  std::vector<StatementLogEntry> log;
  nDMConexao()->SetStatementLog(&log);
  ExecutarSQL("select * from CLIENTE where CODIGOCLIENTE = :p or CODIGOEMPRESA = :p", VarArrayOf({5}));
  nDMConexao()->SetStatementLog(nullptr);
  ExecutarSQL("select * from CLIENTE", Variant());
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].sql, "select * from CLIENTE where CODIGOCLIENTE = ? or CODIGOEMPRESA = ?");
  ASSERT_EQ(log[0].values.size(), 2u);
  EXPECT_EQ(log[0].values[1].toInt(), 5);
}

// Only what the engine prepares as a SELECT runs in a read-only transaction:
// the text's first word, after comments that end where the engine ends them
// (a carriage return as well as a line feed), and then the engine's own word
// on the statement. A sequence is outside transactions: nothing else would
// keep one from advancing.
TEST_F(QueryTest, ReadOnlyTransactionRunsOnlyWhatTheEngineCallsASelect) {
  db.exec("create sequence SEQ");
  db.close();
  TnDMConexao *c = nDMConexao();
  const struct {
    const char *sql;
    bool selects;
  } cases[] = {
      {"select 1 from RDB$DATABASE", true},
      {"with X as (select 1 A from RDB$DATABASE) select A from X", true},
      {"select 1 from RDB$DATABASE for update", true},
      // a selectable block is a select to the engine: the text's word refuses it
      {"execute block returns (N integer) as begin N = 1; suspend; end", true},
      {"execute block as begin end", false},
      {"update CLIENTE set RAZAOSOCIALCLIENTE = 'x'", false},
      {"insert into CLIENTE (CODIGOCLIENTE) values (1) returning CODIGOCLIENTE", false},
  };
  for (const auto &k : cases) {
    FbStatement st(c->DatabaseHandle(), c->StatementTransaction(true), k.sql);
    EXPECT_EQ(st.Selects(), k.selects) << k.sql;
    c->AfterStatement(true);
  }
  c->StartTransactionRO(1);
  for (const char *sql : {"-- x\rexecute block returns (N bigint) as begin N = gen_id(SEQ, 1); suspend; end\n"
                          "select 1 from RDB$DATABASE",
                          "/* x */ -- y\r\rexecute block returns (N bigint) as begin N = gen_id(SEQ, 1); suspend; "
                          "end -- \nselect 1 from RDB$DATABASE"})
    EXPECT_THROW(c->ExecuteQuery(sql), EDatabaseError) << sql;
  EXPECT_EQ(c->ExecuteQuery("select 1 from RDB$DATABASE -- x\rwhere 1 = 0")->RecordCount(), 0);
  c->Rollback(1);
  EXPECT_EQ(db.scalarText("select gen_id(SEQ, 0) from RDB$DATABASE"), "0");
}

// Closing never throws, nor ends the process: a transaction the engine still
// holds keeps the attachment from detaching, which is then left to the
// engine; a held write whose rollback fails says why, and is not committed.
TEST_F(QueryTest, ClosingNeverThrows) {
  TnDMConexao *c = nDMConexao();
  FbHandle unknown = 0;
  FbStartTransaction(c->DatabaseHandle(), &unknown, false);
  c->Close();
  EXPECT_FALSE(c->Connected());
  c->Open(db.path());
  c->HoldCommits();
  c->ExecuteCommand("insert into CLIENTE (CODIGOCLIENTE) values (1)");
  db.exec("delete from MON$ATTACHMENTS where MON$ATTACHMENT_ID <> current_connection");
  c->EndHeld(false);
  EXPECT_NE(c->RollbackFault(), "");
  c->Close();
  EXPECT_EQ(db.scalarText("select count(*) from CLIENTE"), "0");
}

TEST(ConnectionTest, NotConnectedIsAClearError) {
  TnDMConexao c;
  EXPECT_FALSE(c.Connected());
  EXPECT_THROW(c.CheckConnected(), EDatabaseError);
  EXPECT_THROW(c.ExecuteQuery("select 1 from RDB$DATABASE"), EDatabaseError);
  EXPECT_THROW(c.Open(""), EDatabaseError);
  EXPECT_THROW(c.Open("/nonexistent/folder/x.fdb"), EDatabaseError);
}
