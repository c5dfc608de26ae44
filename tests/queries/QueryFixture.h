#pragma once
// A fresh database per test, opened as the suite's connection.
#include <gtest/gtest.h>

#include <vector>

#include "TestDatabase.h"
#include "app/Conexao.h"

class QueryTest : public ::testing::Test {
protected:
  void SetUp() override { nrw::nDMConexao()->Open(db.path()); }
  void TearDown() override { nrw::nDMConexao()->Close(); }

  nrw::test::TestDatabase db;
};

// A run's scope (statements kept prepared, lookups remembered) for as long
// as it lives.
struct RunScope {
  RunScope() { nrw::nDMConexao()->BeginRun(); }
  ~RunScope() { nrw::nDMConexao()->EndRun(); }
};

// The statements run while it lives.
struct Logged {
  std::vector<nrw::StatementLogEntry> log;
  Logged() { nrw::nDMConexao()->SetStatementLog(&log); }
  ~Logged() { nrw::nDMConexao()->SetStatementLog(nullptr); }
};
