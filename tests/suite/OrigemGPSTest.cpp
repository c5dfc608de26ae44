// The GPS origin: the rows Adicionar appends, their order and their reference.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/ClientDataSet.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "rtl/Reference.h"
#include "suite/OrigemGPS.h"

using namespace nrw;

namespace {

void Adicionar(TnOrigemGPS &o, const char *cliente, int codigo, int nota) {
  o.NomeCliente = cliente;
  o.CodigoCliente = codigo;
  o.NumeroNota = nota;
  o.Adicionar();
}

std::vector<std::string> Coluna(TnClientDataSet &ds, const char *nome) {
  std::vector<std::string> out;
  for (ds.First(); !ds.Eof(); ds.Next())
    out.push_back(ds.FieldByName(nome)->AsString());
  return out;
}

TEST(OrigemGPS, EachAdicionarAppendsTheMembersAndTheCompetence) {
  TnOrigemGPS o;
  EXPECT_FALSE(o.Gerar()) << "the base gathers nothing";
  o.Nome = "Escritório";
  o.Endereco = "Rua A, SN ";
  o.Bairro = "Centro";
  o.Cep = "01001000";
  o.Municipio = "São Paulo";
  o.UF = "SP";
  o.NomeCliente = "Alfa";
  o.CampoAdicional = "extra";
  o.Identificador = "11222333000181";
  o.InscricaoCliente = "20000000000120";
  o.CodigoPagamento = "2631";
  o.DataVencimento = EncodeDate(2025, 4, 18);
  o.DataEmissao = EncodeDate(2025, 3, 10);
  o.QuantidadeRegistros = 2;
  o.NumeroNota = 77;
  o.CodigoCliente = 10;
  o.ValorINSS = 1234.56;
  o.SetCompet("03/2025");
  o.Adicionar();
  o.NumeroNota = 78;
  o.SetCompet("04/2025");
  o.Adicionar();

  TnClientDataSet &ds = *o.Dados();
  ASSERT_EQ(ds.RecordCount(), 2);
  ds.First();
  const std::pair<const char *, const char *> esperado[] = {
      {"Nome", "Escritório"},
      {"Endereco", "Rua A, SN "},
      {"Bairro", "Centro"},
      {"Cep", "01001000"},
      {"Municipio", "São Paulo"},
      {"UF", "SP"},
      {"NomeCliente", "Alfa"},
      {"CampoAdicional", "extra"},
      {"Identificador", "11222333000181"},
      {"InscricaoCliente", "20000000000120"},
      {"CodigoPagamento", "2631"},
      {"QuantidadeRegistros", "2"},
      {"NumeroNota", "77"},
      {"CodigoCliente", "10"},
      {"Competencia", "03/2025"},
  };
  for (const auto &[coluna, valor] : esperado)
    EXPECT_EQ(ds.FieldByName(coluna)->AsString(), valor) << coluna;
  EXPECT_EQ(ds.FieldByName("DataVencimento")->AsDateTime(), EncodeDate(2025, 4, 18));
  EXPECT_EQ(ds.FieldByName("DataEmissao")->AsDateTime(), EncodeDate(2025, 3, 10));
  EXPECT_DOUBLE_EQ(ds.FieldByName("ValorINSS")->AsFloat(), 1234.56);
  EXPECT_EQ(Coluna(ds, "Competencia"), (std::vector<std::string>{"03/2025", "04/2025"}));
  EXPECT_EQ(o.Compet(), "04/2025");
}

TEST(OrigemGPS, TheOrderIsByNameCodeOrInvoiceOrTheOrderOfAdding) {
  TnOrigemGPS o;
  Adicionar(o, "Gama", 30, 5);
  Adicionar(o, "Alfa", 20, 9);
  Adicionar(o, "Beta", 10, 7);
  Adicionar(o, "Alfa", 40, 1);
  TnClientDataSet &ds = *o.Dados();
  EXPECT_EQ(Coluna(ds, "NumeroNota"), (std::vector<std::string>{"5", "9", "7", "1"})) << "order of adding";
  o.SetOrdenacao(oNomeCliente);
  EXPECT_EQ(Coluna(ds, "NumeroNota"), (std::vector<std::string>{"9", "1", "7", "5"})) << "ties keep their order";
  o.SetOrdenacao(oCodigoCliente);
  EXPECT_EQ(Coluna(ds, "CodigoCliente"), (std::vector<std::string>{"10", "20", "30", "40"}));
  o.SetOrdenacao(oNumeroNota);
  EXPECT_EQ(Coluna(ds, "NumeroNota"), (std::vector<std::string>{"1", "5", "7", "9"}));
  Adicionar(o, "Delta", 50, 3);
  EXPECT_EQ(Coluna(ds, "NumeroNota"), (std::vector<std::string>{"1", "3", "5", "7", "9"})) << "rows added later";
}

TEST(OrigemGPS, TheRowsAreFoundByTheirReferenceWhileTheOriginLives) {
  std::string texto;
  {
    TnOrigemGPS o;
    ASSERT_NE(o.ReferClientDataSet(), 0);
    texto = std::to_string(o.ReferClientDataSet());
    EXPECT_EQ(ReferencedObject<TnClientDataSet>("pReferClientDataSet", texto), o.Dados());
    EXPECT_EQ(o.ReferClientDataSet(), o.ReferClientDataSet()) << "one reference";
  }
  EXPECT_THROW(ReferencedObject<TnClientDataSet>("pReferClientDataSet", texto), Exception);
}

} // namespace
