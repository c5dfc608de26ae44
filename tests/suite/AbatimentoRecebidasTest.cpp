// The deduction of receipts from titles in memory, on small in-memory tables.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/ClientDataSet.h"
#include "rtl/Exceptions.h"
#include "suite/AbatimentoRecebidas.h"

using namespace nrw;

namespace {

using Linhas = std::vector<std::vector<Variant>>;

std::unique_ptr<TnClientDataSet> Tabela(const char *valor, const Linhas &linhas) {
  auto ds = std::make_unique<TnClientDataSet>();
  ds->FieldDefs().Add("CodigoEscrit", ftInteger);
  ds->FieldDefs().Add("CodigoCliente", ftInteger);
  ds->FieldDefs().Add("NumeroDctoCR", ftString, 20);
  ds->FieldDefs().Add(valor, ftFloat);
  ds->CreateDataSet();
  for (const auto &l : linhas) {
    ds->Append();
    for (size_t i = 0; i < l.size(); ++i)
      ds->Fields(static_cast<int>(i))->SetValue(l[i]);
    ds->Post();
  }
  return ds;
}

std::string Restantes(TnClientDataSet &ds) {
  std::string out;
  for (ds.First(); !ds.Eof(); ds.Next())
    out += ds.Fields(0)->AsString() + "/" + ds.Fields(2)->AsString() + "=" + ds.Fields(3)->AsString() + " ";
  return out;
}

const TnColunasRecebidas kColunas{0, 1, 2, 3};

// Titles out of key order: the same document in two offices, a title paid
// exactly, one paid beyond its value, one paid in part, a receipt of another
// client and one without a title.
TEST(AbatimentoRecebidas, DeductsOnOfficeClientAndDocument) {
  auto titulos = Tabela(
      "ValorCR",
      {{2, 10, "X1", 100.0}, {1, 10, "X1", 100.0}, {1, 10, "A1", 50.0}, {1, 20, "B1", 80.0}, {1, 20, "B2", 200.0}});
  auto recebidas = Tabela("ValorRctoCR", {{1, 10, "A1", 50.0},
                                          {1, 10, "X1", 30.0},
                                          {1, 20, "B1", 90.0},
                                          {1, 20, "B2", 0.125},
                                          {1, 30, "B2", 200.0},
                                          {3, 10, "Z9", 10.0}});
  AbaterRecebidas(*titulos, 3, *recebidas, kColunas);
  EXPECT_EQ(Restantes(*titulos), "2/X1=100 1/X1=70 1/B2=199,875 ");
  EXPECT_EQ(titulos->IndexFieldNames(), "");
  EXPECT_TRUE(titulos->Filtered());
}

TEST(AbatimentoRecebidas, AnErrorClearsTheIndexNames) {
  auto titulos = Tabela("ValorCR", {{1, 10, "A1", 50.0}});
  auto recebidas = Tabela("ValorRctoCR", {{1, 10, "A1", 50.0}});
  EXPECT_THROW(AbaterRecebidas(*titulos, 3, *recebidas, {0, 1, 2, 9}), Exception);
  EXPECT_EQ(titulos->IndexFieldNames(), "");
}

} // namespace
