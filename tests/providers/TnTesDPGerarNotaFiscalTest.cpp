// The invoice-generation provider stand-in on a small database: which
// contracts get an invoice and with which items, the values and taxes, the
// numbering, order, due dates and accounts, bad parameters, and that a run
// refills its data sets in place and stores nothing.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "TestDatabase.h"
#include "app/Conexao.h"
#include "app/Queries.h"
#include "data/ClientDataSet.h"
#include "engine/Modules.h"
#include "engine/Report.h"
#include "providers/TnTesDPGerarNotaFiscal.h"
#include "rtl/Exceptions.h"
#include "rtl/Reference.h"
#include "rtl/SysUtils.h"

using namespace nrw;

namespace {

using Params = std::map<std::string, std::string>;
using Lista = std::vector<std::string>;

// Office 1 bills clients 10 (withholding), 20 (in dollars from this month)
// and 30 (a contract ending after the base date); client 40's contract ended
// before it. Office 2 bills client 10 a service that starts next month.
class GerarNotaFiscal : public ::testing::Test {
protected:
  // Used by every test through Notas, Itens and Executar. SetUp creates it after the connection
  // opens, TearDown releases it before closing the connection, and
  // BadParametersRaiseBeforeAnyQuery replaces it for each case.
  test::TestDatabase db;
  std::unique_ptr<TnDMPowerParam> provedor;

  void SetUp() override {
    // Service 9's type -1 makes it a deduction, which is why invoice 1's net loses its 50,00;
    // service 12 appears only as the balance-sheet fee item, and service 5 only in
    // GrossBaseAndNet.
    db.insert("SERVICOESCRIT", "CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, TIPOSERVICO",
              {{1, "Honorários", 1},
               {2, "Reembolso", 2},
               {3, "Escrituração", 1},
               {5, "Ajuste", 0},
               {9, "Desconto", -1},
               {12, "Balanço", 1}});
    // IRRF marks the clients with withholding: client 10's invoice carries IRRF, PIS, COFINS and
    // CSLL, client 20's none, and client 30's would but each falls under the minimum.
    db.insert("CLIENTE", "CODIGOCLIENTE, RAZAOSOCIALCLIENTE, IRRF",
              {{10, "Beta Ltda", 1}, {20, "Alfa SA", 0}, {30, "Gama ME", 1}, {40, "Delta", 0}});
    // Client 30's contract has neither account nor due day and ends 2026-01-15, after the base
    // date 10/01/2026, so it is still billed; client 40's ended 2026-01-05 and is not.
    db.insert("SERVICOCONTRATO", "CODIGOESCRIT, CODIGOCLIENTE, CODIGOCAIXACONTA, DIAVCTO, DATABAIXACLIENTE",
              {{1, 10, 7, 31, nullptr},
               {1, 20, 8, 10, nullptr},
               {1, 30, nullptr, nullptr, "2026-01-15"},
               {1, 40, 7, 10, "2026-01-05"},
               {2, 10, 9, 5, nullptr}});
    // Against the base date: 1/10/3 ended 2025-12-01, a month earlier, and is dropped; 1/10/9 ends
    // 2026-01-01, the base date's month, and is kept; 2/10/1 starts 2026-02-01 and is not yet
    // valid.
    db.insert("SERVICOFIXO",
              "CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, CODIGOMOEDA, VALORSERVICOFIXO, COMPETINICIALVALID, "
              "COMPETFINALVALID",
              {{1, 10, 1, 0, 1000.0, "2025-01-01", nullptr},
               {1, 10, 3, 0, 200.0, "2025-01-01", "2025-12-01"},
               {1, 10, 9, 0, 50.0, "2025-01-01", "2026-01-01"},
               {1, 20, 1, 1, 100.125, "2026-01-01", nullptr},
               {1, 30, 1, 0, 10.004, "2024-01-01", nullptr},
               {1, 40, 1, 0, 99.0, "2024-01-01", nullptr},
               {2, 10, 1, 0, 300.0, "2026-02-01", nullptr}});
    db.insert("MOEDA", "CODIGOMOEDA, NOMEMOEDA", {{1, "Dólar"}});
    // With base date 10/01/2026, the latest quote at or before it is 5.0 of 2026-01-08, so 100.125
    // × 5 = 500.625 rounds to 500,63; the 2026-01-12 quote comes later and is ignored.
    db.insert("COTACAO", "CODIGOMOEDA, DATACOTACAO, VALORCOTACAO",
              {{1, "2026-01-02", 4.0}, {1, "2026-01-08", 5.0}, {1, "2026-01-12", 6.0}});
    // The row with series S and number 1 is already invoiced and appears in no case. The other
    // four are uninvoiced, dated 2025-12-20, 2026-01-02, 2026-01-05 and 2026-01-07, and the period
    // filters in Selection pick from them.
    db.insert("SERVICOVARIAVEL",
              "CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, DATASERVVAR, VALORTOTALSERVVAR, SERIENS, NUMERONS",
              {{1, 10, 2, "2026-01-05", 40.0, nullptr, nullptr},
               {1, 10, 1, "2026-01-06", 99.0, "S", 1},
               {1, 20, 3, "2025-12-20", 70.0, nullptr, nullptr},
               {2, 10, 3, "2026-01-07", 150.0, nullptr, nullptr},
               {1, 10, 2, "2026-01-02", 15.0, nullptr, nullptr}});
    // The fixture's handle is closed before the application connection opens the same file.
    db.close();
    nDMConexao()->Open(db.path());
    // Its two data sets exist from creation on: BadParametersRaiseBeforeAnyQuery reads Notas on a
    // fresh provider after a failed run.
    provedor = CriarDMNovoAs<TnDMPowerParam>("TnTesDPGerarNotaFiscal");
  }
  void TearDown() override {
    provedor.reset();
    nDMConexao()->Close();
  }

  // Both look the data set up by name on each call, so ARunRefillsTheSameDataSetsAndStoresNothing
  // can compare their addresses across runs.
  TnClientDataSet &Notas() const { return *CDS(provedor->FindComponent("cdsServicoNota")); }
  TnClientDataSet &Itens() const { return *CDS(provedor->FindComponent("cdsServicoNotaItem")); }

  // The base date 10/01/2026 and the fixed services, unless `params` says otherwise.
  void Executar(const Params &params = {}) {
    // Parameters are set on the shared provider and keep their values between calls. A key that is
    // neither in these six defaults nor in `params` still holds what an earlier call gave it, so
    // the case loops clear such keys first.
    Params p = {{"pDataBase", "10/01/2026"}, {"pGerarValorServicoFixo", "1"},  {"pSerie", "S"},
                {"pNumeroInicialNota", "1"}, {"pPeriodoBase", "Janeiro/2026"}, {"pFormaPgto", "2"}};
    for (const auto &[k, v] : params)
      p[k] = v;
    for (const auto &[k, v] : p)
      provedor->Params()->Param(k)->SetValue(v);
    provedor->Executar();
  }

  // "series number office client" of every invoice.
  Lista Chaves() const {
    Lista out;
    TnClientDataSet &n = Notas();
    for (n.First(); !n.Eof(); n.Next())
      out.push_back(n.FieldByName("SerieNS")->AsString() + " " + n.FieldByName("NumeroNS")->AsString() + " " +
                    n.FieldByName("CodigoEscrit")->AsString() + " " + n.FieldByName("CodigoCliente")->AsString());
    // Leaves the cursor on the first invoice, which the RecNo check in
    // OneInvoicePerActiveContractWithItems sees.
    n.First();
    return out;
  }
  // "number: service=value ..." of every invoice's items, in order.
  Lista ItensPorNota() const {
    Lista out;
    TnClientDataSet &i = Itens();
    std::string atual;
    int numero = -1;
    // A new entry starts whenever NumeroNS changes, so the items of one invoice must be adjacent.
    // The -1 start means no entry is open yet, and an empty data set gives an empty list. Amounts
    // come out with a comma, as in "1: 1=1000,00 9=50,00".
    for (i.First(); !i.Eof(); i.Next()) {
      if (i.FieldByName("NumeroNS")->AsInteger() != numero) {
        if (numero >= 0)
          out.push_back(atual);
        numero = i.FieldByName("NumeroNS")->AsInteger();
        atual = IntToStr(numero) + ":";
      }
      atual += " " + i.FieldByName("CodigoServicoEscrit")->AsString() + "=" +
               FormatFloat("0.00", i.FieldByName("ValorTotalServNotaItem")->AsFloat());
    }
    if (numero >= 0)
      out.push_back(atual);
    return out;
  }
  // A column of the invoice of `numero`, as text (amounts as "0,00").
  std::string Nota(int numero, const char *coluna) const {
    TnClientDataSet &n = Notas();
    for (n.First(); !n.Eof(); n.Next())
      if (n.FieldByName("NumeroNS")->AsInteger() == numero) {
        const TField *f = n.FieldByName(coluna);
        const std::string texto = f->DataType() == ftFloat      ? FormatFloat("0.00", f->AsFloat())
                                  : f->DataType() == ftDateTime ? DateToStr(f->AsDateTime())
                                                                : f->AsString();
        n.First();
        return texto;
      }
    // A missing invoice yields readable text, so the failed expectation names the number it looked
    // for.
    return "(no invoice " + IntToStr(numero) + ")";
  }
};

TEST_F(GerarNotaFiscal, OneInvoicePerActiveContractWithItems) {
  Executar();
  // Client 40's contract ended before the base date; office 2's service starts later.
  EXPECT_EQ(Chaves(), (Lista{"S 1 1 10", "S 2 1 20", "S 3 1 30"}));
  // The expired fixed service is left out, the one ending in the base date's month kept;
  // the dollar quote is the latest up to the base date (5.00), the value rounded.
  EXPECT_EQ(ItensPorNota(), (Lista{"1: 1=1000,00 9=50,00", "2: 1=500,63", "3: 1=10,00"}));
  EXPECT_EQ(Notas().RecNo(), 1);
  // Client 10's base is 1000,00 less the 50,00 deduction, 950,00. The expected taxes are 2% ISS
  // (19,00), 1.5% IRRF (14,25), 0.65% PIS (6,175 shown as 6,18), 3% COFINS and 1% CSLL. The net,
  // 891,57, is 1000,00 less the four withheld taxes (58,43) and the deduction; ISS is not
  // withheld.
  const Params nota1 = {{"CodigoCliente", "10"},         {"RazaoSocialCliente", "Beta Ltda"},
                        {"PeriodoNota", "Janeiro/2026"}, {"DataEmissaoNS", "10/01/2026"},
                        {"DataBaseNS", "10/01/2026"},    {"CodigoCaixaConta", "7"},
                        {"ValorBruto", "1000,00"},       {"ValorISS", "19,00"},
                        {"ValorIRRF", "14,25"},          {"ValorPIS", "6,18"},
                        {"ValorCOFINS", "28,50"},        {"ValorCSLL", "9,50"},
                        {"ValorINSS", "0,00"},           {"ValorISSRetido", "0,00"},
                        {"ValorLiquido", "891,57"}};
  for (const auto &[coluna, valor] : nota1)
    EXPECT_EQ(Nota(1, coluna.c_str()), valor) << coluna;
  // No withholding for client 20; client 30's taxes stay under the 10.00 minimums.
  EXPECT_EQ(Nota(2, "ValorISS"), "10,01");
  EXPECT_EQ(Nota(2, "ValorIRRF"), "0,00");
  EXPECT_EQ(Nota(2, "ValorLiquido"), "500,63");
  EXPECT_EQ(Nota(3, "ValorIRRF"), "0,00");
  EXPECT_EQ(Nota(3, "ValorPIS"), "0,00");
  EXPECT_EQ(Nota(3, "ValorISS"), "0,20");
  EXPECT_EQ(Nota(3, "ValorLiquido"), "10,00");
  EXPECT_EQ(Nota(3, "CodigoCaixaConta"), "");
}

// Gross counts billing and reimbursements; the base leaves reimbursements
// out and takes deductions off; a type-0 service counts in neither.
TEST_F(GerarNotaFiscal, GrossBaseAndNet) {
  // Adds a 30,00 reimbursement and a 7,00 type-0 item to client 10. The gross of 1030,00 takes the
  // 30,00 but not the 7,00, the base stays 950,00 so ISS is unchanged, and the net is 891,57 plus
  // 30,00.
  db.insert("SERVICOFIXO",
            "CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, CODIGOMOEDA, VALORSERVICOFIXO, COMPETINICIALVALID",
            {{1, 10, 2, 0, 30.0, "2025-01-01"}, {1, 10, 5, 0, 7.0, "2025-01-01"}});
  Executar({{"pCodigoEscrit", "1"}, {"pCliente", "10"}});
  EXPECT_EQ(ItensPorNota(), (Lista{"1: 1=1000,00 2=30,00 5=7,00 9=50,00"}));
  EXPECT_EQ(Nota(1, "ValorBruto"), "1030,00");
  EXPECT_EQ(Nota(1, "ValorISS"), "19,00");
  EXPECT_EQ(Nota(1, "ValorLiquido"), "921,57");
}

TEST_F(GerarNotaFiscal, Selection) {
  // In "by name" the invoices go Alfa (20), Beta (10), Gama (30); the default order puts office
  // 2's client 10 between office 1's clients 10 and 20. The fee item is 10.5% of 1000,00 = 105,00,
  // of 500,63 = 52,57 and of 10,00 = 1,05. Without dates, all four uninvoiced variable rows count,
  // but with fixed services off client 30 gets no invoice.
  struct Caso {
    const char *nome;
    Params params;
    Lista chaves, itens;
  } casos[] = {
      {"office 2 has no valid fixed service", {{"pCodigoEscrit", "2"}}, {}, {}},
      {"clients 20 to 30", {{"pCliente", "20-30"}}, {"S 1 1 20", "S 2 1 30"}, {"1: 1=500,63", "2: 1=10,00"}},
      {"services 9 only", {{"pServico", "9"}}, {"S 1 1 10"}, {"1: 9=50,00"}},
      {"by name",
       {{"pOrdenacao", "2"}},
       {"S 1 1 20", "S 2 1 10", "S 3 1 30"},
       {"1: 1=500,63", "2: 1=1000,00 9=50,00", "3: 1=10,00"}},
      // Uninvoiced variable services of the period; here office 2's contract gets an invoice too.
      {"variable services",
       {{"pGerarValoresServicoVariavel", "1"}, {"pDataInicial", "04/01/2026"}, {"pDataFinal", "31/01/2026"}},
       {"S 1 1 10", "S 2 2 10", "S 3 1 20", "S 4 1 30"},
       {"1: 1=1000,00 2=40,00 9=50,00", "2: 3=150,00", "3: 1=500,63", "4: 1=10,00"}},
      {"variable services without dates",
       {{"pGerarValoresServicoVariavel", "1"}, {"pGerarValorServicoFixo", "0"}},
       {"S 1 1 10", "S 2 2 10", "S 3 1 20"},
       {"1: 2=15,00 2=40,00", "2: 3=150,00", "3: 3=70,00"}},
      {"nothing to generate", {{"pGerarValorServicoFixo", "0"}}, {}, {}},
      {"items by description",
       {{"pOrdenaServicoEscrit", "2"},
        {"pGerarValoresServicoVariavel", "1"},
        {"pCliente", "10"},
        {"pCodigoEscrit", "1"}},
       {"S 1 1 10"},
       {"1: 9=50,00 1=1000,00 2=15,00 2=40,00"}},
      // 10,5% of the fixed billing items (not of the discount).
      {"balance-sheet fee",
       {{"pHonorarioBalanco", "1"}, {"pHBCodigoServicoEscrit", "12"}, {"pPorcentagem", "10,5"}},
       {"S 1 1 10", "S 2 1 20", "S 3 1 30"},
       {"1: 1=1000,00 9=50,00 12=105,00", "2: 1=500,63 12=52,57", "3: 1=10,00 12=1,05"}},
      {"numbering",
       {{"pSerie", "X"}, {"pNumeroInicialNota", "41"}},
       {"X 41 1 10", "X 42 1 20", "X 43 1 30"},
       {"41: 1=1000,00 9=50,00", "42: 1=500,63", "43: 1=10,00"}},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nome);
    // The shared provider keeps the previous case's values and Executar resets only its six
    // defaults, so every case first blanks the selection and option keys.
    for (const char *p : {"pCodigoEscrit", "pCliente", "pServico", "pOrdenacao", "pOrdenaServicoEscrit",
                          "pGerarValoresServicoVariavel", "pDataInicial", "pDataFinal", "pHonorarioBalanco"})
      provedor->Params()->Param(p)->SetValue("");
    Executar(c.params);
    EXPECT_EQ(Chaves(), c.chaves);
    EXPECT_EQ(ItensPorNota(), c.itens);
  }
}

// A variable service's item carries the quantity it was recorded with, a
// fraction of an hour too (one when none was); a fixed service's is one.
TEST_F(GerarNotaFiscal, TheQuantityOfAVariableService) {
  // Only office 1, with variable services and no dates: the 15,00 row gets 0.5 and client 20's
  // December row gets 7, while the 40,00 row has no quantity and shows 1, like every fixed item.
  db.exec("update SERVICOVARIAVEL set QTDADESERVVAR = 0.5 where CODIGOCLIENTE = 10 and DATASERVVAR = '2026-01-02'");
  db.exec("update SERVICOVARIAVEL set QTDADESERVVAR = 7 where CODIGOCLIENTE = 20");
  Executar({{"pGerarValoresServicoVariavel", "1"}, {"pCodigoEscrit", "1"}});
  Lista quantidades;
  TnClientDataSet &i = Itens();
  for (i.First(); !i.Eof(); i.Next())
    quantidades.push_back(i.FieldByName("NumeroNS")->AsString() + ": " +
                          i.FieldByName("CodigoServicoEscrit")->AsString() + " x " +
                          i.FieldByName("QtdadeServNotaItem")->AsString());
  EXPECT_EQ(quantidades, (Lista{"1: 1 x 1", "1: 2 x 0,5", "1: 2 x 1", "1: 9 x 1", "2: 1 x 1", "2: 3 x 7", "3: 1 x 1"}));
}

// By client name and by description in the alphabet's order: "Ótica" before
// "Papelaria", "Ágio" before "Desconto".
TEST_F(GerarNotaFiscal, NamesAndDescriptionsInTheAlphabetsOrder) {
  // A byte comparison of UTF-8 text would put "Ó" and "Á" after every unaccented letter, so these
  // renames check that the sort follows the accented letter's base: Beta, Ótica, Papelaria; Ágio,
  // Desconto, Honorários.
  db.exec("update CLIENTE set RAZAOSOCIALCLIENTE = 'Ótica SA' where CODIGOCLIENTE = 20");
  db.exec("update CLIENTE set RAZAOSOCIALCLIENTE = 'Papelaria ME' where CODIGOCLIENTE = 30");
  db.exec("update SERVICOESCRIT set DESCRSERVICOESCRIT = 'Ágio' where CODIGOSERVICOESCRIT = 2");
  Executar({{"pOrdenacao", "2"}});
  EXPECT_EQ(Chaves(), (Lista{"S 1 1 10", "S 2 1 20", "S 3 1 30"}));
  // pOrdenacao is blanked because the shared provider still holds the 2 from the run before.
  Executar({{"pOrdenacao", ""},
            {"pOrdenaServicoEscrit", "2"},
            {"pGerarValoresServicoVariavel", "1"},
            {"pCliente", "10"},
            {"pCodigoEscrit", "1"}});
  EXPECT_EQ(ItensPorNota(), (Lista{"1: 2=15,00 2=40,00 9=50,00 1=1000,00"}));
}

TEST_F(GerarNotaFiscal, DatesAndAccounts) {
  // Client 10's due day 31 becomes 28/02/2026 and client 20's day 10 gives 10/02/2026. Client 30,
  // with no due day, gets the issue date a month on: 12/02/2026 when issued 12/01. Cash
  // (pFormaPgto 1) puts each due date on 10/01/2026 and takes the account from pCodigoCaixaConta
  // alone, blank when it is blank. "cash" leaves pDataVcto blank with pDesconsidDataVcto 1 and
  // still runs.
  struct Caso {
    const char *nome;
    Params params;
    std::string emissao, vcto1, vcto2, vcto3, conta1;
  } casos[] = {
      // Day 31 clipped to February; client 30's contract has no due day.
      {"contract due days", {}, "10/01/2026", "28/02/2026", "10/02/2026", "10/02/2026", "7"},
      {"issue date", {{"pDataEmissao", "12/01/2026"}}, "12/01/2026", "28/02/2026", "10/02/2026", "12/02/2026", "7"},
      {"one due date",
       {{"pDesconsidDataVcto", "1"}, {"pDataVcto", "20/02/2026"}},
       "10/01/2026",
       "20/02/2026",
       "20/02/2026",
       "20/02/2026",
       "7"},
      {"cash",
       {{"pFormaPgto", "1"}, {"pCodigoCaixaConta", "3"}, {"pDesconsidDataVcto", "1"}},
       "10/01/2026",
       "10/01/2026",
       "10/01/2026",
       "10/01/2026",
       "3"},
      {"cash without an account", {{"pFormaPgto", "1"}}, "10/01/2026", "10/01/2026", "10/01/2026", "10/01/2026", ""},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nome);
    // Clears the keys the previous case set; pFormaPgto needs no clearing since Executar resets it
    // to 2.
    for (const char *p : {"pDataEmissao", "pDesconsidDataVcto", "pDataVcto", "pCodigoCaixaConta"})
      provedor->Params()->Param(p)->SetValue("");
    Executar(c.params);
    EXPECT_EQ(Nota(1, "DataEmissaoNS"), c.emissao);
    EXPECT_EQ(Nota(1, "DataBaseNS"), "10/01/2026");
    EXPECT_EQ(Nota(1, "DataVcto"), c.vcto1);
    EXPECT_EQ(Nota(2, "DataVcto"), c.vcto2);
    EXPECT_EQ(Nota(3, "DataVcto"), c.vcto3);
    EXPECT_EQ(Nota(1, "CodigoCaixaConta"), c.conta1);
  }
}

// A fixed service in a currency without a usable quote at the base date
// (none up to it, an empty one, 0 or below, or a currency MOEDA lacks) is
// valued 0 with a note saying why, and the report handed over is warned,
// naming the currency, the date, the client and the service; without a
// report the run stops with the same words.
TEST_F(GerarNotaFiscal, AServiceWithoutAUsableQuoteIsNamed) {
  struct Caso {
    // In the first case, the base date 01/01/2026 comes before the earliest quote of 02/01/2026.
    const char *nome, *sql, *dataBase, *nota, *fato;
  } casos[] = {
      {"none up to the base date", "", "01/01/2026", "Sem cotação: Dólar até 01/01/2026",
       "Sem cotação: Dólar (moeda 1) até 01/01/2026"},
      {"an empty one", "update COTACAO set VALORCOTACAO = null where DATACOTACAO = '2026-01-08'", "10/01/2026",
       "Sem cotação: Dólar em 08/01/2026 está vazia", "Sem cotação: Dólar (moeda 1) em 08/01/2026 está vazia"},
      {"0", "update COTACAO set VALORCOTACAO = 0 where DATACOTACAO = '2026-01-08'", "10/01/2026",
       "Sem cotação: Dólar em 08/01/2026 é zero", "Sem cotação: Dólar (moeda 1) em 08/01/2026 é zero"},
      {"below 0", "update COTACAO set VALORCOTACAO = -5 where DATACOTACAO = '2026-01-08'", "10/01/2026",
       "Sem cotação: Dólar em 08/01/2026 é negativa", "Sem cotação: Dólar (moeda 1) em 08/01/2026 é negativa"},
      {"a currency MOEDA lacks", "update SERVICOFIXO set CODIGOMOEDA = 7 where CODIGOCLIENTE = 20", "10/01/2026",
       "Sem cotação: moeda 7 não cadastrada", "Sem cotação: moeda 7 não cadastrada"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nome);
    // The same rows serve every case, so the 2026-01-08 quote and client 20's currency are put
    // back before each case applies its own change.
    db.exec("update COTACAO set VALORCOTACAO = 5 where DATACOTACAO = '2026-01-08'");
    db.exec("update SERVICOFIXO set CODIGOMOEDA = 1 where CODIGOCLIENTE = 20");
    if (*c.sql)
      db.exec(c.sql);
    TnrwReport relatorio;
    // The report goes in through the text parameter pRelatorioProcesso as ReferenceText of its
    // address; a new report per case makes Messages hold only this run's warning.
    Executar({{"pDataBase", c.dataBase}, {"pRelatorioProcesso", ReferenceText(&relatorio)}});
    // Client 20's invoice, the second, keeps its item at 0,00, and its gross and net are 0,00 too.
    EXPECT_EQ(ItensPorNota()[1], "2: 1=0,00");
    EXPECT_EQ(Nota(2, "ValorBruto"), "0,00");
    EXPECT_EQ(Nota(2, "ValorLiquido"), "0,00");
    TnClientDataSet &itens = Itens();
    Lista notas; // "invoice: note" of every item that has one
    for (itens.First(); !itens.Eof(); itens.Next())
      if (const std::string obs = itens.FieldByName("ObsServNotaItem")->AsString(); !obs.empty())
        notas.push_back(itens.FieldByName("NumeroNS")->AsString() + ": " + obs);
    EXPECT_EQ(notas, (Lista{std::string("2: ") + c.nota}));
    const std::string fato =
        std::string(c.fato) + ", para o serviço 1 (Honorários) do cliente 20 (Alfa SA) no escritório 1";
    EXPECT_EQ(relatorio.Record().Messages(),
              (std::vector<std::pair<int, std::string>>{
                  {tmAviso, fato + "; o item vai com valor 0,00, fora do total e dos impostos da nota"}}));

    // Setting "0" drops the report while every other value stays, so the same run now raises the
    // bare fact, without the tail about the 0,00 item.
    provedor->Params()->Param("pRelatorioProcesso")->SetValue("0");
    try {
      provedor->Executar();
      ADD_FAILURE() << "no error";
    } catch (const Exception &e) {
      EXPECT_EQ(e.what(), fato);
    }
  }
}

// Each case builds a new provider so no earlier value leaks in. It logs every statement the
// connection runs and expects an EConvertError naming the bad value or parameter, an empty log and
// no invoices. "1/13/2026" has month 13; the blank due date fails because pDesconsidDataVcto is 1
// under the default payment way 2.
TEST_F(GerarNotaFiscal, BadParametersRaiseBeforeAnyQuery) {
  struct Caso {
    const char *nome;
    Params params;
    std::string mensagem;
  } casos[] = {
      {"office list", {{"pCodigoEscrit", "1;x"}}, "x"},
      {"client list", {{"pCliente", "abc"}}, "abc"},
      {"service list", {{"pServico", "1..a"}}, "1..a"},
      {"blank base date", {{"pDataBase", ""}}, "pDataBase"},
      {"base date", {{"pDataBase", "31/02/2026"}}, "pDataBase '31/02/2026'"},
      {"first number", {{"pNumeroInicialNota", "x"}}, "pNumeroInicialNota 'x'"},
      {"percentage",
       {{"pHonorarioBalanco", "1"}, {"pHBCodigoServicoEscrit", "12"}, {"pPorcentagem", "dez"}},
       "pPorcentagem 'dez'"},
      {"fee service", {{"pHonorarioBalanco", "1"}, {"pHBCodigoServicoEscrit", "1x"}}, "pHBCodigoServicoEscrit '1x'"},
      {"blank fee service", {{"pHonorarioBalanco", "1"}, {"pPorcentagem", "10"}}, "pHBCodigoServicoEscrit ''"},
      {"blank percentage", {{"pHonorarioBalanco", "1"}, {"pHBCodigoServicoEscrit", "12"}}, "pPorcentagem ''"},
      {"variable dates", {{"pGerarValoresServicoVariavel", "1"}, {"pDataInicial", "1/13/2026"}}, "pDataInicial"},
      {"one due date, blank", {{"pDesconsidDataVcto", "1"}, {"pDataVcto", ""}}, "pDataVcto"},
      {"cash account", {{"pFormaPgto", "1"}, {"pCodigoCaixaConta", "7a"}}, "pCodigoCaixaConta '7a'"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nome);
    provedor = CriarDMNovoAs<TnDMPowerParam>("TnTesDPGerarNotaFiscal");
    std::vector<StatementLogEntry> log;
    nDMConexao()->SetStatementLog(&log);
    try {
      Executar(c.params);
      ADD_FAILURE() << "no error";
    } catch (const EConvertError &e) {
      EXPECT_NE(std::string(e.what()).find(c.mensagem), std::string::npos) << e.what();
    }
    nDMConexao()->SetStatementLog(nullptr);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(Notas().IsEmpty());
  }
}

// The second run keeps the same data set objects and holds only client 20's invoice. After the
// connection closes, the database still has no SERVICONOTA rows, and the four uninvoiced variable
// services keep a null series.
TEST_F(GerarNotaFiscal, ARunRefillsTheSameDataSetsAndStoresNothing) {
  Executar();
  TnClientDataSet *notas = &Notas(), *itens = &Itens();
  Executar({{"pCliente", "20"}});
  EXPECT_EQ(&Notas(), notas);
  EXPECT_EQ(&Itens(), itens);
  EXPECT_EQ(Chaves(), (Lista{"S 1 1 20"}));
  EXPECT_EQ(ItensPorNota(), (Lista{"1: 1=500,63"}));
  nDMConexao()->Close();
  EXPECT_EQ(db.scalarText("select count(*) from SERVICONOTA"), "0");
  EXPECT_EQ(db.scalarText("select count(*) from SERVICOVARIAVEL where SERIENS is null"), "4");
}

// Parametros lists the 25 names and each must resolve through ParamUnCheck; Componentes names the
// two data sets Notas and Itens read.
TEST_F(GerarNotaFiscal, HoldsEveryParameterTheReportSets) {
  EXPECT_EQ(TnTesDPGerarNotaFiscal::Parametros().size(), 25u);
  for (const std::string &p : TnTesDPGerarNotaFiscal::Parametros())
    EXPECT_NE(provedor->Params()->ParamUnCheck(p), nullptr) << p;
  EXPECT_EQ(TnTesDPGerarNotaFiscal::Componentes(), (Lista{"cdsServicoNota", "cdsServicoNotaItem"}));
}

} // namespace
