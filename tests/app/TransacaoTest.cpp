// A block's transaction keeps what the block wrote on every way out, and
// commits what was pending before it opens.
#include <gtest/gtest.h>

#include "TestDatabase.h"
#include "app/Conexao.h"
#include "app/Transacao.h"
#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "rtl/Exceptions.h"

using namespace nrw;

namespace {

class Transacao : public ::testing::Test {
protected:
  void SetUp() override {
    db.close();
    nDMConexao()->Open(db.path());
  }
  void TearDown() override { nDMConexao()->Close(); }
  void Inserir(int codigo) {
    nDMConexao()->ExecuteCommand("insert into MUNICIPIO (CODIGOMUNIC, SIGLAESTADO, NOMEMUNIC) values (:c, 'SP', 'X')",
                                 {Variant(codigo)});
  }
  // Read outside any transaction: only what was committed.
  int Gravados() {
    EXPECT_FALSE(nDMConexao()->InTransaction());
    return nDMConexao()->ExecuteQuery("select count(*) from MUNICIPIO")->Fields(0)->AsInteger();
  }
  test::TestDatabase db;
};

} // namespace

TEST_F(Transacao, ConfirmarCommits) {
  TnTransacao transacao(*nDMConexao());
  EXPECT_TRUE(nDMConexao()->InTransaction());
  Inserir(1);
  transacao.Confirmar();
  EXPECT_EQ(Gravados(), 1);
}

TEST_F(Transacao, AnErrorThatEndsTheBlockKeepsWhatWasWrittenAndReachesTheCaller) {
  try {
    TnTransacao transacao(*nDMConexao());
    Inserir(1);
    Inserir(2);
    throw Exception("a impressão falhou");
  } catch (const Exception &e) {
    EXPECT_STREQ(e.what(), "a impressão falhou");
  }
  EXPECT_EQ(Gravados(), 2);
}

TEST_F(Transacao, WhatWasPendingIsCommittedBeforeItOpens) {
  nDMConexao()->StartTransaction(1);
  Inserir(1);
  {
    TnTransacao transacao(*nDMConexao());
    Inserir(2);
    nDMConexao()->Rollback(1); // undoes only the block's own row
    transacao.Confirmar();
  }
  EXPECT_EQ(Gravados(), 1);
}
