// The remittance provider stand-in: made by name, the titles it selects from
// its parameters, the rows it hands over by reference and its errors.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ErroDe.h"
#include "TestDatabase.h"
#include "app/Conexao.h"
#include "data/ClientDataSet.h"
#include "engine/Modules.h"
#include "engine/Report.h"
#include "providers/TnTesDPGerarRemessa.h"
#include "rtl/Exceptions.h"
#include "rtl/Reference.h"

using namespace nrw;

namespace {

using Params = std::map<std::string, std::string>;

// Office 1, account 3 (bank 341). Titles: A open, B status null, C settled,
// D without our-number, E of account 2, F of office 2, G issued in 2024,
// H another series.
class RemessaProvider : public ::testing::Test {
protected:
  void SetUp() override {
    db.insert("BANCO", "CODIGOBANCO, NOMEBANCO", {{341, "Itaú"}});
    db.insert("CAIXACONTA", "CODIGOCAIXACONTA, DESCRCAIXACONTA, CODIGOBANCO, NUMEROAGENCIA, NUMEROCONTA, DIGITOCONTA",
              {{3, "Itaú - 0456-7", 341, 456, 12345, "6"}, {2, "Outra", 341, 1, 2, "3"}});
    db.insert("PESSOAFINANCEIRO", "CODIGOPESSOAFIN, NOME", {{1, "Escritório Centro"}});
    db.insert("CLIENTE", "CODIGOCLIENTE, RAZAOSOCIALCLIENTE", {{10, "Alfa Ltda"}});
    db.insert("CONTARECEBER",
              "CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, SERIENS, NUMERONS, DATAEMISSAOCR, DATAVCTOCR, VALORCR, "
              "STATUSCR, CODIGOCAIXACONTA, NOSSONUMERO",
              {{1, "A1", 10, "A", 1, "2025-02-01", "2025-03-10", 100.0, 1, 3, 7},
               {1, "B2", 10, "A", 2, "2025-02-01", "2025-03-10", 200.0, nullptr, 3, 5},
               {1, "C3", 10, "A", 3, "2025-02-01", "2025-03-10", 300.0, 3, 3, 6},
               {1, "D4", 10, "A", 4, "2025-02-01", "2025-03-10", 400.0, 1, 3, nullptr},
               {1, "E5", 10, "A", 5, "2025-02-01", "2025-03-10", 500.0, 1, 2, 8},
               {2, "F6", 10, "A", 6, "2025-02-01", "2025-03-10", 600.0, 1, 3, 9},
               {1, "G7", 10, "A", 7, "2024-12-31", "2025-01-10", 700.0, 1, 3, 10},
               {1, "H8", 10, "B", 8, "2025-03-01", "2025-04-10", 800.0, 2, 3, 11}});
    db.close();
    nDMConexao()->Open(db.path());
  }
  void TearDown() override { nDMConexao()->Close(); }

  std::unique_ptr<TnDMPowerParam> provider(const Params &params) {
    auto p = ModuleAs<TnDMPowerParam>(CriarDM("TnTesDPGerarRemessa"));
    for (const auto &[name, value] : params)
      p->Params()->Param(name)->SetValue(value);
    return p;
  }

  // The documents of the rows pCds names, in their order.
  static std::string documentos(TnDMPowerParam &p) {
    auto *ds = ReferencedObject<TnClientDataSet>("pCds", p.Params()->Param("pCds")->GetText());
    std::string out;
    for (ds->First(); !ds->Eof(); ds->Next())
      out += (out.empty() ? "" : ",") + ds->FieldByName("NumeroDctoCR")->AsString();
    return out;
  }

  test::TestDatabase db;
};

} // namespace

TEST_F(RemessaProvider, RegisteredUnderItsClassNameAtLoad) {
  EXPECT_TRUE(ModuleRegistered("TnTesDPGerarRemessa"));
  auto p = provider({});
  EXPECT_NE(dynamic_cast<TnTesDPGerarRemessa *>(p.get()), nullptr);
  EXPECT_EQ(p->Params()->Count(), 23) << "the 22 parameters a caller sets, and pCds";
}

TEST_F(RemessaProvider, SelectsTheOpenTitlesOfOfficeAndAccount) {
  const Params base = {{"pCodigoEscrit", "1"}, {"pContaCaixa", "3"}};
  struct Case {
    const char *what;
    Params extra;
    const char *documents; // in our-number order
  } cases[] = {
      {"all dates", {}, "B2,A1,G7,H8"},
      {"issued from", {{"pData", "01/01/2025"}}, "B2,A1,H8"},
      {"series", {{"pSerieNS", "B"}}, "H8"},
      {"invoices", {{"pNotaInicial", "2"}, {"pNotaFinal", "7"}}, "B2,G7"},
      {"documents", {{"pNumeroDctoInicial", "B"}, {"pNumeroDctoFinal", "G9"}}, "B2,G7"},
      {"other parameters ignored",
       {{"pLayout", "99"}, {"pCaminhoArquivo", "/nao/existe"}, {"pCarteira", "x"}},
       "B2,A1,G7,H8"},
      {"nothing", {{"pData", "01/01/2026"}}, ""},
  };
  for (const auto &c : cases) {
    Params params = base;
    params.insert(c.extra.begin(), c.extra.end());
    auto p = provider(params);
    p->Executar();
    EXPECT_EQ(documentos(*p), c.documents) << c.what;
  }
}

// Titles of one our-number come in the reader's order of their documents;
// the our-numbers keep the order of numbers (9 before 20).
TEST_F(RemessaProvider, TitlesOfOneNumberInTheReadersOrderOfTheirDocuments) {
  for (const auto &[documento, numero] :
       std::vector<std::pair<const char *, int>>{{"b9", 20}, {"Á1", 20}, {"B10", 20}, {"Z", 9}})
    nDMConexao()->ExecuteCommand("insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAEMISSAOCR, "
                                 "VALORCR, STATUSCR, CODIGOCAIXACONTA, NOSSONUMERO) "
                                 "values (1, :d, 10, '2026-01-05', 10, 1, 3, :n)",
                                 {Variant(documento), Variant(numero)});
  auto p = provider({{"pCodigoEscrit", "1"}, {"pContaCaixa", "3"}, {"pData", "01/01/2026"}});
  p->Executar();
  EXPECT_EQ(documentos(*p), "Z,Á1,B10,b9");
}

TEST_F(RemessaProvider, AnswersTheColumnsAndOwnsTheRows) {
  auto p = provider({{"pCodigoEscrit", "1"}, {"pContaCaixa", "3"}, {"pSerieNS", "A"}, {"pNotaFinal", "1"}});
  p->Executar();
  const std::string ref = p->Params()->GetValues("pCds");
  auto *ds = ReferencedObject<TnClientDataSet>("pCds", ref);
  ASSERT_NE(ds, nullptr);
  EXPECT_EQ(ds, static_cast<TnTesDPGerarRemessa *>(p.get())->Dados());
  ds->First();
  std::string row;
  for (const char *c : {"CodigoBanco", "NomeBanco", "NumeroAgencia", "NumeroConta", "DigitoConta", "CodigoCaixaConta",
                        "CodigoCliente", "RazaoSocialCliente", "NumeroDctoCR", "NossoNumero", "DataEmissaoCR",
                        "DataVctoCR", "ValorCR", "CodigoEscrit", "NomeEscrit"})
    row += ds->FieldByName(c)->AsString() + "|";
  // The our-number 7 with bank 341's width and its digit, as the slip shows it.
  EXPECT_EQ(row, "341|Itaú|456|12345|6|3|10|Alfa Ltda|A1|000000078|01/02/2025|10/03/2025|100|1|Escritório Centro|");
  p.reset();
  EXPECT_THROW(ReferencedObject<TnClientDataSet>("pCds", ref), Exception) << "freed with the provider";
}

// A title whose our-number has no place on its bank's slip is left out of
// the remittance and named to the report; the others go on. Without a report
// the run stops, naming it.
TEST_F(RemessaProvider, ATitleWhoseOurNumberDoesNotFitIsLeftOutAndNamed) {
  nDMConexao()->ExecuteCommand("update CONTARECEBER set NOSSONUMERO = -5 where NUMERODCTOCR = 'B2'");
  nDMConexao()->ExecuteCommand("update CONTARECEBER set NOSSONUMERO = 123456789 where NUMERODCTOCR = 'G7'");
  const std::string b2 = "Nosso número fora do intervalo do boleto: -5 (escritório 1, documento B2, cliente 10 - Alfa "
                         "Ltda)",
                    g7 = "Nosso número fora do intervalo do boleto: 123456789 (escritório 1, documento G7, cliente 10 "
                         "- Alfa Ltda)";
  struct Case {
    int banco;
    const char *documentos;
    std::vector<std::string> avisos;
  } cases[] = {
      {341, "A1,H8", {b2, g7}}, // eight digits
      {237, "A1,H8,G7", {b2}},  // eleven
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.banco);
    nDMConexao()->ExecuteCommand("update CAIXACONTA set CODIGOBANCO = " + std::to_string(c.banco));
    TnrwReport relatorio;
    auto p =
        provider({{"pCodigoEscrit", "1"}, {"pContaCaixa", "3"}, {"pRelatorioProcesso", ReferenceText(&relatorio)}});
    p->Executar();
    EXPECT_EQ(documentos(*p), c.documentos);
    std::vector<std::pair<int, std::string>> avisos;
    for (const std::string &a : c.avisos)
      avisos.emplace_back(tmAviso, a + "; título fora da remessa");
    EXPECT_EQ(relatorio.Record().Messages(), avisos);

    p->Params()->Param("pRelatorioProcesso")->SetValue("");
    EXPECT_EQ(test::ErroDe([&] { p->Executar(); }), "erro: " + b2);
  }
}

TEST_F(RemessaProvider, BadParametersNameTheParameter) {
  const Params base = {{"pCodigoEscrit", "1"}, {"pContaCaixa", "3"}};
  struct Case {
    Params params;
    const char *message;
  } cases[] = {
      {{{"pContaCaixa", "3"}}, "Remessa: informe pCodigoEscrit."},
      {{{"pCodigoEscrit", "1"}, {"pContaCaixa", "3 or 1=1"}},
       "Remessa: pContaCaixa '3 or 1=1' não é um número inteiro."},
      {{{"pCodigoEscrit", "1"}, {"pContaCaixa", "3"}, {"pData", "31/02/2025"}},
       "Remessa: pData '31/02/2025' não é uma data (dd/mm/aaaa)."},
      {{{"pCodigoEscrit", "1"}, {"pContaCaixa", "3"}, {"pNotaInicial", "x"}},
       "Remessa: pNotaInicial 'x' não é um número inteiro."},
  };
  for (const auto &c : cases) {
    auto p = provider(c.params);
    try {
      p->Executar();
      ADD_FAILURE() << c.message;
    } catch (const EnParam &e) { // the user's value: the host names it and exits 2
      EXPECT_EQ(std::string(e.what()), c.message);
      EXPECT_NE(std::string(c.message).find(" " + e.ParamName()), std::string::npos) << e.ParamName();
    }
    EXPECT_EQ(p->Params()->GetValues("pCds"), "") << "no rows handed over";
  }
}
