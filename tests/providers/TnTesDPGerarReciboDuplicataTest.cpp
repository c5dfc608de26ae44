// The provider of receipts of bills received: made by name, the receipts of
// one office its parameters select, the columns and order the receipt report
// relies on, and its errors.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "TestDatabase.h"
#include "app/Conexao.h"
#include "app/SQLDataSet.h"
#include "data/ClientDataSet.h"
#include "engine/Modules.h"
#include "engine/Report.h"
#include "providers/TnTesDPGerarReciboDuplicata.h"
#include "rtl/Exceptions.h"
#include "rtl/Reference.h"

using namespace nrw;

namespace {

using Params = std::map<std::string, std::string>;

// Office 1: clients 20 (Beta) and 10 (Alfa); document B2 received twice.
// Office 2: one receipt of client 10.
class ReciboProvider : public ::testing::Test {
protected:
  void SetUp() override {
    db.insert("CLIENTE", "CODIGOCLIENTE, RAZAOSOCIALCLIENTE", {{10, "Alfa Ltda"}, {20, "Beta SA"}});
    db.insert("CONTARECEBER", "CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, VALORCR",
              {{1, "A1", 20, 100.0}, {1, "B2", 10, 200.0}, {1, "C3", 10, 300.0}, {2, "D4", 10, 400.0}});
    db.insert("CONTARECEBIDA",
              "CODIGOESCRIT, NUMERODCTOCR, SEQCR, DATARCTOCR, VALORRCTOCR, MULTARCTOCR, JURORCTOCR, "
              "DESCONTORCTOCR, VALORTARIFA, OBSERVRCTO",
              {{1, "A1", 1, "2025-03-10", 100.0, 0.0, 0.0, 0.0, 2.5, nullptr},
               {1, "C3", 1, "2025-02-28", 300.0, 6.0, 3.0, 0.0, 0.0, "Com atraso"},
               {1, "B2", 2, "2025-03-31", 150.0, 0.0, 0.0, 1.0, 0.0, nullptr},
               {1, "B2", 1, "2025-03-01", 50.0, 0.0, 0.0, 0.0, 0.0, nullptr},
               {2, "D4", 1, "2025-03-15", 400.0, 0.0, 0.0, 0.0, 0.0, nullptr}});
    db.close();
    nDMConexao()->Open(db.path());
  }
  void TearDown() override { nDMConexao()->Close(); }

  std::unique_ptr<TnDMPowerParam> provider(const Params &params) {
    auto p = ModuleAs<TnDMPowerParam>(CriarDMNovo("TnTesDPGerarReciboDuplicata"));
    p->Params()->Param("pReferReport")->SetValue(ReferenceText(&report));
    for (const auto &[name, value] : params)
      p->Params()->Param(name)->SetValue(value);
    return p;
  }

  static TnClientDataSet &rows(TnDMPowerParam &p) {
    auto *ds = dynamic_cast<TnClientDataSet *>(p.FindComponent("nSQLReciboDuplicata"));
    if (!ds)
      throw Exception("no nSQLReciboDuplicata");
    return *ds;
  }

  // "document/sequence date" of the rows, in their order.
  static std::string recibos(TnDMPowerParam &p) {
    TnClientDataSet &ds = rows(p);
    std::string out;
    for (ds.First(); !ds.Eof(); ds.Next())
      out += (out.empty() ? "" : ",") + ds.FieldByName("NumeroDctoCR")->AsString() + "@" +
             ds.FieldByName("DataRctoCR")->AsString();
    return out;
  }

  test::TestDatabase db;
  TnrwReport report;
};

} // namespace

TEST_F(ReciboProvider, RegisteredUnderItsClassNameWithItsParameters) {
  EXPECT_TRUE(ModuleRegistered("TnTesDPGerarReciboDuplicata"));
  auto p = provider({});
  EXPECT_NE(dynamic_cast<TnTesDPGerarReciboDuplicata *>(p.get()), nullptr);
  for (const char *name : {"pNumeroDcto", "pDataInicial", "pDataFinal", "pReferReport", "pCodigoEscrit"})
    EXPECT_NE(p->Params()->ParamUnCheck(name), nullptr) << name;
  EXPECT_FALSE(p->Cancelado());
}

// By client code, document and sequence; a blank bound leaves its side open.
TEST_F(ReciboProvider, ReceiptsOfTheOfficeInThePeriodAndDocument) {
  struct Case {
    const char *what;
    Params params;
    const char *receipts;
  } cases[] = {
      {"every date", {{"pCodigoEscrit", "1"}}, "B2@01/03/2025,B2@31/03/2025,C3@28/02/2025,A1@10/03/2025"},
      {"from", {{"pCodigoEscrit", "1"}, {"pDataInicial", "01/03/2025"}}, "B2@01/03/2025,B2@31/03/2025,A1@10/03/2025"},
      {"until, bounds inclusive",
       {{"pCodigoEscrit", "1"}, {"pDataFinal", "01/03/2025"}},
       "B2@01/03/2025,C3@28/02/2025"},
      {"both", {{"pCodigoEscrit", "1"}, {"pDataInicial", "02/03/2025"}, {"pDataFinal", "30/03/2025"}}, "A1@10/03/2025"},
      {"one document", {{"pCodigoEscrit", "1"}, {"pNumeroDcto", " B2 "}}, "B2@01/03/2025,B2@31/03/2025"},
      {"a document text with a quote is only a value", {{"pCodigoEscrit", "1"}, {"pNumeroDcto", "B2' or '1'='1"}}, ""},
      {"other office", {{"pCodigoEscrit", "2"}}, "D4@15/03/2025"},
      {"no office rows", {{"pCodigoEscrit", "3"}}, ""},
  };
  for (const auto &c : cases) {
    auto p = provider(c.params);
    p->Executar();
    EXPECT_EQ(recibos(*p), c.receipts) << c.what;
  }
}

TEST_F(ReciboProvider, TheElevenColumnsOfAReceipt) {
  auto p = provider({{"pCodigoEscrit", "1"}, {"pNumeroDcto", "C3"}});
  p->Executar();
  TnClientDataSet &ds = rows(*p);
  EXPECT_NE(dynamic_cast<TnSQLDataSet *>(&ds), nullptr);
  ds.First();
  std::string row;
  for (const char *c : {"NumeroDctoCR", "DataRctoCR", "ValorRctoCR", "MultaRctoCR", "JuroRctoCR", "DescontoRctoCR",
                        "ValorTarifa", "ValorCR", "ObservRcto", "CodigoCliente", "RazaoSocialCliente"})
    row += ds.FieldByName(c)->AsString() + "|";
  EXPECT_EQ(row, "C3|28/02/2025|300|6|3|0|0|300|Com atraso|10|Alfa Ltda|");
}

// The same component on every run, with the rows of the last one.
TEST_F(ReciboProvider, RunPerOfficeRefreshesItsComponent) {
  auto p = provider({{"pCodigoEscrit", "1"}});
  p->Executar();
  TnClientDataSet *first = &rows(*p);
  p->Params()->Param("pCodigoEscrit")->SetValue("2");
  p->Executar();
  EXPECT_EQ(&rows(*p), first);
  EXPECT_EQ(recibos(*p), "D4@15/03/2025");
}

TEST_F(ReciboProvider, BadParametersNameTheParameterBeforeAnyQuery) {
  struct Case {
    const char *what;
    Params params;
    const char *message;
  } cases[] = {
      {"office missing", {}, "informe pCodigoEscrit"},
      {"office not a number", {{"pCodigoEscrit", "um"}}, "pCodigoEscrit 'um'"},
      {"bad start", {{"pCodigoEscrit", "1"}, {"pDataInicial", "31/02/2025"}}, "pDataInicial '31/02/2025'"},
      {"bad end", {{"pCodigoEscrit", "1"}, {"pDataFinal", "ontem"}}, "pDataFinal 'ontem'"},
      {"no report", {{"pCodigoEscrit", "1"}, {"pReferReport", ""}}, "pReferReport '' não indica um relatório"},
      {"report 0", {{"pCodigoEscrit", "1"}, {"pReferReport", "0"}}, "pReferReport '0' não indica um relatório"},
      {"not a reference", {{"pCodigoEscrit", "1"}, {"pReferReport", "x1"}}, "pReferReport 'x1'"},
  };
  for (const auto &c : cases) {
    auto p = provider(c.params);
    try {
      p->Executar();
      ADD_FAILURE() << c.what << ": no error";
    } catch (const Exception &e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
    }
    EXPECT_FALSE(rows(*p).Active()) << c.what;
  }
}

// A reference must name a live report: a freed one or another object is refused.
TEST_F(ReciboProvider, TheReportReferenceMustNameALiveReport) {
  std::string freed;
  {
    TnrwReport gone;
    freed = ReferenceText(&gone);
  }
  TnClientDataSet other;
  for (const std::string &ref : {freed, ReferenceText(&other)}) {
    auto p = provider({{"pCodigoEscrit", "1"}, {"pReferReport", ref}});
    EXPECT_THROW(p->Executar(), Exception) << ref;
  }
}
