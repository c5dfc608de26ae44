// Totals billed per client and month, run through the plug-in on small
// databases: the period checks, month columns and their places, lines of a
// key, client totals, the summary, the office break and cancelled invoices.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "GruposNaPagina.h"
#include "InvoiceFixture.h"
#include "app/Conexao.h"
#include "engine/Modules.h"
#include "engine/Report.h"
#include "rtl/Rtl.h"

using namespace nrw;

namespace {

using Lista = std::vector<std::string>;
using K = TnrwRunEvent::Kind;

class TotalFaturadoTest : public test::InvoiceFixture {
protected:
  TotalFaturadoTest() : InvoiceFixture("nTesORTotalFaturadoMensalCliente") {}
  // An invoice of one item, valid or cancelled.
  void nota(int escrit, int numero, int cliente, const char *data, int servico, double valor,
            const char *cancelada = "0") {
    InvoiceFixture::nota(escrit, numero, cliente, data, servico, valor, 1, cancelada);
  }
};

using test::Com;
using test::V;

// The cells of a line or total: R1 to R12 joined by "|", then "=" R13.
std::string Celulas(const TnrwRunEvent &e) {
  std::string out;
  for (int i = 1; i <= 12; ++i)
    out += (i > 1 ? "|" : "") + V(e, "R" + std::to_string(i));
  return out + "=" + V(e, "R13");
}

// The record as short lines: client headers, lines, totals, the summary.
Lista Linhas(const TnrwRunRecord &r) {
  Lista out;
  for (const TnrwRunEvent *e : r.Sections()) {
    switch (e->section) {
    case 10:
      out.push_back("cliente " + V(*e, "pDescricaoCliente"));
      break;
    case 8:
      out.push_back(V(*e, "pDescricao") + ": " + Celulas(*e));
      break;
    case 9:
      out.push_back("total: " + Celulas(*e));
      break;
    case 11:
      out.push_back("--");
      break;
    case 12:
      out.push_back("resumo");
      break;
    case 13:
    case 14:
      out.push_back(V(*e, "R1") + " " + V(*e, "R2"));
      break;
    default:
      break;
    }
  }
  return out;
}

const test::Params kTrimestre = {
    {"pDataInicial", "01/01/2025"}, {"pDataFinal", "31/03/2025"}, {"pModeloImprimir", "0"}, {"pQuebra", "1"}};

// The places of a section's objects as recorded: name -> left.
std::map<std::string, int> Lefts(const TnrwRunRecord &r, int section) {
  std::map<std::string, int> out;
  for (const TnrwRunEvent *e : r.Sections())
    if (e->section == section)
      for (const auto &o : e->objects)
        out[o.name] = o.left;
  return out;
}

std::vector<int> Numeros(const TnrwRunRecord &r) {
  std::vector<int> out;
  for (int n : r.SectionNumbers())
    if (n != 1)
      out.push_back(n);
  return out;
}

} // namespace

TEST_F(TotalFaturadoTest, PeriodOfAtMostTwelveCalendarMonths) {
  nota(1, 1, 10, "2025-01-31", 1, 100.0);
  nota(1, 2, 10, "2025-12-01", 1, 200.0);
  const std::string antes = "A Data Final não pode ser anterior a Inicial, verifique!";
  const std::string doze = "O período selecionado não pode ultrapassar 12 meses, verifique!";
  struct Caso {
    const char *inicial, *final;
    std::string erro;
  } casos[] = {
      {"01/01/2025", "31/12/2025", ""},
      {"01/01/2025", "01/01/2026", doze},
      {"31/01/2025", "01/01/2026", doze},
      {"10/03/2025", "09/03/2025", antes},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(std::string(c.inicial) + " - " + c.final);
    std::vector<StatementLogEntry> log;
    try {
      sessao();
      nDMConexao()->SetStatementLog(&log);
      auto &r = run(Com(kTrimestre, {{"pDataInicial", c.inicial}, {"pDataFinal", c.final}}));
      nDMConexao()->SetStatementLog(nullptr);
      EXPECT_EQ(c.erro, "");
      EXPECT_EQ(log.size(), 1u) << "one query";
      // 31/01 and 01/12: the first day of each month, Firebird's cast of "2025-1-01" and "2025-12-01".
      EXPECT_EQ(Linhas(r)[1], "Honorários: 100,00 |0,00 |0,00 |0,00 |0,00 |0,00 |0,00 |0,00 |0,00 |0,00 |0,00 "
                              "|200,00 =300,00 ");
    } catch (const EnParam &e) {
      nDMConexao()->SetStatementLog(nullptr);
      EXPECT_EQ(e.what(), c.erro);
      EXPECT_EQ(e.ParamName(), "pDataFinal");
      EXPECT_TRUE(log.empty()) << "nothing is opened";
      EXPECT_TRUE(session->Report().Record().Sections().empty());
    }
  }
}

// 15/01 to 10/03: January, February and March; what falls outside the exact
// period does not count, the March items are in the March column.
TEST_F(TotalFaturadoTest, MonthsFromTheStartsMonthToTheEndsMonth) {
  nota(1, 1, 10, "2025-01-14", 1, 1.0);
  nota(1, 2, 10, "2025-01-15", 1, 1234.5);
  nota(1, 3, 10, "2025-03-01", 1, 20.0);
  nota(1, 4, 10, "2025-03-10", 1, 30.0);
  nota(1, 5, 10, "2025-03-11", 1, 4.0);
  auto &r = run(Com(kTrimestre, {{"pDataInicial", "15/01/2025"}, {"pDataFinal", "10/03/2025"}}));
  const TnrwRunEvent &cabecalho = *r.Sections()[1];
  ASSERT_EQ(cabecalho.section, 10);
  Lista titulos;
  for (int i = 1; i <= 12; ++i)
    titulos.push_back(V(cabecalho, "C" + std::to_string(i)));
  EXPECT_EQ(titulos, (Lista{"Janeiro", "Fevereiro", "Março", "", "", "", "", "", "", "", "", ""}));
  // The client total: the database may return March before January, which
  // then takes two lines, but the months keep their columns.
  const Lista linhas = Linhas(r);
  EXPECT_EQ(Lista(linhas.end() - 4, linhas.end()), (Lista{"total: 1.234,50 |0,00 |50,00 |||||||||=1.284,50 ", "resumo",
                                                          "Honorários 1.284,50 ", "Total 1.284,50 "}));
  // The header names the report, the period and the print date beside the page number.
  EXPECT_NE(r.Sections()[0]->lines[1].find("15/01/2025 a 10/03/2025"), std::string::npos);
}

// The month labels spread between C1 and C13 (at 932) by integer division; the
// columns beyond the selection keep their places; C13 never moves.
TEST_F(TotalFaturadoTest, MonthColumnsSpreadBetweenTheFirstAndTheTotalColumn) {
  nota(1, 1, 10, "2025-01-10", 1, 10.0);
  struct Caso {
    const char *final;
    std::vector<int> lefts; // C1 to C13
  } casos[] = {
      {"31/01/2025", {548, 228, 292, 356, 420, 484, 548, 612, 676, 740, 804, 868, 932}},
      {"31/03/2025", {356, 548, 740, 356, 420, 484, 548, 612, 676, 740, 804, 868, 932}},
      // 768 / 10 = 76, truncated
      {"30/09/2025", {240, 316, 392, 468, 544, 620, 696, 772, 848, 740, 804, 868, 932}},
      {"31/12/2025", {164, 228, 292, 356, 420, 484, 548, 612, 676, 740, 804, 868, 932}},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.final);
    auto &r = run(Com(kTrimestre, {{"pDataInicial", "01/01/2025"}, {"pDataFinal", c.final}}));
    auto titulos = Lefts(r, 10), linha = Lefts(r, 8), total = Lefts(r, 9);
    for (int i = 1; i <= 13; ++i) {
      const std::string n = std::to_string(i);
      EXPECT_EQ(titulos["C" + n], c.lefts[static_cast<size_t>(i - 1)]) << "C" << n;
      EXPECT_EQ(linha["R" + n], titulos["C" + n]) << "R" << n;
      EXPECT_EQ(total["T" + n], titulos["C" + n]) << "T" << n;
    }
  }
  // One month: one cell, the rest empty.
  auto &r = run(Com(kTrimestre, {{"pDataInicial", "01/01/2025"}, {"pDataFinal", "31/01/2025"}}));
  EXPECT_EQ(Linhas(r)[1], "Honorários: 10,00 |||||||||||=10,00 ");
}

// A key's rows out of month order: the rows of the synthetic model's key (the
// client) come by service, so March (service 1) before January (service 2).
TEST_F(TotalFaturadoTest, RowsOutOfMonthOrderBeginAFurtherLine) {
  nota(1, 1, 10, "2025-03-05", 1, 300.0);
  nota(1, 2, 10, "2025-01-05", 2, 100.0);
  nota(1, 3, 10, "2025-02-05", 2, 20.0);
  auto &r = run(Com(kTrimestre, {{"pModeloImprimir", "1"}}));
  EXPECT_EQ(Linhas(r), (Lista{"cliente 10 - Alfa Ltda", "Total Faturado: 100,00 |20,00 |300,00 |||||||||=420,00 ",
                              "resumo", "Honorários 300,00 ", "Reembolso 120,00 ", "Total 420,00 "}));
}

// The analytic model with the rows as the database returns them: however a
// key's months come, every row is placed once and the totals stay.
TEST_F(TotalFaturadoTest, EveryRowIsPlacedOnceWhateverTheRowOrder) {
  const char *datas[] = {"2025-03-05", "2025-01-05", "2025-02-05", "2025-04-05",
                         "2025-05-05", "2025-06-05", "2025-07-05"};
  int n = 1;
  double soma[12] = {};
  for (int servico : {1, 2})
    for (const char *d : datas) {
      nota(1, n, 10, d, servico, 100.0 + n);
      soma[std::stoi(std::string(d).substr(5, 2)) - 1] += 100.0 + n;
      ++n;
    }
  auto &r = run(Com(kTrimestre, {{"pDataFinal", "31/12/2025"}}));
  double somaLinhas[12] = {};
  int celulas = 0;
  for (const TnrwRunEvent *e : r.Sections())
    if (e->section == 8)
      for (int i = 0; i < 12; ++i)
        if (double v = StrToFloatDef(Trim(V(*e, "R" + std::to_string(i + 1))), 0); v != 0) {
          somaLinhas[i] += v;
          ++celulas;
        }
  EXPECT_EQ(celulas, 14);
  const auto numeros = r.SectionNumbers();
  EXPECT_GT(std::count(numeros.begin(), numeros.end(), 8), 2) << "no key's rows came out of month order";
  for (int i = 0; i < 12; ++i)
    EXPECT_DOUBLE_EQ(somaLinhas[i], soma[i]) << "month " << i + 1;
  EXPECT_EQ(Linhas(r).back(), "Total 1.505,00 ");
}

TEST_F(TotalFaturadoTest, ClientsSharingAServiceCodeKeepTheirOwnLines) {
  nota(1, 1, 10, "2025-01-10", 1, 10.0);
  nota(1, 2, 20, "2025-05-10", 1, 50.0);
  auto &r = run(Com(kTrimestre, {{"pDataFinal", "30/06/2025"}}));
  EXPECT_EQ(Linhas(r), (Lista{"cliente 10 - Alfa Ltda", "Honorários: 10,00 |0,00 |0,00 |0,00 |0,00 |0,00 ||||||=10,00 ",
                              "total: 10,00 |0,00 |0,00 |0,00 |0,00 |0,00 ||||||=10,00 ", "--", "cliente 20 - Beta SA",
                              "Honorários: 0,00 |0,00 |0,00 |0,00 |50,00 |0,00 ||||||=50,00 ",
                              "total: 0,00 |0,00 |0,00 |0,00 |50,00 |0,00 ||||||=50,00 ", "resumo", "Honorários 60,00 ",
                              "Total 60,00 "}));
}

// A discount of 50 counts negative in its month, the line, the client and the
// summary; a cancelled invoice does not count at all.
TEST_F(TotalFaturadoTest, DeductionsCountNegativeAndCancelledInvoicesNot) {
  nota(1, 1, 10, "2025-02-10", 1, 200.0);
  nota(1, 2, 10, "2025-02-10", 3, 50.0);
  nota(1, 3, 10, "2025-03-10", 1, 999.0, "1"); // cancelled, then issued again
  nota(1, 4, 10, "2025-03-10", 1, 999.0);
  auto &r = run(kTrimestre);
  EXPECT_EQ(Linhas(r), (Lista{"cliente 10 - Alfa Ltda", "Honorários: 0,00 |200,00 |999,00 |||||||||=1.199,00 ",
                              "Desconto: 0,00 | (50,00)|0,00 |||||||||= (50,00)",
                              "total: 0,00 |150,00 |999,00 |||||||||=1.149,00 ", "resumo", "Honorários 1.199,00 ",
                              "Desconto  (50,00)", "Total 1.149,00 "}));
}

// Client 10's items cancel out: no total line (synthetic: only its header);
// client 20's month totals start from zero.
TEST_F(TotalFaturadoTest, AClientTotalOfExactlyZeroPrintsNoTotal) {
  nota(1, 1, 10, "2025-01-10", 1, 100.0);
  nota(1, 2, 10, "2025-02-10", 3, 100.0);
  nota(1, 3, 20, "2025-01-10", 1, 40.0);
  EXPECT_EQ(Linhas(run(kTrimestre)),
            (Lista{"cliente 10 - Alfa Ltda", "Honorários: 100,00 |0,00 |0,00 |||||||||=100,00 ",
                   "Desconto: 0,00 | (100,00)|0,00 |||||||||= (100,00)", "cliente 20 - Beta SA",
                   "Honorários: 40,00 |0,00 |0,00 |||||||||=40,00 ", "total: 40,00 |0,00 |0,00 |||||||||=40,00 ",
                   "resumo", "Honorários 140,00 ", "Desconto  (100,00)", "Total 40,00 "}));
  EXPECT_EQ(
      Linhas(run(Com(kTrimestre, {{"pModeloImprimir", "1"}}))),
      (Lista{"cliente 10 - Alfa Ltda", "cliente 20 - Beta SA", "Total Faturado: 40,00 |0,00 |0,00 |||||||||=40,00 ",
             "resumo", "Honorários 140,00 ", "Desconto  (100,00)", "Total 40,00 "}));
}

// Analytic: header, lines, total and a separator except after the last
// client; then the summary. Synthetic: header and one line per client.
TEST_F(TotalFaturadoTest, SectionsOfBothModels) {
  nota(1, 1, 10, "2025-01-10", 2, 5.0);
  nota(1, 2, 10, "2025-01-10", 1, 10.0);
  nota(1, 3, 20, "2025-02-10", 1, 20.0);
  EXPECT_EQ(Numeros(run(kTrimestre)), (std::vector<int>{10, 8, 8, 9, 11, 10, 8, 9, 12, 13, 13, 14}));
  EXPECT_EQ(Numeros(run(Com(kTrimestre, {{"pModeloImprimir", "7"}}))),
            (std::vector<int>{10, 8, 10, 8, 12, 13, 13, 14}));
  // The summary: services by code over every client, then the total.
  const Lista linhas = Linhas(run(kTrimestre));
  EXPECT_EQ(Lista(linhas.end() - 3, linhas.end()), (Lista{"Honorários 30,00 ", "Reembolso 5,00 ", "Total 35,00 "}));
}

// With the office break an office change only sets the office variables:
// no page end, the numbering goes on; the same client in another office has
// a header of its own. Without it, "Financeiro".
TEST_F(TotalFaturadoTest, OfficeBreakSetsTheOfficeWithoutAPageEnd) {
  nota(1, 1, 10, "2025-01-10", 1, 10.0);
  nota(2, 2, 10, "2025-01-10", 1, 20.0);
  nota(2, 3, 20, "2025-02-10", 1, 30.0);
  auto &r = run(Com(kTrimestre, {{"pQuebra", "0"}}));
  Lista cabecalhos;
  for (const TnrwRunEvent *e : r.Sections())
    if (e->section == 10)
      cabecalhos.push_back(V(*e, "pDescricaoCliente") + " | " + V(*e, "pNomeEscrit") + " | " +
                           V(*e, "pInscrFederalEscrit") + " | page " + std::to_string(e->pageNo));
  EXPECT_EQ(cabecalhos, (Lista{"10 - Alfa Ltda | Escritório Centro | 11222333000181 | page 1",
                               "10 - Alfa Ltda | Escritório Norte | 44555666000199 | page 1",
                               "20 - Beta SA | Escritório Norte | 44555666000199 | page 1"}));
  EXPECT_TRUE(r.Of(K::PageNoReset).empty());
  EXPECT_TRUE(r.Of(K::PageEnd).empty());
  EXPECT_EQ(Linhas(r).back(), "Total 60,00 ");

  auto &semQuebra = run(kTrimestre);
  EXPECT_EQ(V(*semQuebra.Sections()[1], "pNomeEscrit"), "Financeiro");
  EXPECT_EQ(V(*semQuebra.Sections()[1], "pInscrFederalEscrit"), "");
  EXPECT_EQ(Linhas(semQuebra)[1], "Honorários: 30,00 |0,00 |0,00 |||||||||=30,00 ");
}

TEST_F(TotalFaturadoTest, ListsSelectOfficesClientsServicesAndTypes) {
  nota(1, 1, 10, "2025-01-10", 1, 1.0);
  nota(2, 2, 10, "2025-01-10", 2, 2.0);
  nota(1, 3, 20, "2025-01-10", 3, 4.0);
  struct Caso {
    const char *parametro, *lista, *total;
  } casos[] = {
      {"pCodigoEscrit", "2", "Total 2,00 "},          {"pCodigoPessoaFin", "20", "Total  (4,00)"},
      {"pCodigoServicoEscrit", "1-2", "Total 3,00 "}, {"pTipoServicoEscrit", "-2..-1", "Total  (4,00)"},
      {"pTipoServicoEscrit", " ", "Total  (1,00)"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(std::string(c.parametro) + "=" + c.lista);
    auto &r = run(Com(kTrimestre, {{c.parametro, c.lista}}));
    EXPECT_EQ(Linhas(r).back(), c.total);
    session->Report().GetParams()->SetValues(c.parametro, "");
  }
  EXPECT_THROW(run(Com(kTrimestre, {{"pCodigoEscrit", "1;x"}})), EConvertError);
}

// No rows: nothing printed, no message. Progress is shown per row and a stop
// answer does not end the run.
TEST_F(TotalFaturadoTest, NoRowsPrintNothingAndTheRunCannotBeCancelled) {
  EXPECT_TRUE(run(kTrimestre).Sections().empty());
  EXPECT_TRUE(session->Report().Record().Messages().empty());

  nota(1, 1, 10, "2025-01-10", 1, 10.0);
  nota(1, 2, 20, "2025-01-10", 1, 20.0);
  session->Report().SetProgressHandler([](int, int) { return true; });
  auto &r = run(kTrimestre);
  EXPECT_EQ(r.Of(K::Progress).size(), 2u);
  EXPECT_EQ(r.Of(K::Progress).back()->total, 2);
  EXPECT_EQ(Linhas(r).back(), "Total 30,00 ");
}

// A service's description wider than its column goes on under itself, whole,
// the month columns staying in their places; a client's header keeps with
// its first line, and a client or the summary going on over a page end is
// named again below the next page's header.
TEST_F(TotalFaturadoTest, ALongDescriptionWrapsAndAClientsHeaderStaysWithItsLines) {
  db.exec("update SERVICOESCRIT set DESCRSERVICOESCRIT = 'Departamento pessoal e folha de pagamento' "
          "where CODIGOSERVICOESCRIT = 1");
  nota(1, 1, 10, "2025-01-10", 1, 10.0);
  nota(1, 2, 10, "2025-02-10", 2, 5.0);
  nota(1, 3, 20, "2025-01-10", 1, 20.0);
  nota(1, 4, 20, "2025-03-10", 2, 7.0);
  const TnrwRunRecord &r = run(kTrimestre);
  std::vector<std::string> folha;
  for (const TnrwRunEvent *e : r.Sections())
    if (e->section == 8 && folha.empty())
      folha = e->lines;
  ASSERT_EQ(folha.size(), 2u);
  EXPECT_EQ(folha[0].substr(0, 37), "Departamento pessoal e folha de      ");
  EXPECT_EQ(folha[0].substr(37, 14), "        10,00 ");
  EXPECT_EQ(folha[1].substr(0, folha[1].find_last_not_of(' ') + 1), "pagamento");
  const Lista inteiras = Linhas(run(kTrimestre));
  for (int linhas = 9; linhas <= 14; ++linhas) {
    SCOPED_TRACE(std::to_string(linhas) + " lines a page");
    sessao().Report().PageSetup()->Lines = linhas;
    const TnrwRunRecord &pequena = run(kTrimestre);
    // From 11 lines a page takes a heading shown again, a line and the total.
    const bool cabem = linhas >= 11;
    EXPECT_EQ(test::GruposPartidos(pequena, 10, {8, 9}, {}, cabem ? std::set<int>{9} : std::set<int>{}), Lista{});
    EXPECT_EQ(test::GruposPartidos(pequena, 12, {13, 14}, {}, cabem ? std::set<int>{14} : std::set<int>{}), Lista{});
    // Headings show again on the pages their groups go on to: the lines
    // below them are those of one long page.
    auto cabecalho = [](const std::string &l) { return l.rfind("cliente ", 0) == 0 || l == "resumo"; };
    Lista semCabecalhos = Linhas(pequena);
    std::erase_if(semCabecalhos, cabecalho);
    Lista esperadas = inteiras;
    std::erase_if(esperadas, cabecalho);
    EXPECT_EQ(semCabecalhos, esperadas);
  }
}
