#pragma once
// A fresh database per test, opened as the suite's connection.
#include <gtest/gtest.h>

#include "TestDatabase.h"
#include "app/Conexao.h"

class QueryTest : public ::testing::Test {
protected:
  void SetUp() override { nrw::nDMConexao()->Open(db.path()); }
  void TearDown() override { nrw::nDMConexao()->Close(); }

  nrw::test::TestDatabase db;
};
