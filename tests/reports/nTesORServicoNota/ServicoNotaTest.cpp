// The invoice list run through its plug-in on small databases: the
// definition's query, the three layouts, the service summary, pages, the
// stop, and the transaction on every way out.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "NotasServico.h"
#include "ReportSession.h"
#include "TestDatabase.h"
#include "app/Conexao.h"
#include "engine/Definition.h"
#include "engine/Report.h"
#include "rtl/Exceptions.h"
#include "rtl/StrUtils.h"

using namespace nrw;

namespace {

using Params = std::map<std::string, std::string>;
using Lista = std::vector<std::string>;
using K = TnrwRunEvent::Kind;

const char *const kNome = "nTesORServicoNota";
const std::string kPlugins = std::string(NRW_BINARY_DIR) + "/plugins";

// Two offices, two clients, services of every type; 100 and 990 sort around
// the tax rows when compared as text.
class ServicoNotaTest : public ::testing::Test {
protected:
  void SetUp() override {
    db.insert("PESSOAFINANCEIRO", "CODIGOPESSOAFIN, NOME", {{1, "Escritório Centro"}, {2, "Escritório Norte"}});
    db.insert("CLIENTE", "CODIGOCLIENTE, RAZAOSOCIALCLIENTE", {{10, "Alfa Ltda"}, {20, "Beta SA"}});
    db.insert("SERVICOESCRIT", "CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, TIPOSERVICO",
              {{1, "Honorários", 1},
               {2, "Folha", 1},
               {7, "Reembolso", 2},
               {9, "Desconto", -1},
               {11, "Crédito", -2},
               {100, "Serviço cem", 1},
               {990, "Serviço novecentos", 1}});
  }
  void TearDown() override {
    session.reset();
    nDMConexao()->Close();
  }

  void notas(std::initializer_list<test::Nota> ns) { test::InserirNotas(db, ns); }
  // office, series, number, service, quantity, unit, total, observation
  void itens(std::initializer_list<DbRow> rows) {
    db.insert("SERVICONOTAITEM",
              "CODIGOESCRIT, SERIENS, NUMERONS, CODIGOSERVICOESCRIT, QTDADESERVNOTAITEM, VALORUNITSERVNOTAITEM, "
              "VALORTOTALSERVNOTAITEM, OBSSERVNOTAITEM",
              rows);
  }
  // office, document, series, number, due date
  void receber(std::initializer_list<DbRow> rows) {
    db.insert("CONTARECEBER", "CODIGOESCRIT, NUMERODCTOCR, SERIENS, NUMERONS, DATAVCTOCR", rows);
  }

  host::ReportSession &sessao(std::optional<TnrwDefinition> definicao = std::nullopt) {
    if (!session) {
      db.close();
      nDMConexao()->Open(db.path());
      session = std::make_unique<host::ReportSession>(
          host::PluginPath(kPlugins, kNome),
          definicao ? std::move(definicao) : LoadDefinition(host::DefinitionPath(kPlugins, kNome)));
    }
    return *session;
  }

  TnrwRunRecord &run(const Params &params) {
    host::ReportSession &s = sessao();
    for (const auto &[name, value] : kMarco)
      s.Report().GetParams()->SetValues(name, value);
    for (const auto &[name, value] : params)
      s.Report().GetParams()->SetValues(name, value);
    s.Report().Record().Clear();
    s.OpenQuery();
    s.Run();
    return s.Report().Record();
  }

  static inline const Params kMarco = {
      {"pDataInicial", "01/03/2025"}, {"pDataFinal", "31/03/2025"}, {"pCodigoEscrit", ""}, {"pModelo", "0"}};

  test::TestDatabase db;
  std::unique_ptr<host::ReportSession> session;
};

std::string V(const TnrwRunEvent &e, const char *name) { return TnrwRunRecord::ValueOf(e, name); }

// Blanks run together, none at the ends.
std::string Junto(const std::string &s) {
  std::string out;
  for (char c : s)
    if (c != ' ' || (!out.empty() && out.back() != ' '))
      out += c;
  while (!out.empty() && out.back() == ' ')
    out.pop_back();
  return out;
}

// The record as short lines: invoice lines as laid out, invoice heads with
// their due date, item and value lines, summary lines, office totals; with
// `paginas` the page headers (their office line) and page events too.
Lista Linhas(const TnrwRunRecord &r, bool paginas = false) {
  Lista out;
  for (const TnrwRunEvent &e : r.events) {
    if (e.kind == K::PageEnd && paginas)
      out.push_back("page end (" + e.detail + ")");
    else if (e.kind == K::PageNoReset && paginas)
      out.push_back("page number " + std::to_string(e.position));
    if (e.kind != K::Section)
      continue;
    switch (e.section) {
    case 8:
    case 11:
    case 13:
      if (paginas)
        out.push_back("H" + std::to_string(e.section) + " p" + std::to_string(e.pageNo) + " " + Junto(e.lines.at(0)));
      break;
    case 9:
      out.push_back("N " + Junto(e.lines.at(0)));
      break;
    case 10:
      out.push_back("I " + V(e, "pCodigoServicoEscrit") + "|" + Junto(V(e, "pDescrServicoEscrit")) + "|" +
                    V(e, "pQtd") + "|" + V(e, "pValorUnit") + "|" + V(e, "pValorTotal"));
      break;
    case 12:
      out.push_back("L " + Junto(e.lines.at(0)));
      break;
    case 14:
      out.push_back("S " + V(e, "pCodigoServicoEscrit") + "|" + V(e, "pDescrServicoEscrit") + "|" + V(e, "pQtd") + "|" +
                    V(e, "pValorTotal"));
      break;
    case 16:
      out.push_back("T " + V(e, "pValorTotalBruto") + "|" + V(e, "pValorTotalImpostos") + "|" + V(e, "pValorTotal"));
      break;
    default:
      break;
    }
  }
  return out;
}

Lista operator+(Lista a, const Lista &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The definition's query: valid invoices of the period, by office, series and
// number; layout 1 sums each office's invoices.
TEST_F(ServicoNotaTest, LayoutOneListsTheOfficesInvoicesWithTheirTotals) {
  notas({{.escrit = 2, .numero = 7, .cliente = 20, .bruto = 50.0, .liquido = 50.0},
         {.numero = 2,
          .emissao = "2025-03-31",
          .vistaPrazo = 1,
          .bruto = 200.20,
          .liquido = 190.10,
          .irrf = 3.0,
          .csll = 2.0,
          .pis = 1.3,
          .cofins = 2.0,
          .inss = 1.0,
          .iss = 0.8},
         {.numero = 1, .emissao = "2025-03-01", .vistaPrazo = 1, .bruto = 100.10, .liquido = 100.10},
         {.serie = "B", .numero = 1, .vistaPrazo = 1, .bruto = 0.01, .liquido = 0.01},
         {.numero = 3, .bruto = 999.0, .liquido = 999.0, .cancelada = "1"},
         {.numero = 4, .emissao = "2025-02-28", .bruto = 999.0, .liquido = 999.0},
         {.numero = 5, .emissao = "2025-04-01", .bruto = 999.0, .liquido = 999.0}});
  auto &r = run({{"pModelo", "1"}});
  EXPECT_EQ(Linhas(r, true), (Lista{"H11 p1 Escritório: 0001 Escritório Centro",
                                    "L A 1 01/03/2025 01/03/2025 10 Alfa Ltda 100,10 0,00 100,10",
                                    "L A 2 31/03/2025 31/03/2025 10 Alfa Ltda 200,20 10,10 190,10",
                                    "L B 1 05/03/2025 05/03/2025 10 Alfa Ltda 0,01 0,00 0,01", "T 300,31|10,10|290,21",
                                    "page number 1", "page end (pending)", "H11 p1 Escritório: 0002 Escritório Norte",
                                    "L A 7 05/03/2025 20 Beta SA 50,00 0,00 50,00", "T 50,00|0,00|50,00",
                                    "page number 1", "page end (pending)"}));
  EXPECT_FALSE(sessao().Report().OnAfterSection());
}

// Cash invoices fall due at issue; term invoices at their earliest
// receivable, or nowhere (blank, not day 0) without one.
TEST_F(ServicoNotaTest, DueDateOfCashAndTermInvoices) {
  notas({{.numero = 1, .vistaPrazo = 1}, {.numero = 2}, {.numero = 3}});
  receber({{1, "A2-2", "A", 2, "2025-05-10"}, {1, "A2-1", "A", 2, "2025-04-10"}, {1, "X9", "A", 9, "2025-03-06"}});
  const Lista esperado = {"N Nota 1 Série A Emissão: 05/03/2025 Vencimento: 05/03/2025 Competência: 02/2025",
                          "N Nota 2 Série A Emissão: 05/03/2025 Vencimento: 10/04/2025 Competência: 02/2025",
                          "N Nota 3 Série A Emissão: 05/03/2025 Vencimento: Competência: 02/2025"};
  EXPECT_EQ(Linhas(run({})), esperado);
}

// Items in code order with their observation; value lines for the non-zero
// taxes and the net value. A discount, a credit (stored as positive amounts)
// and the withheld taxes print subtracted, so that the lines add up to the
// net value below them: 300 + 15 - 10 - 5 - 15 - 10 = 275.
TEST_F(ServicoNotaTest, ItemsAndValueLinesOfAnInvoice) {
  notas({{.numero = 1, .bruto = 315.0, .liquido = 275.0, .irrf = 15.0, .cofins = 0.0, .iss = 10.0}});
  itens({{1, "A", 1, 9, 1, 10.0, 10.0, nullptr},
         {1, "A", 1, 1, 2, 150.0, 300.0, "março"},
         {1, "A", 1, 11, 1, 5.0, 5.0, nullptr},
         {1, "A", 1, 2, 1.5, 10.0, 15.0, nullptr}});
  EXPECT_EQ(Linhas(run({})),
            (Lista{"N Nota 1 Série A Emissão: 05/03/2025 Vencimento: Competência: 02/2025",
                   "I 1|Honorários março|2|150,00|300,00", "I 2|Folha|1,5|10,00|15,00", "I 9|Desconto|1|-10,00|-10,00",
                   "I 11|Crédito|1|-5,00|-5,00", "I IRRF|Valor do IRRF|||-15,00", "I ISS |Valor do ISS Retido|||-10,00",
                   "I Tota|Valor Líquido da Nota|||275,00"}));
}

// An item's description takes the line's room, up to the page's 120
// columns, and one longer than that ends at a word's end.
TEST_F(ServicoNotaTest, AnItemsDescriptionTakesTheLinesRoom) {
  notas({{.numero = 1, .bruto = 30.0, .liquido = 30.0, .cofins = 0.0}});
  itens({{1, "A", 1, 7, 1, 10.0, 10.0, "Guias e taxas pagas pelo escritório"},
         {1, "A", 1, 1, 1, 20.0, 20.0,
          "de março, abril e maio, conforme o contrato assinado e os aditivos de prazo"}});
  Lista linhas;
  for (const TnrwRunEvent *e : run({}).Sections())
    if (e->section == 10 && V(*e, "pQtd") == "1")
      linhas.push_back(e->lines.at(0));
  // code 6, description 72, quantity 10, unit 14, total 14
  auto linha = [](const std::string &codigo, const std::string &descricao, const std::string &valor) {
    return codigo + " " + descricao + std::string(static_cast<size_t>(72 - Length(descricao)), ' ') + "          1 " +
           std::string(static_cast<size_t>(14 - Length(valor)), ' ') + valor + " " +
           std::string(static_cast<size_t>(14 - Length(valor)), ' ') + valor;
  };
  EXPECT_EQ(linhas,
            (Lista{linha("     1", "Honorários de março, abril e maio, conforme o contrato assinado e os", "20,00"),
                   linha("     7", "Reembolso Guias e taxas pagas pelo escritório", "10,00")}));
}

// Layout 2: per office, services by their code as text (100 before the tax
// rows' 99, 990 after them), deductions subtracted, zero taxes left out, the
// invoices' totals never printed; "Total Geral" is services less taxes.
TEST_F(ServicoNotaTest, SummaryOfTheOfficesServicesAndTaxes) {
  notas({{.numero = 1, .bruto = 400.0, .liquido = 380.0, .irrf = 15.0, .pis = 5.0},
         {.numero = 2, .bruto = 100.0, .liquido = 99.0, .irrf = 1.0}});
  itens({{1, "A", 1, 1, 1, 150.0, 150.0, nullptr},
         {1, "A", 1, 100, 1, 200.0, 200.0, nullptr},
         {1, "A", 1, 990, 1, 70.0, 70.0, nullptr},
         {1, "A", 1, 9, 1, 20.0, 20.0, nullptr},
         {1, "A", 2, 1, 1, 100.0, 100.0, nullptr}});
  const Lista resumo = {"S 1|Honorários|2|250,00",   "S 100|Serviço cem|1|200,00", "S 9|Desconto|1|-20,00",
                        "S IRRF|IRRF|2|-16,00",      "S PIS|PIS|1|-5,00",          "S 990|Serviço novecentos|1|70,00",
                        "S TOT|Total Geral|6|479,00"};
  Lista resumoImpresso;
  for (const std::string &l : Linhas(run({{"pModelo", "2"}})))
    if (l.rfind("S ", 0) == 0)
      resumoImpresso.push_back(l);
  EXPECT_EQ(resumoImpresso, resumo);
}

// Each office's summary on a page of its own after its invoices, with its
// own rows only; the next office starts again at page 1 under section 8.
TEST_F(ServicoNotaTest, EachOfficeEndsWithItsOwnSummaryPage) {
  notas({{.numero = 1, .bruto = 100.0, .liquido = 100.0}, {.escrit = 2, .numero = 1, .bruto = 30.0, .liquido = 30.0}});
  itens({{1, "A", 1, 1, 1, 100.0, 100.0, nullptr}, {2, "A", 1, 2, 1, 30.0, 30.0, nullptr}});
  auto &r = run({{"pModelo", "2"}});
  const Lista escritorio1 = {"H8 p1 Escritório: 0001 Escritório Centro",
                             "N Nota 1 Série A Emissão: 05/03/2025 Vencimento: Competência: 02/2025",
                             "I 1|Honorários|1|100,00|100,00",
                             "I Tota|Valor Líquido da Nota|||100,00",
                             "page end (pending)",
                             "H13 p2 Resumo dos serviços e impostos do escritório",
                             "S 1|Honorários|1|100,00",
                             "S TOT|Total Geral|1|100,00",
                             "page number 1",
                             "page end (pending)"};
  const Lista escritorio2 = {"H8 p1 Escritório: 0002 Escritório Norte",
                             "N Nota 1 Série A Emissão: 05/03/2025 Vencimento: Competência: 02/2025",
                             "I 2|Folha|1|30,00|30,00",
                             "I Tota|Valor Líquido da Nota|||30,00",
                             "page end (pending)",
                             "H13 p2 Resumo dos serviços e impostos do escritório",
                             "S 2|Folha|1|30,00",
                             "S TOT|Total Geral|1|30,00",
                             "page number 1",
                             "page end (pending)"};
  EXPECT_EQ(Linhas(r, true), escritorio1 + escritorio2);
  EXPECT_FALSE(sessao().Report().OnAfterSection());
}

// An office with neither items nor values has no summary page, but still
// ends its pages and restarts the numbering.
TEST_F(ServicoNotaTest, OfficeWithAnEmptySummaryStillEndsItsPages) {
  notas({{.numero = 1}, {.escrit = 2, .numero = 1, .bruto = 30.0, .liquido = 30.0}});
  auto &r = run({{"pModelo", "2"}});
  EXPECT_EQ(Linhas(r, true), (Lista{"H8 p1 Escritório: 0001 Escritório Centro",
                                    "N Nota 1 Série A Emissão: 05/03/2025 Vencimento: Competência: 02/2025",
                                    "page number 1", "page end (pending)", "H8 p1 Escritório: 0002 Escritório Norte",
                                    "N Nota 1 Série A Emissão: 05/03/2025 Vencimento: Competência: 02/2025",
                                    "I Tota|Valor Líquido da Nota|||30,00", "page end (pending)",
                                    "H13 p2 Resumo dos serviços e impostos do escritório", "S TOT|Total Geral|0|0,00",
                                    "page number 1", "page end (pending)"}));
}

// Layout 0, and whatever pModelo is not a number: items and value lines, the
// summary built but never printed, no office totals.
TEST_F(ServicoNotaTest, LayoutZeroPrintsNoSummary) {
  notas({{.numero = 1, .bruto = 100.0, .liquido = 100.0}, {.escrit = 2, .numero = 1, .bruto = 30.0, .liquido = 30.0}});
  itens({{1, "A", 1, 1, 1, 100.0, 100.0, nullptr}});
  for (const char *modelo : {"0", "x", ""}) {
    SCOPED_TRACE(modelo);
    auto &r = run({{"pModelo", modelo}});
    EXPECT_EQ(r.SectionNumbers(), (std::vector<int>{1, 8, 9, 10, 10, 15, 1, 8, 9, 10, 15}));
  }
}

// A stop ends the run after the invoice it answered: no totals, no summary.
TEST_F(ServicoNotaTest, StopEndsTheRunAtOnce) {
  notas({{.numero = 1, .bruto = 10.0, .liquido = 10.0},
         {.numero = 2, .bruto = 20.0, .liquido = 20.0},
         {.numero = 3, .bruto = 30.0, .liquido = 30.0}});
  itens({{1, "A", 1, 1, 1, 10.0, 10.0, nullptr}, {1, "A", 2, 1, 1, 20.0, 20.0, nullptr}});
  struct Caso {
    const char *modelo;
    std::vector<int> secoes;
  } casos[] = {{"1", {1, 11, 12, 12}}, {"2", {1, 8, 9, 10, 10, 15, 9, 10, 10, 15}}};
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.modelo);
    sessao().Report().SetProgressHandler([](int position, int) { return position == 2; });
    auto &r = run({{"pModelo", c.modelo}});
    EXPECT_EQ(r.SectionNumbers(), c.secoes);
    EXPECT_EQ(r.Count(K::PageNoReset), 0u);
    EXPECT_FALSE(nDMConexao()->InTransaction());
    EXPECT_FALSE(sessao().Report().OnAfterSection());
  }
}

// What was pending is committed before the run, and the run's transaction
// ends on every way out; a run without invoices opens none and commits nothing.
TEST_F(ServicoNotaTest, TransactionOnEveryWayOut) {
  notas({{.numero = 1, .bruto = 10.0, .liquido = 10.0}, {.numero = 2, .bruto = 20.0, .liquido = 20.0}});
  sessao();
  TnDMConexao *conexao = nDMConexao();
  auto pendente = [&](int codigo) {
    conexao->StartTransaction(1);
    conexao->ExecuteCommand("insert into MOEDA (CODIGOMOEDA, NOMEMOEDA) values (:pCodigo, 'pendente')", {codigo});
  };
  // Seen from a connection of its own.
  auto gravada = [&](int codigo) {
    const std::string n = db.scalarText("select count(*) from MOEDA where CODIGOMOEDA = " + std::to_string(codigo));
    db.close();
    return n == "1";
  };

  pendente(71);
  auto &vazio = run({{"pDataInicial", "01/01/2024"}, {"pDataFinal", "31/01/2024"}});
  EXPECT_TRUE(vazio.SectionNumbers().empty());
  EXPECT_TRUE(conexao->InTransaction());
  EXPECT_FALSE(gravada(71));
  conexao->Commit(1);

  pendente(72);
  run({{"pModelo", "1"}});
  EXPECT_FALSE(conexao->InTransaction());
  EXPECT_TRUE(gravada(72));

  // An error of the run reaches the host after the commit.
  sessao().Report().SetProgressHandler([](int, int) -> bool { throw Exception("falha no meio"); });
  EXPECT_THROW(run({{"pModelo", "2"}}), Exception);
  EXPECT_FALSE(conexao->InTransaction());
  EXPECT_FALSE(sessao().Report().OnAfterSection());
}

// A definition whose query lacks a column the run reads: the error comes
// after the transaction opened, which still ends.
TEST_F(ServicoNotaTest, MissingColumnEndsTheTransaction) {
  notas({{.numero = 1, .bruto = 10.0, .liquido = 10.0}});
  TnrwDefinition def = LoadDefinition(host::DefinitionPath(kPlugins, kNome));
  def.query.sql = "select sn.CodigoEscrit, sn.SerieNS, sn.NumeroNS from ServicoNota sn where sn.DataEmissaoNS "
                  "between :pDataInicial and :pDataFinal";
  sessao(def);
  try {
    run({{"pModelo", "1"}});
    FAIL() << "no error";
  } catch (const EDatabaseError &e) {
    EXPECT_NE(std::string(e.what()).find("ValorLiquido"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(nDMConexao()->InTransaction());
  EXPECT_FALSE(sessao().Report().OnAfterSection());
}

// The item query is prepared once and re-run for every later invoice.
TEST_F(ServicoNotaTest, OneItemQueryPerInvoice) {
  notas({{.numero = 1}, {.numero = 2}, {.escrit = 2, .numero = 1}});
  itens({{1, "A", 2, 1, 1, 10.0, 10.0, nullptr}, {2, "A", 1, 2, 1, 20.0, 20.0, nullptr}});
  std::vector<StatementLogEntry> log;
  sessao();
  nDMConexao()->SetStatementLog(&log);
  const Lista linhas = Linhas(run({}));
  nDMConexao()->SetStatementLog(nullptr);
  ASSERT_EQ(log.size(), 4u); // the definition's query, then one per invoice
  for (size_t i = 2; i < log.size(); ++i)
    EXPECT_EQ(log[i].sql, log[1].sql);
  EXPECT_EQ(log[3].values.size(), 3u);
  EXPECT_EQ(std::count(linhas.begin(), linhas.end(), "I 1|Honorários|1|10,00|10,00"), 1);
  EXPECT_EQ(std::count(linhas.begin(), linhas.end(), "I 2|Folha|1|20,00|20,00"), 1);
}

// The office list of the dialog reaches the definition's query as a
// condition; a blank list reads every office; a list that does not parse
// stops everything before a statement runs.
TEST_F(ServicoNotaTest, OfficeListInTheDefinitionsQuery) {
  notas({{.numero = 1, .bruto = 10.0, .liquido = 10.0}, {.escrit = 2, .numero = 1, .bruto = 30.0, .liquido = 30.0}});
  struct Caso {
    const char *lista;
    Lista totais;
  } casos[] = {{"2", {"T 30,00|0,00|30,00"}},
               {"1-2", {"T 10,00|0,00|10,00", "T 30,00|0,00|30,00"}},
               {"", {"T 10,00|0,00|10,00", "T 30,00|0,00|30,00"}}};
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.lista);
    Lista totais;
    for (const std::string &l : Linhas(run({{"pModelo", "1"}, {"pCodigoEscrit", c.lista}})))
      if (l[0] == 'T')
        totais.push_back(l);
    EXPECT_EQ(totais, c.totais);
  }
  std::vector<StatementLogEntry> log;
  nDMConexao()->SetStatementLog(&log);
  try {
    run({{"pModelo", "1"}, {"pCodigoEscrit", "1) or (1=1"}});
    FAIL() << "no error";
  } catch (const EConvertError &e) {
    EXPECT_EQ(std::string(e.what()).rfind("pCodigoEscrit: ", 0), 0u) << e.what();
  }
  nDMConexao()->SetStatementLog(nullptr);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(sessao().Report().Record().events.empty());
}

} // namespace
