// The receivables summary run through its plug-in on small databases: the
// pending balance, billing and receipts blocks with and without the office
// break, both layouts, the clients entering and leaving, pages and errors.
//
// Monthly runs use the base date 15/06/2025 (pending at 30/06, billing of
// June, receipts of July); three-month runs 15/08/2025 (pending at 30/06,
// billing of July, receipts from 15/08 to 31/08, clients of July).
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Render.h"
#include "ReportFixture.h"
#include "ReportSession.h"
#include "TestDatabase.h"
#include "app/Conexao.h"
#include "engine/Definition.h"
#include "engine/Report.h"
#include "rtl/Exceptions.h"

using namespace nrw;

namespace {

using test::Com;
using test::Params;
using test::V;
using Lista = std::vector<std::string>;
using K = TnrwRunEvent::Kind;

const char *const kNome = "nTesORDemonstContasReceb";

const Params kMensal = {{"pDataBase", "15/06/2025"}, {"pEhRelMensal", "1"}, {"pQuebraEscrit", "1"}};
const Params kTrimestral = {{"pDataBase", "15/08/2025"}, {"pEhRelMensal", "0"}, {"pQuebraEscrit", "1"}};
// Three offices and three clients; client 20 has a contract with offices 1 and 2.
class DemonstContasRecebTest : public test::ReportFixture {
protected:
  DemonstContasRecebTest() : ReportFixture(kNome) {}
  void SetUp() override {
    db.insert("PESSOAFINANCEIRO", "CODIGOPESSOAFIN, NOME",
              {{1, "Escritório Centro"},
               {2, "Escritório Norte"},
               {3, "Escritório Sul"},
               {10, "Alfa"},
               {20, "Beta"},
               {30, "Gama"}});
    db.insert("CLIENTE", "CODIGOCLIENTE, RAZAOSOCIALCLIENTE, DATAINICIOATIVCLIENTE",
              {{10, "Alfa Ltda", "2020-01-01"}, {20, "Beta SA", "2020-01-01"}, {30, "Gama ME", "2020-01-01"}});
    db.insert("SERVICOCONTRATO", "CODIGOESCRIT, CODIGOCLIENTE", {{1, 10}, {1, 20}, {2, 20}, {3, 30}});
  }

  // office, document, client, issue, due date, value, status
  void receber(std::initializer_list<DbRow> rows) {
    db.insert("CONTARECEBER", "CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAEMISSAOCR, DATAVCTOCR, VALORCR, STATUSCR",
              rows);
  }
  // office, document, sequence, date, received, discount, fine, interest, tariff, credit
  void recebidas(std::initializer_list<DbRow> rows) {
    db.insert("CONTARECEBIDA",
              "CODIGOESCRIT, NUMERODCTOCR, SEQCR, DATARCTOCR, VALORRCTOCR, DESCONTORCTOCR, MULTARCTOCR, "
              "JURORCTOCR, VALORTARIFA, VALORDEVOLVER",
              rows);
  }
  // office, series, number, client, issue, cash (1) or term (2), net value, cancelled
  void notas(std::initializer_list<DbRow> rows) {
    db.insert("SERVICONOTA",
              "CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, VISTAPRAZO, "
              "VALORLIQUIDO, CANCELADANS",
              rows);
  }
};

// The values of the run's only section 9.
const TnrwRunEvent &Valores(const TnrwRunRecord &r) {
  const TnrwRunEvent *achado = nullptr;
  for (const auto *e : r.Sections())
    if (e->section == 9) {
      EXPECT_EQ(achado, nullptr) << "more than one summary";
      achado = e;
    }
  if (!achado)
    throw std::runtime_error("no summary printed");
  return *achado;
}

// The record as short lines: "8 <C1>", "9 V1|V2|..." (seven or twelve values),
// "10", "11 <E1>", "12", "13 <S1>", and with `paginas` the page events.
Lista Linhas(const TnrwRunRecord &r, int valores, bool paginas = false) {
  Lista out;
  for (const TnrwRunEvent &e : r.events) {
    if (e.kind == K::PageEnd && paginas)
      out.push_back("page end (" + e.detail + ")");
    if (e.kind != K::Section || e.section == 1)
      continue;
    std::string linha = std::to_string(e.section);
    switch (e.section) {
    case 8:
      linha += " " + V(e, "C1") + (paginas ? " page " + std::to_string(e.pageNo) : "");
      break;
    case 9:
      for (int i = 1; i <= valores; ++i)
        linha += (i == 1 ? " " : "|") + V(e, "V" + std::to_string(i));
      break;
    case 11:
      linha += " " + V(e, "E1");
      break;
    case 13:
      linha += " " + V(e, "S1");
      break;
    default:
      break;
    }
    out.push_back(linha);
  }
  return out;
}

// Pending 100 (due in May, open), term billing 50 and receipts 200 of a
// receivable due after the pending date; no discount.
TEST_F(DemonstContasRecebTest, ThePendingBillingAndReceiptsExample) {
  receber({{1, "P1", 10, "2025-05-02", "2025-05-20", 100.0, 1},
           {1, "M1", 10, "2025-06-05", "2025-07-10", 50.0, 1},
           {1, "T1", 10, "2025-07-05", "2025-08-10", 50.0, 1},
           {1, "R1", 10, "2025-03-01", "2025-09-10", 200.0, 3},
           {1, "R2", 10, "2025-03-01", "2025-09-10", 200.0, 3}});
  recebidas({{1, "R1", 1, "2025-07-15", 200.0, 0.0, 0.0, 0.0, 0.0, 0.0},
             {1, "R2", 1, "2025-08-20", 200.0, 0.0, 0.0, 0.0, 0.0, 0.0}});
  EXPECT_EQ(Linhas(run(kMensal), 7), (Lista{"8 Financeiro", "9 100,00|50,00|150,00|200,00|0,00|0,00|0,00"}));
  // Three-month: the same amounts leave a negative balance, kept as it is.
  EXPECT_EQ(Linhas(run(kTrimestral), 12),
            (Lista{"8 Financeiro", "9 100,00|50,00|0,00|50,00|150,00|200,00|0,00|0,00|0,00|0,00|0,00|-50,00"}));
}

// P1 is open and partly paid up to the pending date (A1 300, A2 100); P2
// was due by then and settled later (A3 80); P3 is due later but a receipt
// before the pending date lowers the balance all the same (A2 40).
TEST_F(DemonstContasRecebTest, PendingBalanceOfEachLayout) {
  receber({{1, "P1", 10, "2025-05-01", "2025-06-10", 300.0, 2},
           {1, "P2", 10, "2025-05-01", "2025-06-20", 80.0, 3},
           {1, "P3", 10, "2025-05-01", "2025-07-20", 100.0, 2}});
  recebidas({{1, "P1", 1, "2025-06-20", 100.0, 0.0, 0.0, 0.0, 0.0, 0.0},
             {1, "P2", 1, "2025-07-05", 80.0, 0.0, 0.0, 0.0, 0.0, 0.0},
             {1, "P3", 1, "2025-06-25", 40.0, 0.0, 0.0, 0.0, 0.0, 0.0}});
  struct Caso {
    const char *nome;
    Params params;
    std::string pendente;
  } casos[] = {
      {"monthly: A1 - A2 + A3", kMensal, "240,00"},
      {"three-month: A1 - A2", kTrimestral, "160,00"},
      {"monthly by office", Com(kMensal, {{"pQuebraEscrit", "2"}}), "240,00"},
      {"three-month by office", Com(kTrimestral, {{"pQuebraEscrit", "2"}}), "160,00"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(V(Valores(run(c.params)), "V1"), c.pendente);
  }
}

// Office 1 has every block; office 2 only cash invoices (one of them
// cancelled, which bills nothing); office 3 only receipts. Each on its own
// page, numbered from 1, in office order.
TEST_F(DemonstContasRecebTest, OfficeBreakGivesEveryOfficeItsRowAndPage) {
  receber({{1, "P1", 10, "2025-05-01", "2025-06-10", 300.0, 1},
           {1, "T1", 20, "2025-07-03", "2025-08-10", 70.0, 1},
           {3, "G1", 30, "2025-03-01", "2025-09-10", 90.0, 3}});
  recebidas({{1, "P1", 1, "2025-06-20", 100.0, 0.0, 0.0, 0.0, 0.0, 0.0},
             {3, "G1", 1, "2025-08-20", 90.0, 4.0, 2.0, 1.0, 1.5, 5.0}});
  notas({{2, "A", 1, 20, "2025-07-10", 1, 120.0, "0"},
         {2, "A", 2, 20, "2025-07-11", 1, 500.0, "1"},
         {1, "A", 3, 10, "2025-07-12", 1, 30.0, "0"}});
  auto &r = run(Com(kTrimestral, {{"pQuebraEscrit", "2"}}));
  EXPECT_EQ(Linhas(r, 12, true), (Lista{"8 0001 Escritório Centro page 1",
                                        "9 200,00|100,00|30,00|70,00|300,00|0,00|0,00|0,00|0,00|0,00|0,00|300,00",
                                        "page end (pending)", "8 0002 Escritório Norte page 1",
                                        "9 0,00|120,00|120,00|0,00|120,00|0,00|0,00|0,00|0,00|0,00|0,00|120,00",
                                        "page end (pending)", "8 0003 Escritório Sul page 1",
                                        "9 0,00|0,00|0,00|0,00|0,00|90,00|2,00|1,00|4,00|1,50|5,00|-94,00"}));
  Lista progresso;
  for (const auto *e : r.Of(K::Progress))
    progresso.push_back(std::to_string(e->position) + "/" + std::to_string(e->total));
  EXPECT_EQ(progresso, (Lista{"2/3", "3/3", "4/3"}));
}

// The monthly layout with the office break: A3 and the month filter of B2
// per office, receipts of the next month.
TEST_F(DemonstContasRecebTest, MonthlyByOffice) {
  receber({{1, "P2", 10, "2025-05-01", "2025-06-20", 80.0, 3},
           {2, "M1", 20, "2025-06-05", "2025-07-10", 50.0, 1},
           {2, "M2", 20, "2025-06-05", "2025-06-25", 60.0, 1}});
  recebidas({{1, "P2", 1, "2025-07-05", 75.0, 5.0, 1.0, 2.0, 0.0, 0.0}});
  EXPECT_EQ(Linhas(run(Com(kMensal, {{"pQuebraEscrit", "2"}})), 7),
            (Lista{"8 0001 Escritório Centro", "9 75,00|0,00|75,00|75,00|5,00|3,00|0,00", "8 0002 Escritório Norte",
                   "9 60,00|50,00|110,00|0,00|0,00|0,00|110,00"}));
}

// In the monthly layout a receivable due in a month with the same number as
// its issue month is not term billing, whatever the year.
TEST_F(DemonstContasRecebTest, MonthlyTermBillingComparesMonthNumbers) {
  receber({{1, "B1", 10, "2025-06-05", "2025-07-10", 10.0, 1},
           {1, "B2", 10, "2025-06-05", "2025-06-30", 20.0, 1},
           {1, "B3", 10, "2025-06-05", "2026-06-10", 40.0, 1},
           {1, "B4", 10, "2025-06-05", "2024-12-10", 80.0, 1},
           {1, "J1", 10, "2025-07-05", "2025-07-20", 1.0, 1},
           {1, "J2", 10, "2025-07-05", "2025-08-20", 2.0, 1}});
  EXPECT_EQ(V(Valores(run(kMensal)), "V2"), "90,00");
  // The three-month layout takes every receivable issued in the month before.
  EXPECT_EQ(V(Valores(run(kTrimestral)), "V4"), "3,00");
}

// Client 20's contract with office 2 ended: its amounts count only when
// ended contracts are asked for; client 20's contract with office 1 stays.
TEST_F(DemonstContasRecebTest, EndedContractsCountOnlyWhenAskedFor) {
  db.exec("update SERVICOCONTRATO set DATABAIXACLIENTE = '2025-07-20' where CODIGOESCRIT = 2");
  receber({{1, "P1", 20, "2025-05-01", "2025-05-10", 100.0, 1},
           {2, "P2", 20, "2025-05-01", "2025-05-10", 1000.0, 1},
           {2, "T2", 20, "2025-07-01", "2025-08-10", 2000.0, 1},
           {2, "R2", 20, "2025-03-01", "2025-09-10", 4000.0, 3}});
  recebidas({{2, "R2", 1, "2025-08-20", 4000.0, 0.0, 0.0, 0.0, 0.0, 0.0}});
  notas({{2, "A", 1, 20, "2025-07-10", 1, 8000.0, "0"}});
  struct Caso {
    const char *valor;
    std::string linha;
  } casos[] = {
      {"1", "9 1.100,00|10.000,00|8.000,00|2.000,00|11.100,00|4.000,00|0,00|0,00|0,00|0,00|0,00|7.100,00"},
      {"0", "9 100,00|0,00|0,00|0,00|100,00|0,00|0,00|0,00|0,00|0,00|0,00|100,00"},
      {"", "9 100,00|0,00|0,00|0,00|100,00|0,00|0,00|0,00|0,00|0,00|0,00|100,00"},
      {"sim", "9 100,00|0,00|0,00|0,00|100,00|0,00|0,00|0,00|0,00|0,00|0,00|100,00"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.valor);
    const Lista linhas = Linhas(run(Com(kTrimestral, {{"pClientesBaixados", c.valor}})), 12);
    ASSERT_GE(linhas.size(), 2u);
    EXPECT_EQ(linhas[1], c.linha);
  }
}

// The office list limits every block, the receipts of block A included.
TEST_F(DemonstContasRecebTest, OfficeListLimitsEveryBlock) {
  receber({{1, "P1", 10, "2025-05-01", "2025-07-20", 100.0, 2},
           {2, "P2", 20, "2025-05-01", "2025-05-20", 1000.0, 2},
           {1, "M1", 10, "2025-06-05", "2025-07-10", 1.0, 1},
           {2, "M2", 20, "2025-06-05", "2025-07-10", 2.0, 1}});
  recebidas({{1, "P1", 1, "2025-06-01", 10.0, 0.0, 0.0, 0.0, 0.0, 0.0},
             {2, "P2", 1, "2025-06-01", 20.0, 0.0, 0.0, 0.0, 0.0, 0.0},
             {1, "P1", 2, "2025-07-01", 30.0, 0.0, 0.0, 0.0, 0.0, 0.0},
             {2, "P2", 2, "2025-07-01", 40.0, 0.0, 0.0, 0.0, 0.0, 0.0}});
  struct Caso {
    const char *lista;
    std::string linha;
  } casos[] = {
      {"", "9 970,00|3,00|973,00|70,00|0,00|0,00|903,00"},
      {" 2 ", "9 980,00|2,00|982,00|40,00|0,00|0,00|942,00"},
      {"1;3-9", "9 -10,00|1,00|-9,00|30,00|0,00|0,00|0,00"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.lista);
    const Lista linhas = Linhas(run(Com(kMensal, {{"pCodigoEscrit", c.lista}})), 7);
    ASSERT_EQ(linhas.size(), 2u);
    EXPECT_EQ(linhas[1], c.linha);
  }
}

// Clients entering and leaving in July. Without the office break the leaving
// clients are those of CLIENTE.DataBaixaCliente; with it, those whose contract
// with the office ended, while entering clients are listed for every office.
TEST_F(DemonstContasRecebTest, ClientsEnteringAndLeaving) {
  receber({{1, "X1", 10, "2025-01-01", "2025-01-10", 1.0, 1}, {2, "X2", 20, "2025-01-01", "2025-01-10", 1.0, 1}});
  auto linhas = [&](const Params &p) {
    Lista out;
    for (const std::string &l : Linhas(run(p), 0))
      if (l[0] != '8' && l[0] != '9')
        out.push_back(l);
    return out;
  };
  // Office 2's contract with client 20 ends in July: its amounts count too.
  const Params porEscritorio = Com(kTrimestral, {{"pQuebraEscrit", "2"}, {"pClientesBaixados", "1"}});
  // The database changes between runs: the report's connection lets go first.
  auto mudar = [&](const std::function<void()> &mudanca) {
    session.reset();
    nDMConexao()->Close();
    mudanca();
  };

  // None.
  EXPECT_EQ(linhas(kTrimestral), Lista{});
  EXPECT_EQ(linhas(porEscritorio), Lista{});

  // Only leaving: no separator.
  mudar([&] {
    db.insert("CLIENTE", "CODIGOCLIENTE, RAZAOSOCIALCLIENTE, DATAINICIOATIVCLIENTE, DATABAIXACLIENTE",
              {{40, "Delta Ltda", "2019-01-01", "2025-07-31"}, {50, "Épsilon SA", "2019-01-01", "2025-08-01"}});
    db.exec("update SERVICOCONTRATO set DATABAIXACLIENTE = '2025-07-01' where CODIGOESCRIT = 2 and CODIGOCLIENTE = 20");
  });
  EXPECT_EQ(linhas(kTrimestral), (Lista{"10", "13 000040 Delta Ltda"}));
  EXPECT_EQ(linhas(porEscritorio), (Lista{"10", "13 000020 Beta SA"}));

  // Both; entering clients are listed for every office.
  mudar([&] {
    db.insert("CLIENTE", "CODIGOCLIENTE, RAZAOSOCIALCLIENTE, DATAINICIOATIVCLIENTE",
              {{60, "Zeta ME", "2025-07-01"}, {70, "Eta Ltda", "2025-07-31"}, {80, "Teta SA", "2025-06-30"}});
  });
  EXPECT_EQ(linhas(kTrimestral),
            (Lista{"10", "11 000060 Zeta ME", "11 000070 Eta Ltda", "12", "13 000040 Delta Ltda"}));
  EXPECT_EQ(linhas(porEscritorio), (Lista{"10", "11 000060 Zeta ME", "11 000070 Eta Ltda", "10", "11 000060 Zeta ME",
                                          "11 000070 Eta Ltda", "12", "13 000020 Beta SA"}));
  // The monthly layout lists no clients.
  EXPECT_EQ(linhas(Com(kMensal, {{"pQuebraEscrit", "2"}})), Lista{});
}

TEST_F(DemonstContasRecebTest, NothingToShowByOfficePrintsNothing) {
  for (const char *mensal : {"0", "1"}) {
    SCOPED_TRACE(mensal);
    auto &r = run(Com(kMensal, {{"pQuebraEscrit", "2"}, {"pEhRelMensal", mensal}}));
    EXPECT_TRUE(r.Sections().empty());
    EXPECT_TRUE(r.Messages().empty());
  }
  // All offices together always print their one summary.
  EXPECT_EQ(Linhas(run(kMensal), 7), (Lista{"8 Financeiro", "9 0,00|0,00|0,00|0,00|0,00|0,00|0,00"}));
}

// Texts outside the options take the defaults; a blank or malformed base
// date is date 0, so nothing of 2025 is pending, billed or received.
TEST_F(DemonstContasRecebTest, UnknownOptionsAndBadDatesTakeTheDefaults) {
  receber({{1, "P1", 10, "2025-04-01", "2025-04-20", 100.0, 1}, {2, "P2", 20, "2025-04-01", "2025-04-20", 5.0, 1}});
  // Three-month from 15/06: pending at 30/04.
  auto &r = run(Com(kMensal, {{"pQuebraEscrit", "x"}, {"pEhRelMensal", "3"}}));
  EXPECT_EQ(Linhas(r, 12),
            (Lista{"8 Financeiro", "9 105,00|0,00|0,00|0,00|105,00|0,00|0,00|0,00|0,00|0,00|0,00|105,00"}));
  EXPECT_EQ(V(Valores(r), "D2"), "05/2025");
  for (const char *data : {"", "31/02/2025", "amanhã"}) {
    SCOPED_TRACE(data);
    auto &r0 = run(Com(kMensal, {{"pDataBase", data}}));
    EXPECT_EQ(Linhas(r0, 7), (Lista{"8 Financeiro", "9 0,00|0,00|0,00|0,00|0,00|0,00|0,00"}));
    EXPECT_EQ(V(Valores(r0), "D3"), "31/12/1899");
    EXPECT_EQ(V(Valores(r0), "D2"), "01/1900");
  }
}

TEST_F(DemonstContasRecebTest, MalformedOfficeListIsRefusedBeforeAnythingRuns) {
  for (const char *lista : {"1;x", "5-2", "1 or 1=1"}) {
    SCOPED_TRACE(lista);
    EXPECT_THROW(run(Com(kMensal, {{"pCodigoEscrit", lista}})), EConvertError);
    EXPECT_TRUE(sessao().Report().Record().Sections().empty());
  }
}

TEST_F(DemonstContasRecebTest, DatabaseErrorsReachTheHost) {
  receber({{1, "P1", 10, "2025-05-01", "2025-05-20", 100.0, 1}});
  db.exec("drop table PESSOAFINANCEIRO");
  // The office caption's lookup fails after the statements ran.
  EXPECT_THROW(run(Com(kMensal, {{"pQuebraEscrit", "2"}})), EDatabaseError);
  // Without the office break nothing looks the office up.
  EXPECT_EQ(Linhas(run(kMensal), 7).size(), 2u);
}

// The definition lays both layouts out as a summary an accountant reads.
TEST_F(DemonstContasRecebTest, DefinitionReadsAsASummary) {
  receber({{1, "P1", 10, "2025-05-02", "2025-05-20", 1234567.8, 1},
           {1, "M1", 10, "2025-06-05", "2025-07-10", 50.0, 1},
           {1, "R1", 10, "2025-03-01", "2025-09-10", 200.0, 3}});
  recebidas({{1, "R1", 1, "2025-07-15", 200.0, 0.0, 0.0, 0.0, 0.0, 0.0}});
  db.insert("CLIENTE", "CODIGOCLIENTE, RAZAOSOCIALCLIENTE, DATAINICIOATIVCLIENTE, DATABAIXACLIENTE",
            {{40, "Delta Ltda", "2025-07-10", nullptr}, {50, "Épsilon SA", "2019-01-01", "2025-07-31"}});
  struct Caso {
    Params params;
    Lista trechos, ausentes;
  } casos[] = {
      {Com(kMensal, {{"pQuebraEscrit", "2"}, {"pCodigoEscrit", "1-2"}, {"pClientesBaixados", "1"}}),
       {"Demonstrativo de Contas a Receber - Mensal\n", "\nEscritórios: 1-2\nInclui os contratos baixados\n---",
        "Data base: 15/06/2025                                 Emissão: 10/02/2026   Página:    1\n",
        "\n0001 Escritório Centro\n",
        "\n  Saldo pendente até 30/06/2025                                             1.234.567,80\n",
        "\n  (+) Faturamento a prazo emitido em 06/2025                                       50,00\n",
        "\n  (-) Recebimentos em 07/2025 (até 31/07/2025)                                    200,00\n",
        "\n  (=) Saldo a receber                                                       1.234.417,80\n"},
       {"Trimestral", "Clientes que"}},
      {Com(kTrimestral, {{"pCodigoEscrit", ""}, {"pClientesBaixados", "0"}}),
       {"Demonstrativo de Contas a Receber - Trimestral\n", "\nFinanceiro\n",
        "\n  Saldo pendente no fim de 06/2025                                          1.234.567,80\n",
        "\n  (-) Recebimentos em 08/2025, da data base ao fim do mês                           0,00\n",
        "\n  (=) Saldo                                                                 1.234.567,80\n",
        "\nClientes que entraram e saíram em 07/2025\n", "\n  Entrada  000040 Delta Ltda\n",
        "\n  Saída    000050 Épsilon SA\n"},
       {"Mensal", "Saldo a receber", "Escritórios:", "Inclui"}},
  };
  for (const Caso &c : casos) {
    const std::string texto = host::RenderText(run(c.params), kNome);
    for (const std::string &t : c.trechos)
      EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;
    for (const std::string &t : c.ausentes)
      EXPECT_EQ(texto.find(t), std::string::npos) << t << "\n" << texto;
  }
}

} // namespace
