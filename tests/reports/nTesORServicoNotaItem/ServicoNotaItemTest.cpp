// Billed totals per service run through the plug-in on small databases: the
// WHERE text, list and chart, the type groups and their summary, the slices,
// the cancel, the decided divisions and the two faults of the selection.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "LarguraFormulario.h"
#include "InvoiceFixture.h"
#include "Render.h"
#include "app/Conexao.h"
#include "chart/Chart.h"
#include "engine/Report.h"
#include "rtl/Rtl.h"

using namespace nrw;

namespace {

using Lista = std::vector<std::string>;
using Fatias = std::vector<std::pair<std::string, double>>;
using K = TnrwRunEvent::Kind;
using test::Com;
using test::V;

// Besides the fixture's services 1 (billing), 2 (reimbursement) and 3
// (discount): 4 a credit of the month before, 5 a type the legends lack, 6 a
// type below the type orders' filter, 7 a second billing service.
class ServicoNotaItemTest : public test::InvoiceFixture {
protected:
  ServicoNotaItemTest() : InvoiceFixture("nTesORServicoNotaItem") {}
  void SetUp() override {
    InvoiceFixture::SetUp();
    db.insert("SERVICOESCRIT", "CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, TIPOSERVICO",
              {{4, "Crédito anterior", -2}, {5, "Tipo cinco", 5}, {6, "Tipo menos três", -3}, {7, "Auditoria", 1}});
  }
  // Another item on invoice `numero` (series "A") of office `escrit`.
  void item(int escrit, int numero, int servico, double valor, double quantidade = 1) {
    db.insert("SERVICONOTAITEM",
              "CODIGOESCRIT, SERIENS, NUMERONS, CODIGOSERVICOESCRIT, VALORTOTALSERVNOTAITEM, QTDADESERVNOTAITEM",
              {{escrit, "A", numero, servico, valor, quantidade}});
  }
  // IRRF, CSLL, PIS, COFINS, ISS, INSS and ISS withheld of an invoice of office 1.
  void impostos(int numero, std::vector<double> v) {
    const char *colunas[] = {"VALORIRRF", "VALORCSLL", "VALORPIS",      "VALORCOFINS",
                             "VALORISS",  "VALORINSS", "VALORISSRETIDO"};
    std::string sets;
    for (size_t i = 0; i < v.size(); ++i)
      sets += std::string(i ? ", " : "") + colunas[i] + " = " + std::to_string(v[i]);
    db.exec("update SERVICONOTA set " + sets + " where CODIGOESCRIT = 1 and NUMERONS = " + std::to_string(numero));
  }
  // A receivable of invoice `numero` of office 1 falling due on `vencimento`.
  void receber(int numero, int parcela, const char *vencimento) {
    db.insert("CONTARECEBER", "CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, SERIENS, NUMERONS, DATAVCTOCR, VALORCR",
              {{1, "A" + std::to_string(numero) + "-" + std::to_string(parcela), 10, "A", numero, vencimento, 1.0}});
  }

  // The run's statements.
  std::vector<StatementLogEntry> comLog(const test::Params &params) {
    sessao();
    std::vector<StatementLogEntry> log;
    nDMConexao()->SetStatementLog(&log);
    try {
      run(params);
    } catch (...) {
      nDMConexao()->SetStatementLog(nullptr);
      throw;
    }
    nDMConexao()->SetStatementLog(nullptr);
    return log;
  }
  const TnChartSeries &serie() { return *session->Report().GraficoByName("Gráfico1")->Chart()->GetSeries(0); }
};

const test::Params kMarco = {
    {"pDataIni", "01/03/2025"}, {"pDataFim", "31/03/2025"}, {"pDataFiltrar", "0"}, {"pTipo", "3"},
    {"pOrdenar", "1"},          {"pTipoServico", ""},       {"pCodigoEscrit", ""}, {"pCodigoServicoEscrit", ""}};

// Every section but the page header as one short line: its number and the
// variables it shows joined by "|".
Lista Secoes(const TnrwRunRecord &r) {
  Lista out;
  for (const TnrwRunEvent *e : r.Sections()) {
    std::vector<const char *> nomes;
    switch (e->section) {
    case 1:
      continue;
    case 10:
      nomes = {"R1", "R2", "R3", "R4", "pValorMedio", "pPercent"};
      break;
    case 11:
      nomes = {"pSomaQtd", "pSomaValorTotal"};
      break;
    case 15:
      nomes = {"pDescricaoTipoServico"};
      break;
    case 16:
      nomes = {"pTotalGeral", "pSomaQtdGeral", "pSomaValorTotalGeral"};
      break;
    case 17:
      nomes = {"pTotalGeral", "pSomaValorTotalGeral"};
      break;
    default:
      break;
    }
    std::string linha = std::to_string(e->section);
    for (const char *nome : nomes)
      linha += "|" + V(*e, nome);
    out.push_back(linha);
  }
  return out;
}

// The slices of the chart as its section printed them (none when it did not print).
Fatias Grafico(const TnrwRunRecord &r) {
  for (const TnrwRunEvent *e : r.Sections())
    for (const TnrwObjectState &o : e->objects)
      if (o.chart) {
        Fatias out;
        for (const TnChartPoint &p : o.chart->Points) {
          EXPECT_EQ(p.Color, clPadraoGrafico) << p.Label;
          out.emplace_back(p.Label, p.Value);
        }
        return out;
      }
  return {};
}

Lista Mais(Lista l, const std::string &linha) {
  l.push_back(linha);
  return l;
}

// The WHERE text the services query ran with ("" for none).
std::string Filtro(const std::string &sql) {
  const std::string de = "on S.CODIGOSERVICOESCRIT = SE.CODIGOSERVICOESCRIT ", ate = " group by ";
  const size_t a = sql.find(de) + de.size();
  return sql.substr(a, sql.find(ate) - a);
}

} // namespace

// The WHERE text: empty or beginning with " where ", each further condition
// after " and "; the same text in the three queries; the title names the
// period only when both dates are given.
TEST_F(ServicoNotaItemTest, TheWhereTextAndTheTitle) {
  nota(1, 1, 10, "2025-03-10", 1, 100.0);
  struct Caso {
    test::Params params;
    std::string filtro, titulo;
  } casos[] = {
      {{{"pDataIni", ""}, {"pDataFim", ""}}, "", "Totais Faturados"},
      {{{"pDataIni", ""}, {"pDataFim", ""}, {"pCodigoServicoEscrit", "2"}},
       " where (S.CODIGOSERVICOESCRIT = 2)",
       "Totais Faturados"},
      {{},
       " where SN.DATAEMISSAONS >= '2025-03-01' and SN.DATAEMISSAONS <= '2025-03-31'",
       "Totais Faturados - Período 01/03/2025 a 31/03/2025"},
      {{{"pDataFim", " "}, {"pCodigoEscrit", "1;2"}},
       " where SN.DATAEMISSAONS >= '2025-03-01' and ((S.CODIGOESCRIT >= 1 and S.CODIGOESCRIT <= 2))",
       "Totais Faturados"},
      {{{"pDataIni", ""}, {"pTipoServico", " 1 ; -1 "}},
       " where SN.DATAEMISSAONS <= '2025-03-31' and (SE.TipoServico = -1 or SE.TipoServico = 1)",
       "Totais Faturados"},
      {{{"pDataIni", ""},
        {"pDataFim", ""},
        {"pCodigoEscrit", "1"},
        {"pCodigoServicoEscrit", "1"},
        {"pTipoServico", "1"}},
       " where (S.CODIGOESCRIT = 1) and (S.CODIGOSERVICOESCRIT = 1) and (SE.TipoServico = 1)",
       "Totais Faturados"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.filtro);
    auto log = comLog(Com(kMarco, c.params));
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(Filtro(log[0].sql), c.filtro);
    for (const StatementLogEntry &e : log) {
      EXPECT_TRUE(e.values.empty()) << "literals, no parameters";
      EXPECT_NE(e.sql.find(c.filtro), std::string::npos) << e.sql;
      EXPECT_EQ(e.sql.find(" where ") != std::string::npos, !c.filtro.empty()) << e.sql;
    }
    EXPECT_EQ(V(*session->Report().Record().Sections()[0], "pTituloRel"), c.titulo);
  }
}

// The order text after the services and taxes queries; an order outside 1
// to 4, or none, is by code.
TEST_F(ServicoNotaItemTest, OrderText) {
  nota(1, 1, 10, "2025-03-10", 1, 100.0);
  for (auto [ordenar, texto] : std::vector<std::pair<const char *, const char *>>{{"1", "order by 1"},
                                                                                  {"2", "order by 5"},
                                                                                  {"3", "order by  2, 1 "},
                                                                                  {"4", "order by  2, 5 "},
                                                                                  {"9", "order by 1"},
                                                                                  {"0", "order by 1"},
                                                                                  {"x", "order by 1"},
                                                                                  {"", "order by 1"}}) {
    SCOPED_TRACE(ordenar);
    auto log = comLog(Com(kMarco, {{"pOrdenar", ordenar}}));
    ASSERT_EQ(log.size(), 3u);
    for (int i : {0, 1}) {
      const std::string &sql = log[static_cast<size_t>(i)].sql;
      EXPECT_EQ(sql.substr(sql.size() - std::string(texto).size()), texto);
    }
    EXPECT_EQ(log[2].sql.find("order by"), std::string::npos);
  }
}

// pTipo: 1 the list only (the chart emptied, its section not printed), 2 the
// chart only (not even the page header's sections), anything else both.
TEST_F(ServicoNotaItemTest, ListChartOrBoth) {
  nota(1, 1, 10, "2025-03-10", 1, 100.0);
  nota(1, 2, 10, "2025-03-11", 2, 50.0, 2);
  const Lista lista = {"9", "10|1|Honorários|1|100,00|100,00|66,6667", "10|2|Reembolso|2|50,00|25,00|33,3333",
                       "11|3|150,00"};
  const Fatias fatias = {{"Honorários", 100}, {"Reembolso", 50}};
  struct Caso {
    const char *tipo;
    Lista secoes;
    Fatias fatias;
  } casos[] = {
      {"3", Mais(lista, "12"), fatias},
      {"1", lista, {}},
      {"2", {"12"}, fatias},
      {"7", Mais(lista, "12"), fatias},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.tipo);
    auto &r = run(Com(kMarco, {{"pTipo", c.tipo}}));
    EXPECT_EQ(Secoes(r), c.secoes);
    EXPECT_EQ(Grafico(r), c.fatias);
    EXPECT_EQ(serie().Count(), static_cast<int>(c.fatias.size())) << "emptied at every run";
    EXPECT_FALSE(session->Report().OnAfterSection()) << "the handler is cleared";
  }
  const TnrwRunEvent &grafico = *run(kMarco).Sections().back();
  for (const TnrwObjectState &o : grafico.objects)
    if (o.chart) {
      EXPECT_EQ(o.chart->Legend, Lista{"Legenda:"});
      EXPECT_EQ(o.chart->Format, "##,###,##0.00");
    }
}

// Grouped by type (then code or description): a header per type, the group
// total, a blank line and the column header between groups; after the last
// one total and the summary: billing, each tax above 0, the net value, the
// other kinds and the overall line. The chart gets the billing and the
// reimbursement slices.
TEST_F(ServicoNotaItemTest, TypeGroupsAndTheSummary) {
  nota(1, 1, 10, "2025-03-10", 1, 100.0);
  item(1, 1, 7, 300.0, 3);
  nota(1, 2, 10, "2025-03-11", 2, 50.0);
  nota(1, 3, 10, "2025-03-12", 1, 200.0, 2);
  impostos(1, {1.5, 0, 0.65, 3, 5, 0, 2});
  impostos(3, {3, 1, 1.3, 6, 10, 0, 0});
  const Lista grupo2 = {"11|1|50,00",
                        "8",
                        "16|Faturamento|6|600,00",
                        "17|IRRF|4,50",
                        "17|CSLL|1,00",
                        "17|PIS|1,95",
                        "17|COFINS|9,00",
                        "17|ISS|15,00",
                        "17|ISS Retido|2,00",
                        "17|Liquido|566,55",
                        "16|Ressarcimento|1|50,00",
                        "16||7|650,00",
                        "12"};
  struct Caso {
    const char *ordenar;
    Lista secoes;
  } casos[] = {
      {"3",
       {"9", "15|Faturamento", "10|1|Honorários|3|300,00|100,00|46,1538", "10|7|Auditoria|3|300,00|100,00|46,1538",
        "11|6|600,00", "13", "14", "15|Ressarcimento", "10|2|Reembolso|1|50,00|50,00|7,6923"}},
      {"4",
       {"9", "15|Faturamento", "10|7|Auditoria|3|300,00|100,00|46,1538", "10|1|Honorários|3|300,00|100,00|46,1538",
        "11|6|600,00", "13", "14", "15|Ressarcimento", "10|2|Reembolso|1|50,00|50,00|7,6923"}},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.ordenar);
    Lista esperado = c.secoes;
    esperado.insert(esperado.end(), grupo2.begin(), grupo2.end());
    auto &r = run(Com(kMarco, {{"pOrdenar", c.ordenar}}));
    EXPECT_EQ(Secoes(r), esperado);
    EXPECT_EQ(Grafico(r), (Fatias{{"Faturamento", 600}, {"Ressarcimento", 50}}));
  }
}

// The net value prints even without any billing; the credit and discount
// lines only when not 0, with their (negative) values.
TEST_F(ServicoNotaItemTest, NetValueWithoutBilling) {
  nota(1, 1, 10, "2025-03-10", 2, 50.0);
  item(1, 1, 4, 5.0);
  item(1, 1, 3, 30.0, 2);
  impostos(1, {1, 0, 0, 0, 0, 0, 0});
  auto &r = run(Com(kMarco, {{"pOrdenar", "3"}}));
  EXPECT_EQ(Secoes(r), (Lista{"9",
                              "15|Troco/Crédito Mês Anterior",
                              "10|4|Crédito anterior|1|-5,00|-5,00|-10,0000",
                              "11|1|-5,00",
                              "13",
                              "14",
                              "15|Bonificação/Desconto",
                              "10|3|Desconto|2|-30,00|-15,00|-60,0000",
                              "11|2|-30,00",
                              "13",
                              "14",
                              "15|Ressarcimento",
                              "10|2|Reembolso|1|50,00|50,00|100,0000",
                              "11|1|50,00",
                              "8",
                              "17|IRRF|1,00",
                              "17|Liquido|-1,00",
                              "16|Ressarcimento|1|50,00",
                              "16|Troco/Crédito Mês Anterior|1|-5,00",
                              "16|Bonificação/Desconto|2|-30,00",
                              "16||4|15,00",
                              "12"}));
  EXPECT_EQ(Grafico(r), (Fatias{{"Ressarcimento", 50}})) << "deductions are never charted";
}

// On pages of 14 lines, grouped by type: the header of the second group has
// no room for a line under it and goes with its line to page 2; page 3
// holds the rest of the summary below its heading again, without the
// service columns' header.
TEST_F(ServicoNotaItemTest, HeadersOnlyAboveTheirLines) {
  nota(1, 1, 10, "2025-03-10", 1, 100.0);
  item(1, 1, 7, 300.0, 3);
  nota(1, 2, 10, "2025-03-11", 2, 50.0);
  TnrwDefinition def = definicao();
  def.pageLines = 14;
  sessao(def);
  Lista paginas;
  for (const TnrwRunEvent &e : run(Com(kMarco, {{"pOrdenar", "3"}, {"pTipo", "1"}})).events)
    if (e.kind == K::PageEnd)
      paginas.push_back("|");
    else if (e.kind == K::Section && e.section != 1)
      paginas.push_back(std::to_string(e.section) + (e.section == 15 ? " " + V(e, "pDescricaoTipoServico") : ""));
  EXPECT_EQ(paginas, (Lista{"9", "15 Faturamento", "10", "10", "11", "|", "9", "15 Ressarcimento", "10", "11", "8",
                            "16", "|", "8", "17", "16", "16"}));
}

// By code: a service under 1 % of what was billed without deductions goes
// into "Outros" (added last), one of 40 % gets its own slice; a discount of 30
// shows -30,00 with a negative share and no slice.
TEST_F(ServicoNotaItemTest, SlicesOthersAndDiscount) {
  nota(1, 1, 10, "2025-03-10", 1, 595.0);
  nota(1, 2, 10, "2025-03-10", 2, 400.0);
  nota(1, 3, 10, "2025-03-10", 7, 5.0);
  nota(1, 4, 10, "2025-03-10", 3, 30.0);
  auto &r = run(kMarco);
  EXPECT_EQ(Secoes(r),
            (Lista{"9", "10|1|Honorários|1|595,00|595,00|59,5000", "10|2|Reembolso|1|400,00|400,00|40,0000",
                   "10|3|Desconto|1|-30,00|-30,00|-3,0000", "10|7|Auditoria|1|5,00|5,00|0,5000", "11|4|970,00", "12"}));
  EXPECT_EQ(Grafico(r), (Fatias{{"Honorários", 595}, {"Reembolso", 400}, {"Outros", 5}}));
  // The text page lists the slices under the chart's section.
  const std::string texto = host::RenderText(r, "nTesORServicoNotaItem");
  EXPECT_NE(texto.find("Outros                                                          5,00\n"), std::string::npos)
      << texto;
}

// A stop in the progress display ends the walk at once: nothing more is
// printed or charted, the handler is cleared.
TEST_F(ServicoNotaItemTest, ACancelStopsEverything) {
  nota(1, 1, 10, "2025-03-10", 1, 100.0);
  nota(1, 2, 10, "2025-03-10", 2, 50.0);
  sessao().Report().SetProgressHandler([](int position, int) { return position >= 1; });
  for (const char *ordenar : {"1", "3"}) {
    SCOPED_TRACE(ordenar);
    auto &r = run(Com(kMarco, {{"pOrdenar", ordenar}}));
    EXPECT_EQ(Secoes(r).back(), "10|1|Honorários|1|100,00|100,00|66,6667");
    EXPECT_EQ(r.Of(K::Progress).size(), 1u);
    EXPECT_EQ(serie().Count(), 0);
    EXPECT_FALSE(session->Report().OnAfterSection());
  }
}

// A type the legends lack has an empty legend; grouped by type, types below
// -2 are left out (by code they are listed, never charted).
TEST_F(ServicoNotaItemTest, TypesOutsideTheLegends) {
  nota(1, 1, 10, "2025-03-10", 5, 100.0);
  item(1, 1, 6, 10.0);
  auto &r = run(Com(kMarco, {{"pOrdenar", "3"}}));
  EXPECT_EQ(Secoes(r), (Lista{"9", "15|", "10|5|Tipo cinco|1|100,00|100,00|100,0000", "11|1|100,00", "8",
                              "17|Liquido|0,00", "16||1|100,00", "12"}));
  auto &c = run(kMarco);
  EXPECT_EQ(Secoes(c), (Lista{"9", "10|5|Tipo cinco|1|100,00|100,00|100,0000",
                              "10|6|Tipo menos três|1|-10,00|-10,00|-10,0000", "11|2|90,00", "12"}));
  EXPECT_EQ(Grafico(c), (Fatias{{"Tipo cinco", 100}}));
}

// What the divisions by zero show: an average with a quantity of 0 is 0,00;
// with nothing billed without deductions every share is 0,0000 and no
// service gets a slice of its own.
TEST_F(ServicoNotaItemTest, DivisionsByZero) {
  nota(1, 1, 10, "2025-03-10", 1, 100.0, 0);
  nota(1, 2, 10, "2025-03-10", 7, -100.0);
  auto &r = run(kMarco);
  EXPECT_EQ(Secoes(r), (Lista{"9", "10|1|Honorários|0|100,00|0,00|0,0000", "10|7|Auditoria|1|-100,00|-100,00|0,0000",
                              "11|1|0,00", "12"}));
  EXPECT_EQ(Grafico(r), Fatias{});
}

// A fraction of a quantity (half an hour) prints as it is, on the service's
// line, in its group's total and in the summary, and the average divides by
// it; whole sums print as integers.
TEST_F(ServicoNotaItemTest, FractionalQuantitiesPrintAsTheyAre) {
  nota(1, 1, 10, "2025-03-10", 1, 220.0, 2.5);
  nota(1, 2, 10, "2025-03-11", 7, 50.0, 0.5);
  nota(1, 3, 10, "2025-03-12", 7, 100.0, 1.5);
  EXPECT_EQ(
      Secoes(run(Com(kMarco, {{"pOrdenar", "3"}}))),
      (Lista{"9", "15|Faturamento", "10|1|Honorários|2,5|220,00|88,00|59,4595", "10|7|Auditoria|2|150,00|75,00|40,5405",
             "11|4,5|370,00", "8", "16|Faturamento|4,5|370,00", "17|Liquido|370,00", "16||4,5|370,00", "12"}));
}

// A quantity prints exactly, to the column's four decimals, in a sum of 16
// significant digits too, and every line keeps within its page on the
// largest quantity the column holds, of either sign.
TEST_F(ServicoNotaItemTest, QuantitiesPrintExactlyWithinThePage) {
  nota(1, 1, 10, "2025-03-10", 1, 220.0, 99999999999.9999);
  nota(1, 2, 10, "2025-03-11", 1, 50.0, 4.0);
  nota(1, 3, 10, "2025-03-12", 7, 100.0, -99999999999.9999);
  const auto &r = run(Com(kMarco, {{"pOrdenar", "3"}}));
  const Lista secoes = Secoes(r);
  for (const char *linha : {"10|1|Honorários|100000000003,9999|", "10|7|Auditoria|-99999999999,9999|"})
    EXPECT_TRUE(std::any_of(secoes.begin(), secoes.end(), [linha](const std::string &s) { return s.rfind(linha, 0) == 0; }))
        << linha;
  EXPECT_EQ(test::LinhasLargas(r, "nTesORServicoNotaItem", sessao().Report().Definition().pageColumns), Lista{});
}

// A cancelled invoice issued again counts once: in the lines, the shares,
// the taxes and the totals.
TEST_F(ServicoNotaItemTest, CancelledInvoicesDoNotCount) {
  nota(1, 1, 10, "2025-03-10", 1, 100.0, 1, "1");
  nota(1, 2, 10, "2025-03-11", 1, 100.0);
  nota(1, 3, 10, "2025-03-11", 2, 100.0, 1, "S");
  impostos(1, {10, 0, 0, 0, 0, 0, 0});
  impostos(2, {10, 0, 0, 0, 0, 0, 0});
  auto &r = run(Com(kMarco, {{"pOrdenar", "3"}}));
  EXPECT_EQ(Secoes(r), (Lista{"9", "15|Faturamento", "10|1|Honorários|1|100,00|100,00|100,0000", "11|1|100,00", "8",
                              "16|Faturamento|1|100,00", "17|IRRF|10,00", "17|Liquido|90,00", "16||1|100,00", "12"}));
}

// By due dates an invoice is taken once when one of its receivables falls
// due in the period or, having none, when it was issued in it.
TEST_F(ServicoNotaItemTest, ByDueDatesAnInvoiceCountsOnce) {
  nota(1, 1, 10, "2025-02-20", 1, 300.0, 3); // three instalments, all due in the period
  receber(1, 1, "2025-03-10");
  receber(1, 2, "2025-04-10");
  receber(1, 3, "2025-05-10");
  impostos(1, {9, 0, 0, 0, 0, 0, 0});
  nota(1, 2, 10, "2025-03-05", 7, 40.0); // issued in the period, due after it
  receber(2, 1, "2025-06-10");
  nota(1, 3, 10, "2025-04-05", 2, 20.0);   // no receivable: by its issue date
  nota(1, 4, 10, "2025-01-05", 2, 1000.0); // no receivable, issued before
  const test::Params vencimento = Com(kMarco, {{"pDataFiltrar", "1"}, {"pDataFim", "31/05/2025"}, {"pOrdenar", "3"}});
  auto &r = run(vencimento);
  EXPECT_EQ(Secoes(r), (Lista{"9", "15|Faturamento", "10|1|Honorários|3|300,00|100,00|93,7500", "11|3|300,00", "13",
                              "14", "15|Ressarcimento", "10|2|Reembolso|1|20,00|20,00|6,2500", "11|1|20,00", "8",
                              "16|Faturamento|3|300,00", "17|IRRF|9,00", "17|Liquido|291,00",
                              "16|Ressarcimento|1|20,00", "16||4|320,00", "12"}));
  // Only one bound: the others stay open.
  auto &inicio = run(Com(vencimento, {{"pDataFim", ""}}));
  EXPECT_EQ(Secoes(inicio)[2], "10|1|Honorários|3|300,00|100,00|83,3333") << "invoice 2, due in June, joins";
  // Any value but 1 filters by the issue date.
  auto &emissao = run(Com(vencimento, {{"pDataFiltrar", "7"}}));
  EXPECT_EQ(Secoes(emissao)[2], "10|7|Auditoria|1|40,00|40,00|66,6667");
}

// Bad input ends the run before any query: a pTipo that is no integer, a
// date that is none, a list that is none.
TEST_F(ServicoNotaItemTest, BadInputRunsNoQuery) {
  nota(1, 1, 10, "2025-03-10", 1, 100.0);
  sessao();
  for (const test::Params &p : std::vector<test::Params>{{{"pTipo", "x"}},
                                                         {{"pTipo", ""}},
                                                         {{"pDataIni", "31/02/2025"}},
                                                         {{"pDataFim", "março"}},
                                                         {{"pCodigoEscrit", "1;a"}}}) {
    SCOPED_TRACE(p.begin()->first + "=" + p.begin()->second);
    std::vector<StatementLogEntry> log;
    EXPECT_THROW(log = comLog(Com(kMarco, p)), EConvertError);
    EXPECT_TRUE(session->Report().Record().Sections().empty());
    EXPECT_FALSE(session->Report().OnAfterSection());
  }
}

// The column header, and grouped by type the current group's header (the
// current row's), repeat at the top of every page a service line opens; a
// page of the summary or of the chart alone has neither.
TEST_F(ServicoNotaItemTest, EveryPageOfLinesRepeatsTheHeaders) {
  TnrwDefinition def = definicao();
  def.pageLines = 12;
  sessao(def);
  for (int n = 1; n <= 6; ++n)
    nota(1, n, 10, "2025-03-10", n % 2 ? 1 : 2, 10.0 * n);
  // The first two sections of every page.
  auto topos = [&](const char *ordenar) {
    Lista out;
    const auto secoes = run(Com(kMarco, {{"pOrdenar", ordenar}})).Sections();
    for (size_t i = 0; i < secoes.size(); ++i) {
      if (secoes[i]->section != 1)
        continue;
      std::string topo;
      for (size_t j = i + 1; j < std::min(i + 3, secoes.size()) && secoes[j]->section != 1; ++j)
        topo += (topo.empty() ? "" : " ") + std::to_string(secoes[j]->section) +
                (secoes[j]->section == 15 ? " " + V(*secoes[j], "pDescricaoTipoServico") : "");
      out.push_back(topo);
    }
    return out;
  };
  EXPECT_EQ(topos("3"), (Lista{"9 15 Faturamento", "9 15 Ressarcimento", "8 16", "12"}));
  EXPECT_EQ(topos("1"), (Lista{"9 10", "12"}));
}
