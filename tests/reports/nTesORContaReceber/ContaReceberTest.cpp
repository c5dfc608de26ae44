// The receivables report run through its plug-in on small databases: views,
// deduction of receipts, interest, grouping, totals, pages and the dialog.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Render.h"
#include "ReportFixture.h"
#include "ReportSession.h"
#include "TestDatabase.h"
#include "app/Conexao.h"
#include "engine/Definition.h"
#include "engine/Dialog.h"
#include "engine/Report.h"
#include "rtl/Exceptions.h"
#include "rtl/StrUtils.h"

using namespace nrw;

namespace {

using test::Com;
using test::Params;
using test::V;
using K = TnrwRunEvent::Kind;

const char *const kNome = "nTesORContaReceber";

// Two offices, two clients, three cash accounts. Client 10 has a contract in
// each office with a different account.
class ContaReceberTest : public test::ReportFixture {
protected:
  ContaReceberTest() : ReportFixture(kNome) {}
  void SetUp() override {
    db.insert("PESSOAFINANCEIRO", "CODIGOPESSOAFIN, NOME",
              {{1, "Escritório Centro"}, {2, "Escritório Norte"}, {10, "Alfa"}, {20, "Beta"}});
    db.insert("CLIENTE", "CODIGOCLIENTE, RAZAOSOCIALCLIENTE, DDDFONECLIENTE, NUMEROFONECLIENTE",
              {{10, "Alfa Ltda", "11", "55551234"}, {20, "Beta SA", "21", "33334444"}});
    db.insert("CAIXACONTA", "CODIGOCAIXACONTA, DESCRCAIXACONTA, PERCJUROMESCAIXACONTA, PERCMULTACAIXACONTA",
              {{1, "Banco A", 3.0, 2.0}, {2, "Banco B", 6.0, 10.0}, {3, "Sem taxas", nullptr, nullptr}});
    db.insert("SERVICOCONTRATO", "CODIGOESCRIT, CODIGOCLIENTE, CODIGOCAIXACONTA", {{1, 10, 2}, {1, 20, 1}, {2, 10, 1}});
  }

  // office, document, client, due date, value, status, account (nullptr: none)
  void titulos(std::initializer_list<DbRow> rows) {
    db.insert("CONTARECEBER",
              "CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAVCTOCR, VALORCR, STATUSCR, CODIGOCAIXACONTA, "
              "DATAEMISSAOCR",
              withIssueDate(rows));
  }
  // office, document, sequence, date, received, discount
  void recebidas(std::initializer_list<DbRow> rows) {
    db.insert("CONTARECEBIDA", "CODIGOESCRIT, NUMERODCTOCR, SEQCR, DATARCTOCR, VALORRCTOCR, DESCONTORCTOCR", rows);
  }

private:
  static std::vector<DbRow> withIssueDate(std::initializer_list<DbRow> rows) {
    std::vector<DbRow> out;
    for (DbRow r : rows) {
      r.push_back("2025-12-01");
      out.push_back(r);
    }
    return out;
  }
};

// The record as short lines: titles, group lines, totals, observations,
// headings and page events.
std::vector<std::string> Linhas(const TnrwRunRecord &r, bool paginas = false) {
  std::vector<std::string> out;
  for (const TnrwRunEvent &e : r.events) {
    if (e.kind == K::PageEnd && paginas)
      out.push_back("page end (" + e.detail + ")");
    else if (e.kind == K::PageNoReset && paginas)
      out.push_back("page number " + std::to_string(e.position));
    if (e.kind != K::Section)
      continue;
    switch (e.section) {
    case 9:
    case 11:
      if (paginas)
        out.push_back("heading " + std::to_string(e.section) + " page " + std::to_string(e.pageNo) + " " +
                      V(e, "pNomeEscritorio"));
      break;
    case 10:
      out.push_back("T " + V(e, "pCodigoClienteLay") + "|" + V(e, "pNumeroDctoCR") + "|" + V(e, "pDataVctoCR") + "|" +
                    V(e, "pValorDevido") + "|" + V(e, "pJuro") + "|" + V(e, "pMulta") + "|" + V(e, "pJuroMulta"));
      break;
    case 12:
      out.push_back("G " + V(e, "pCodigoClienteLay") + "|" + V(e, "pRazaoSocial") + "|" + V(e, "pQtd") + "|" +
                    V(e, "pValorDevido") + "|" + V(e, "pJuro") + "|" + V(e, "pMulta") + "|" + V(e, "pJuroMulta"));
      break;
    case 13:
    case 14:
      out.push_back("S" + std::to_string(e.section) + " " + V(e, "pDescrTotal") + "|" + V(e, "R1") + "|" + V(e, "R2") +
                    "|" + V(e, "R3") + "|" + V(e, "R4"));
      break;
    case 15:
      out.push_back("O " + V(e, "R1"));
      break;
    default:
      break;
    }
  }
  return out;
}

using Lista = std::vector<std::string>;

const Params kBase = {{"pDataFiltrar", "1"},   {"pDataFinal", "31/01/2026"}, {"pQuebra", "1"},
                      {"pCalcularJuros", "0"}, {"pApenasTotal", "0"},        {"pImprimirColuna", "4"}};
// The documents of the title lines, in print order.
Lista Documentos(const TnrwRunRecord &r) {
  Lista docs;
  for (const auto *e : r.Sections())
    if (e->section == 10)
      docs.push_back(V(*e, "pNumeroDctoCR"));
  return docs;
}

// A title settled after the final date, one partly paid before and after it,
// and a settled one whose receipts up to the final date fall short.
TEST_F(ContaReceberTest, AccountingAgainstFinancialView) {
  titulos({{1, "A1", 10, "2026-01-10", 100.0, 3, 1},
           {1, "A2", 10, "2026-01-20", 200.0, 1, 1},
           {1, "A3", 10, "2026-01-25", 300.0, 3, 1}});
  recebidas({{1, "A1", 1, "2026-02-15", 100.0, 0.0},
             {1, "A2", 1, "2026-01-21", 20.0, 0.0},
             {1, "A2", 2, "2026-02-10", 50.0, 0.0},
             {1, "A3", 1, "2026-01-26", 250.0, 0.0}});
  struct Caso {
    const char *modelo;
    Lista esperado;
  } casos[] = {
      {"0",
       {"T 10|A1|10/01/2026|100,00|0,00|0,00|100,00", "T |A2|20/01/2026|180,00|0,00|0,00|180,00",
        "T |A3|25/01/2026|50,00|0,00|0,00|50,00", "S14 Total do Cliente:|330,00|0,00|0,00|330,00",
        "S14 Total do Período:|330,00|0,00|0,00|330,00"}},
      {"1",
       {"T 10|A2|20/01/2026|130,00|0,00|0,00|130,00", "S14 Total do Cliente:|130,00|0,00|0,00|130,00",
        "S14 Total do Período:|130,00|0,00|0,00|130,00"}},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.modelo);
    EXPECT_EQ(Linhas(run(Com(kBase, {{"pModelo", c.modelo}}))), c.esperado);
  }
}

// An empty discount or receipt value counts as 0: a title paid whole
// without a discount is not open, in either view.
TEST_F(ContaReceberTest, EmptyReceiptColumnsCountAsZero) {
  titulos({{1, "C1", 10, "2026-01-10", 500.0, 1, 1},
           {1, "C2", 10, "2026-01-10", 500.0, 1, 1},
           {1, "C3", 10, "2026-01-10", 500.0, 1, 1}});
  recebidas({{1, "C1", 1, "2026-01-15", 500.0, nullptr},
             {1, "C2", 1, "2026-01-15", 400.0, nullptr},
             {1, "C2", 2, "2026-01-16", nullptr, nullptr},
             {1, "C3", 1, "2026-01-15", nullptr, 50.0}});
  for (const char *modelo : {"0", "1"}) {
    SCOPED_TRACE(modelo);
    EXPECT_EQ(
        Linhas(run(Com(kBase, {{"pModelo", modelo}}))),
        (Lista{"T 10|C2|10/01/2026|100,00|0,00|0,00|100,00", "T |C3|10/01/2026|450,00|0,00|0,00|450,00",
               "S14 Total do Cliente:|550,00|0,00|0,00|550,00", "S14 Total do Período:|550,00|0,00|0,00|550,00"}));
  }
}

TEST_F(ContaReceberTest, ReceiptsPayOffTitlesAndInterestRunsOnTheRest) {
  titulos({{1, "B1", 20, "2026-01-10", 100.0, 1, 1},
           {1, "B2", 20, "2026-01-10", 1000.0, 1, 1},
           {1, "B3", 20, "2026-01-10", 50.0, 1, 1}});
  recebidas({{1, "B1", 1, "2026-01-15", 90.0, 10.0},
             {1, "B2", 1, "2026-01-12", 400.0, 0.0},
             {1, "B3", 1, "2026-01-12", 70.0, 0.0}});
  auto &r = run(Com(kBase, {{"pCalcularJuros", "1"}, {"pDataBase", "09/02/2026"}, {"pTipo", "1"}}));
  // 600 left, 30 days late at 3% a month and a 2% fine.
  EXPECT_EQ(Linhas(r),
            (Lista{"T 20|B2|10/01/2026|600,00|18,00|12,00|630,00", "S14 Total do Cliente:|600,00|18,00|12,00|630,00",
                   "S14 Total do Período:|600,00|18,00|12,00|630,00"}));
}

// Office 1: two clients due on one day, then client 10 due the next day in
// the next month; office 2: one title.
class OrdemPorVencimento : public ContaReceberTest {
protected:
  void SetUp() override {
    ContaReceberTest::SetUp();
    titulos({{1, "C1", 10, "2026-01-31", 100.0, 1, 1},
             {1, "C2", 20, "2026-01-31", 200.0, 1, 1},
             {1, "C3", 10, "2026-02-01", 300.0, 1, 1},
             {2, "C4", 10, "2026-01-15", 400.0, 1, 1}});
  }
  const Params params = Com(kBase, {{"pOrdenar", "7"}, {"pQuebra", "0"}, {"pDataFinal", "28/02/2026"}});
};

TEST_F(OrdemPorVencimento, DetailPrintingGroupsByDueDay) {
  auto &r = run(params);
  EXPECT_EQ(Linhas(r, true),
            (Lista{"heading 9 page 1 0001 Escritório Centro", "T 10|C1|31/01/2026|100,00|0,00|0,00|100,00",
                   "T 20|C2|31/01/2026|200,00|0,00|0,00|200,00", "S14 Total do dia:|300,00|0,00|0,00|300,00",
                   "S14 Total do Mês 01/2026: |300,00|0,00|0,00|300,00", "T 10|C3|01/02/2026|300,00|0,00|0,00|300,00",
                   "S14 Total do dia:|300,00|0,00|0,00|300,00", "S14 Total do Mês 02/2026: |300,00|0,00|0,00|300,00",
                   "S14 Total do Escritório|600,00|0,00|0,00|600,00", "page number 1", "page end (pending)",
                   "heading 9 page 1 0002 Escritório Norte", "T 10|C4|15/01/2026|400,00|0,00|0,00|400,00",
                   "S14 Total do dia:|400,00|0,00|0,00|400,00", "S14 Total do Mês 01/2026: |400,00|0,00|0,00|400,00",
                   "S14 Total do Escritório|400,00|0,00|0,00|400,00"}));
  // The run leaves no handler of its instance behind.
  EXPECT_FALSE(sessao().Report().OnAfterSection());
}

TEST_F(OrdemPorVencimento, TotalsOnlyGroupsByDueDayAndClient) {
  auto &r = run(Com(params, {{"pApenasTotal", "1"}}));
  EXPECT_EQ(
      Linhas(r, true),
      (Lista{"heading 11 page 1 0001 Escritório Centro", "G 10|Alfa Ltda|1|100,00|0,00|0,00|100,00",
             "G 20|Beta SA|1|200,00|0,00|0,00|200,00", "S13 Total do Mês 01/2026: |300,00|0,00|0,00|300,00",
             "G 10|Alfa Ltda|1|300,00|0,00|0,00|300,00", "S13 Total do Mês 02/2026: |300,00|0,00|0,00|300,00",
             "S13 Total do Escritório|600,00|0,00|0,00|600,00", "page number 1", "page end (pending)",
             "heading 11 page 1 0002 Escritório Norte", "G 10|Alfa Ltda|1|400,00|0,00|0,00|400,00",
             "S13 Total do Mês 01/2026: |400,00|0,00|0,00|400,00", "S13 Total do Escritório|400,00|0,00|0,00|400,00"}));
}

// The sort orders as the statement applies them; values outside 2 to 12 sort
// as 1. The office break sorts by office first.
TEST_F(ContaReceberTest, TitlesComeInTheChosenOrder) {
  titulos({{1, "P1", 20, "2026-01-05", 30.0, 1, 1},
           {1, "P2", 10, "2026-01-07", 10.0, 1, 1},
           {1, "P3", 10, "2026-01-06", 20.0, 1, 1},
           {2, "P0", 10, "2026-01-01", 5.0, 1, 1}});
  struct Caso {
    const char *ordenar;
    const char *quebra;
    Lista documentos;
  } casos[] = {
      {"1", "1", {"P0", "P2", "P3", "P1"}}, {"", "1", {"P0", "P2", "P3", "P1"}},  {"13", "1", {"P0", "P2", "P3", "P1"}},
      {"2", "1", {"P0", "P3", "P2", "P1"}}, {"3", "1", {"P0", "P2", "P3", "P1"}}, {"6", "1", {"P0", "P2", "P3", "P1"}},
      {"7", "1", {"P0", "P1", "P3", "P2"}}, {"8", "1", {"P0", "P1", "P3", "P2"}}, {"7", "0", {"P1", "P3", "P2", "P0"}},
      {"1", "", {"P2", "P3", "P1", "P0"}},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(std::string(c.ordenar) + " / " + c.quebra);
    auto &r = run(Com(kBase, {{"pOrdenar", c.ordenar}, {"pQuebra", c.quebra}}));
    EXPECT_EQ(Documentos(r), c.documentos);
  }
}

// The orders by name come from the statement: the clients in the alphabet's
// order, accents and case only breaking ties.
TEST_F(ContaReceberTest, ClientsByNameInTheAlphabetsOrder) {
  db.insert("CLIENTE", "CODIGOCLIENTE, RAZAOSOCIALCLIENTE",
            {{30, "Ferreira & Souza"},
             {40, "Fábio Vieira"},
             {50, "Ótica Central"},
             {60, "oficina do Zé"},
             {70, "alfa Ltda"}});
  for (int cliente : {30, 40, 50, 60, 70})
    db.insert("SERVICOCONTRATO", "CODIGOESCRIT, CODIGOCLIENTE, CODIGOCAIXACONTA", {{1, cliente, 1}});
  titulos({{1, "P20", 20, "2026-01-05", 30.0, 1, 1},
           {1, "P10", 10, "2026-01-05", 30.0, 1, 1},
           {1, "P30", 30, "2026-01-05", 30.0, 1, 1},
           {1, "P40", 40, "2026-01-05", 30.0, 1, 1},
           {1, "P50", 50, "2026-01-05", 30.0, 1, 1},
           {1, "P60", 60, "2026-01-05", 30.0, 1, 1},
           {1, "P70", 70, "2026-01-05", 30.0, 1, 1}});
  for (const char *ordenar : {"4", "5", "6", "10"}) {
    SCOPED_TRACE(ordenar);
    auto &r = run(Com(kBase, {{"pOrdenar", ordenar}}));
    EXPECT_EQ(Documentos(r), (Lista{"P70", "P10", "P20", "P40", "P30", "P60", "P50"}));
  }
}

TEST_F(ContaReceberTest, GroupTotalsRoundAtEveryAddition) {
  // 4,00 one day late at 3% a month: 0,004 of interest each, 0,08 of fine.
  titulos({{1, "D1", 20, "2026-01-30", 4.0, 1, 1},
           {1, "D2", 20, "2026-01-30", 4.0, 1, 1},
           {1, "D3", 20, "2026-01-30", 4.0, 1, 1}});
  auto &r = run(Com(kBase, {{"pCalcularJuros", "1"}, {"pDataBase", "31/01/2026"}, {"pApenasTotal", "1"}}));
  EXPECT_EQ(Linhas(r), (Lista{"G 20|Beta SA|3|12,00|0,00|0,24|12,24", "S13 Total do Período:|12,00|0,00|0,24|12,24"}));
}

// 1,14 two days late: interest 0,00228 and fine 0,0228 print as 0,00 and
// 0,02, so the line's total is 1,16 (their unrounded sum would print 1,17).
TEST_F(ContaReceberTest, ALineAddsUpAsPrinted) {
  titulos({{1, "E1", 20, "2026-01-29", 1.14, 1, 1}});
  auto &r = run(Com(kBase, {{"pCalcularJuros", "1"}, {"pDataBase", "31/01/2026"}}));
  EXPECT_EQ(Linhas(r), (Lista{"T 20|E1|29/01/2026|1,14|0,00|0,02|1,16", "S14 Total do Cliente:|1,14|0,00|0,02|1,16",
                              "S14 Total do Período:|1,14|0,00|0,02|1,16"}));
}

// A title without a due date prints no date (never 30/12/1899) and no interest.
TEST_F(ContaReceberTest, ATitleWithoutDueDatePrintsItBlank) {
  titulos({{1, "N1", 20, nullptr, 50.0, 1, 1}});
  auto &r = run(Com(kBase, {{"pDataFiltrar", "0"}, {"pCalcularJuros", "1"}, {"pDataBase", "31/01/2026"}}));
  EXPECT_EQ(Linhas(r), (Lista{"T 20|N1||50,00|0,00|0,00|50,00", "S14 Total do Cliente:|50,00|0,00|0,00|50,00",
                              "S14 Total do Período:|50,00|0,00|0,00|50,00"}));
}

TEST_F(ContaReceberTest, OverdueCountThresholdPerOffice) {
  // Client 10: two open titles due in January in office 1 (and one older),
  // three in office 2, whose contract is discharged. Client 20: three in
  // office 1, one of them settled.
  titulos({{1, "E0", 10, "2025-12-20", 10.0, 1, 1},
           {1, "E1", 10, "2026-01-05", 10.0, 1, 1},
           {1, "E2", 10, "2026-01-06", 10.0, 1, 1},
           {2, "F1", 10, "2026-01-05", 10.0, 1, 1},
           {2, "F2", 10, "2026-01-06", 10.0, 1, 1},
           {2, "F3", 10, "2026-01-07", 10.0, 1, 1},
           {1, "G1", 20, "2026-01-05", 10.0, 1, 1},
           {1, "G2", 20, "2026-01-06", 10.0, 1, 1},
           {1, "G3", 20, "2026-01-07", 10.0, 3, 1}});
  db.exec("update SERVICOCONTRATO set DATABAIXACLIENTE = '2025-06-30' where CODIGOESCRIT = 2");
  struct Caso {
    const char *inicio;
    Lista documentos;
    std::string titulo;
  } casos[] = {
      {"01/01/2026", {"F1", "F2", "F3"}, "Inadimplentes / Contas a Receber - Período 01/01/2026 a 31/01/2026"},
      // A blank start leaves the count open at the start: E0 makes three.
      {"", {"E0", "E1", "E2", "F1", "F2", "F3"}, "Inadimplentes / Contas a Receber "},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.inicio);
    auto &r = run(Com(kBase, {{"pDataFiltrar", "2"},
                              {"pNumeroTitulosVencidos", "3"},
                              {"pDataInicial", c.inicio},
                              {"pClientesBaixados", "0"},
                              {"pQuebra", "0"}}));
    EXPECT_EQ(Documentos(r), c.documentos);
    EXPECT_EQ(sessao().Report().GetParams()->GetValues("pTituloRel"), c.titulo);
  }
}

TEST_F(ContaReceberTest, TitleWithoutAccountTakesItsOwnOfficesContract) {
  // Client 10's contract is on Banco B (6%, 10%) in office 1 and on Banco A
  // (3%, 2%) in office 2; H3 carries its own account without rates.
  titulos({{1, "H1", 10, "2026-01-10", 1000.0, 1, nullptr},
           {2, "H2", 10, "2026-01-10", 1000.0, 1, nullptr},
           {1, "H3", 10, "2026-01-10", 1000.0, 1, 3}});
  auto &r = run(
      Com(kBase, {{"pCalcularJuros", "1"}, {"pDataBase", "09/02/2026"}, {"pImprimirColuna", "1"}, {"pQuebra", "0"}}));
  Lista linhas;
  for (const auto *e : r.Sections())
    if (e->section == 10)
      linhas.push_back(V(*e, "pNumeroDctoCR") + " " + V(*e, "pJuro") + " " + V(*e, "pMulta") + " " +
                       V(*e, "pDescCobrador") + ": " + V(*e, "pCobrador"));
  EXPECT_EQ(linhas, (Lista{"H1 60,00 100,00 Cobrador: Banco B", "H3 0,00 0,00 Cobrador: Sem taxas",
                           "H2 30,00 20,00 Cobrador: Banco A"}));
}

// The cash account's column keeps the account with its bank on one line: the
// bank's name gives way, cut at a word's end; a description that fits, or
// that ends in no account, prints as it is (wrapping under itself).
TEST_F(ContaReceberTest, TheAccountStaysWithItsBank) {
  const struct {
    const char *descricao;
    Lista linhas;
  } casos[] = {
      {"Banco do Brasil - 1234-5", {"Banco do - 1234-5"}},
      {"Caixa Econômica Federal - 1601-0", {"Caixa - 1601-0"}},
      {"Santander - 0789-2", {"Santander - 0789-2"}},
      {"Banco Cooperativo 12345-6", {"Banco 12345-6"}},
      {"Conta de cobrança principal", {"Conta de cobrança", "principal"}},
  };
  titulos({{1, "C1", 10, "2026-01-10", 100.0, 1, 3}});
  for (const auto &c : casos) {
    db.exec(std::string("update CAIXACONTA set DESCRCAIXACONTA = '") + c.descricao + "' where CODIGOCAIXACONTA = 3");
    session.reset();
    auto &r = run(Com(kBase, {{"pImprimirColuna", "1"}}));
    Lista coluna;
    for (const auto *e : r.Sections())
      if (e->section == 10)
        for (const std::string &linha : e->lines)
          coluna.push_back(Trim(linha.substr(162))); // the column's 18 characters end the line
    EXPECT_EQ(coluna, c.linhas) << c.descricao;
  }
}

TEST_F(ContaReceberTest, AnErrorInTheWalkClearsTheHeadingHandler) {
  db.insert("MOEDA", "CODIGOMOEDA, NOMEMOEDA, NUMERODECIMAL, TIPOCOTACAO", {{5, "Dólar", 4, 1}});
  titulos({{1, "J1", 10, "2026-01-10", 100.0, 1, 1}});
  EXPECT_THROW(
      run(Com(kBase, {{"pCalcularJuros", "1"}, {"pDataBase", "09/02/2026"}, {"pTipo", "2"}, {"pCodigoMoeda", "5"}})),
      Exception);
  EXPECT_FALSE(sessao().Report().OnAfterSection());
}

// The observation lines print when pExibirObservacao is 1; the definition's
// default, 0, leaves them out.
TEST_F(ContaReceberTest, ObservationLineAndExtraColumns) {
  db.insert("CONTARECEBER", "CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAVCTOCR, VALORCR, STATUSCR, OBSERVCR",
            {{1, "K1", 20, "2026-01-10", 10.0, 1, "  ligar antes"}, {1, "K2", 20, "2026-01-11", 10.0, 1, "   "}});
  const Lista sem = {"10 Observação=  ligar antes", "10 Observação=   "};
  struct Caso {
    Params params;
    Lista linhas;
  } casos[] = {
      {{}, sem},
      {{{"pExibirObservacao", "1"}},
       {"10 Observação=  ligar antes", "15 Observação=  ligar antes R1=  ligar antes", "10 Observação=   "}},
      {{{"pExibirObservacao", "0"}}, sem},
  };
  for (const Caso &c : casos) {
    auto &r = run(Com(Com(kBase, {{"pImprimirColuna", "3"}}), c.params));
    Lista linhas;
    for (const auto *e : r.Sections())
      if (e->section == 10 || e->section == 15)
        linhas.push_back(std::to_string(e->section) + " " + V(*e, "pDescCobrador") + "=" + V(*e, "pCobrador") +
                         (e->section == 15 ? " R1=" + V(*e, "R1") : ""));
    EXPECT_EQ(linhas, c.linhas) << (c.params.empty() ? "default" : c.params.begin()->second);
  }
}

TEST_F(ContaReceberTest, InvoicePeriodColumnFindsInvoicesIssuedInThePeriod) {
  db.insert("SERVICONOTA", "CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, PERIODONOTA",
            {{1, "A", 5, 20, "2026-01-05", "12/2025"}, {1, "A", 6, 20, "2025-11-05", "10/2025"}});
  db.insert("CONTARECEBER",
            "CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, SERIENS, NUMERONS, DATAVCTOCR, VALORCR, STATUSCR",
            {{1, "A5", 20, "A", 5, "2026-01-10", 10.0, 1}, {1, "A6", 20, "A", 6, "2026-01-11", 10.0, 1}});
  for (const char *quebra : {"0", "1"}) {
    SCOPED_TRACE(quebra);
    auto &r = run(Com(kBase, {{"pImprimirColuna", "2"}, {"pDataInicial", "01/01/2026"}, {"pQuebra", quebra}}));
    Lista linhas;
    for (const auto *e : r.Sections())
      if (e->section == 10)
        linhas.push_back(V(*e, "pNumeroDctoCR") + " " + V(*e, "pDescCobrador") + "=" + V(*e, "pCobrador"));
    EXPECT_EQ(linhas, (Lista{"A5 Período NF=12/2025", "A6 Período NF="}));
  }
}

TEST_F(ContaReceberTest, QuotationTypeNamesTheCurrencyAndCorrectsTheValue) {
  db.insert("MOEDA", "CODIGOMOEDA, NOMEMOEDA, NUMERODECIMAL, TIPOCOTACAO", {{5, "Dólar", 4, 1}});
  db.insert("COTACAO", "CODIGOMOEDA, DATACOTACAO, VALORCOTACAO", {{5, "2026-01-10", 4.0}, {5, "2026-02-09", 5.0}});
  titulos({{1, "Q1", 20, "2026-01-10", 1000.0, 1, 1}});
  auto &r =
      run(Com(kBase, {{"pCalcularJuros", "1"}, {"pDataBase", "09/02/2026"}, {"pTipo", "2"}, {"pCodigoMoeda", "5"}}));
  EXPECT_EQ(sessao().Report().GetParams()->GetValues("pTituloRel"),
            "Inadimplentes / Contas a Receber  - Cotação Dólar (diária)");
  // 1000 at 4,00 is 1250 at 5,00: 250 of correction plus 30 days of 3% on 1250, 2% of fine.
  EXPECT_EQ(Linhas(r).front(), "T 20|Q1|10/01/2026|1.000,00|287,50|25,00|1.312,50");
}

// Every total is the sum of the lines above it, in both printing modes and
// at every break: a title of 0,01 whose quote halved from its due date to the
// base date has -0,005 of interest, which prints -0,01, so its client's
// interest is 1,00 - 0,01 = 0,99, where rounding the sum at every addition
// gave 1,00.
TEST_F(ContaReceberTest, TotalsAddUpTheLinesAsPrinted) {
  db.insert("MOEDA", "CODIGOMOEDA, NOMEMOEDA, NUMERODECIMAL, TIPOCOTACAO", {{5, "Dólar", 4, 1}});
  db.insert("COTACAO", "CODIGOMOEDA, DATACOTACAO, VALORCOTACAO", {{5, "2026-01-10", 4.0}, {5, "2026-01-30", 2.0}});
  titulos({{1, "H1", 20, "2026-01-30", 1000.0, 1, 1}, {1, "H2", 20, "2026-01-10", 0.01, 1, 3}});
  const Params cotacao = Com(kBase, {{"pCalcularJuros", "1"}, {"pDataBase", "31/01/2026"}, {"pTipo", "2"},
                                     {"pCodigoMoeda", "5"}, {"pOrdenar", "1"}});
  const std::string h1 = "T 20|H1|30/01/2026|1.000,00|1,00|20,00|1.021,00", h2 = "|H2|10/01/2026|0,01|-0,01|0,00|0,00";
  const std::string soma = "|1.000,01|0,99|20,00|1.021,00";
  struct Caso {
    const char *nome;
    Params params;
    Lista esperado;
  } casos[] = {
      {"detail", cotacao, {h1, "T " + h2, "S14 Total do Cliente:" + soma, "S14 Total do Período:" + soma}},
      {"detail, office break",
       Com(cotacao, {{"pQuebra", ""}}),
       {h1, "T " + h2, "S14 Total do Cliente:" + soma, "S14 Total do Escritório" + soma}},
      {"totals only", Com(cotacao, {{"pApenasTotal", "1"}}), {"G 20|Beta SA|2" + soma, "S13 Total do Período:" + soma}},
      {"totals only, office break",
       Com(cotacao, {{"pApenasTotal", "1"}, {"pQuebra", ""}}),
       {"G 20|Beta SA|2" + soma, "S13 Total do Escritório" + soma}},
      {"by due day",
       Com(cotacao, {{"pOrdenar", "7"}}),
       {"T 20" + h2, "S14 Total do dia:|0,01|-0,01|0,00|0,00", h1, "S14 Total do dia:|1.000,00|1,00|20,00|1.021,00",
        "S14 Total do Mês 01/2026: " + soma, "S14 Total do Período:" + soma}},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(Linhas(run(c.params)), c.esperado);
  }
}

// A quote that did not move changes no figure: 3.255,00 at 1 % a month over
// 317 days is 343,95 of interest by the title's own value and by a currency
// quoted 1.518,00 on both dates.
TEST_F(ContaReceberTest, AnUnchangedQuoteChangesNoFigure) {
  db.insert("CAIXACONTA", "CODIGOCAIXACONTA, DESCRCAIXACONTA, PERCJUROMESCAIXACONTA, PERCMULTACAIXACONTA",
            {{4, "Banco C", 1.0, 2.0}});
  db.insert("MOEDA", "CODIGOMOEDA, NOMEMOEDA, NUMERODECIMAL, TIPOCOTACAO", {{2, "Salário mínimo", 2, 2}});
  db.insert("COTACAO", "CODIGOMOEDA, DATACOTACAO, VALORCOTACAO", {{2, "2025-01-01", 1518.0}, {2, "2026-01-01", 1518.0}});
  titulos({{1, "Z3245", 20, "2025-03-20", 3255.0, 1, 4}});
  const Params juros = Com(kBase, {{"pCalcularJuros", "1"}, {"pDataBase", "31/01/2026"}});
  const Lista esperado = {"T 20|Z3245|20/03/2025|3.255,00|343,95|65,10|3.664,05",
                          "S14 Total do Cliente:|3.255,00|343,95|65,10|3.664,05",
                          "S14 Total do Período:|3.255,00|343,95|65,10|3.664,05"};
  EXPECT_EQ(Linhas(run(juros)), esperado);
  EXPECT_EQ(Linhas(run(Com(juros, {{"pTipo", "2"}, {"pCodigoMoeda", "2"}}))), esperado);
}

TEST_F(ContaReceberTest, NothingLeftPrintsNoTotals) {
  titulos({{1, "Z1", 20, "2026-01-10", 100.0, 1, 1}});
  recebidas({{1, "Z1", 1, "2026-01-11", 100.0, 0.0}});
  for (const char *apenasTotal : {"0", "1"}) {
    SCOPED_TRACE(apenasTotal);
    auto &r = run(Com(kBase, {{"pQuebra", "0"}, {"pApenasTotal", apenasTotal}}));
    EXPECT_TRUE(r.Sections().empty());
    EXPECT_EQ(sessao().Report().GetParams()->GetValues("pNomeEscritorio"), "0000 ");
  }
}

// The definition lays the run out as a delinquency listing.
TEST_F(ContaReceberTest, DefinitionReadsAsADelinquencyReport) {
  titulos({{1, "R1", 20, "2026-01-10", 1000.0, 1, 1}});
  auto &r = run(Com(kBase, {{"pCalcularJuros", "1"},
                            {"pDataBase", "09/02/2026"},
                            {"pImprimirColuna", "1"},
                            {"pDataInicial", "01/01/2026"}}));
  const std::string texto = host::RenderText(r, kNome);
  for (const char *trecho : {"Inadimplentes / Contas a Receber - Período 01/01/2026 a 31/01/2026",
                             "Impresso em 10/02/2026", "Financeiro", "Data: Vencimento", "Data base: 09/02/2026",
                             "\nCliente Razão Social                  Telefone        Vencto     Emissão    Documento  "
                             "  NFS-e                Devido           Juro          Multa          Total Cobrador\n",
                             "\n     20 Beta SA                       (21) 33334444   10/01/2026 01/12/2025 R1         "
                             "                     1.000,00          30,00          20,00       1.050,00 Banco A\n",
                             "\n                                                          Total do Cliente:            "
                             "                         1.000,00          30,00          20,00       1.050,00\n",
                             "\n                                                          Total do Período:            "
                             "                         1.000,00          30,00          20,00       1.050,00\n"})
    EXPECT_NE(texto.find(trecho), std::string::npos) << trecho << "\n" << texto;
}

// The page header's three lines end at one column, the rule's right edge,
// in both printing modes.
TEST_F(ContaReceberTest, ThePageHeaderEndsAtOneColumn) {
  titulos({{1, "R1", 20, "2026-01-10", 1000.0, 1, 1}});
  for (const char *apenasTotal : {"0", "1"}) {
    const std::string texto =
        host::RenderText(run(Com(kBase, {{"pApenasTotal", apenasTotal}, {"pDataBase", "09/02/2026"}})), kNome);
    std::vector<int> larguras;
    size_t de = texto.find("====\n") + 5; // past the page's banner
    for (int i = 0; i < 3; ++i) {
      const size_t ate = texto.find('\n', de);
      larguras.push_back(Length(texto.substr(de, ate - de)));
      de = ate + 1;
    }
    EXPECT_EQ(larguras, (std::vector<int>{180, 180, 180})) << texto;
  }
}

// The dialog rules, through the headless dialog on the host's own instance.
TEST_F(ContaReceberTest, DialogKeepsTheOptionsInAgreement) {
  host::ReportSession &s = sessao();
  s.OpenDialog();
  TnrwDialogSession &d = s.Dialog();
  TnrwReport &rep = s.Report();
  auto ed = [&](const char *name) { return rep.EdFindFieldControl(name); };

  d.Change("pDataBase", "09/02/2026");
  d.Change("pCalcularJuros", "1");
  EXPECT_TRUE(ed("pDataBase")->Enabled() && ed("pDataBase")->Required());
  EXPECT_TRUE(ed("pTipo")->Enabled() && ed("pTipo")->Required());
  EXPECT_EQ(ed("pDataBase")->GetAsString(), "09/02/2026");

  d.Change("pTipo", "2");
  EXPECT_TRUE(ed("pCodigoMoeda")->Enabled() && ed("pCodigoMoeda")->Required());
  d.Change("pCodigoMoeda", "5");
  d.Change("pCalcularJuros", "0");
  EXPECT_FALSE(ed("pDataBase")->Enabled() || ed("pDataBase")->Required());
  EXPECT_EQ(ed("pDataBase")->GetAsString(), "");
  EXPECT_FALSE(ed("pCodigoMoeda")->Enabled() || ed("pCodigoMoeda")->Required());
  EXPECT_EQ(ed("pCodigoMoeda")->GetAsString(), "5");
  d.Change("pTipo", "1");
  EXPECT_EQ(ed("pCodigoMoeda")->GetAsString(), "");

  // A blank pApenasTotal is off, like "1": the column is disabled and set to 1.
  struct Caso {
    const char *texto;
    bool habilitada;
  } casos[] = {{"0", true}, {"1", false}, {"", false}};
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.texto);
    d.Change("pImprimirColuna", "3");
    d.Change("pApenasTotal", c.texto);
    EXPECT_EQ(ed("pImprimirColuna")->Enabled(), c.habilitada);
    EXPECT_EQ(ed("pImprimirColuna")->GetAsString(), c.habilitada ? "3" : "1");
  }

  d.Change("pNumeroTitulosVencidos", "3");
  d.Change("pDataFiltrar", "2");
  EXPECT_TRUE(ed("pNumeroTitulosVencidos")->Enabled() && ed("pNumeroTitulosVencidos")->Required());
  EXPECT_FALSE(ed("pClientesBaixados")->Enabled());
  d.Change("pDataFiltrar", "1");
  EXPECT_FALSE(ed("pNumeroTitulosVencidos")->Enabled() || ed("pNumeroTitulosVencidos")->Required());
  EXPECT_EQ(ed("pNumeroTitulosVencidos")->GetAsString(), "3");
  EXPECT_TRUE(ed("pClientesBaixados")->Enabled());

  // Names are compared without regard to case.
  TnpqParamItem outraCaixa("PCALCULARJUROS");
  ed("pCalcularJuros")->SetAsString("1");
  s.Instance().DoParamChange(nullptr, &outraCaixa);
  EXPECT_TRUE(ed("pDataBase")->Enabled());
}

} // namespace
