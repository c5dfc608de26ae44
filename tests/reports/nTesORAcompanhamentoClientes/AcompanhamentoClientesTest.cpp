// The twelve-month follow-up run through its plug-in on small databases:
// month columns, cells, shares and ranks, the office break, receivables
// against receipts, and the dialog's period rules.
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

using namespace nrw;

namespace {

using test::Com;
using test::Params;
using test::V;
using Lista = std::vector<std::string>;
using K = TnrwRunEvent::Kind;

const char *const kNome = "nTesORAcompanhamentoClientes";

// Three offices (the third without rows unless a test adds them) and three
// clients whose names sort otherwise than their codes.
class AcompanhamentoTest : public test::ReportFixture {
protected:
  AcompanhamentoTest() : ReportFixture(kNome) {}
  void SetUp() override {
    db.insert("PESSOAFINANCEIRO", "CODIGOPESSOAFIN, NOME",
              {{1, "Escritório Centro"}, {2, "Escritório Norte"}, {3, "Escritório Sul"}});
    db.insert("ESCRITORIO", "CODIGOESCRIT", {{1}, {2}, {3}});
    db.insert("CLIENTE", "CODIGOCLIENTE, RAZAOSOCIALCLIENTE", {{10, "Gama ME"}, {20, "Alfa Ltda"}, {30, "Beta SA"}});
  }

  // office, document, client, issue date, value; with an invoice unless `semNota`.
  void receber(std::initializer_list<DbRow> rows, bool semNota = false) {
    std::vector<DbRow> out;
    for (DbRow r : rows) {
      r.push_back(semNota ? DbValue(nullptr) : DbValue("A"));
      r.push_back(semNota ? DbValue(nullptr) : DbValue(++nota));
      out.push_back(r);
    }
    db.insert("CONTARECEBER", "CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAEMISSAOCR, VALORCR, SERIENS, NUMERONS",
              out);
  }
  // office, document, sequence, receipt date, value
  void recebidas(std::initializer_list<DbRow> rows) {
    db.insert("CONTARECEBIDA", "CODIGOESCRIT, NUMERODCTOCR, SEQCR, DATARCTOCR, VALORRCTOCR", rows);
  }

  std::string valor(const char *nome) { return sessao().Report().GetParams()->GetValues(nome); }

  // R1 to R12 after a run, blank ones as "-".
  std::string titulos() {
    std::string out;
    for (int i = 1; i <= 12; ++i) {
      const std::string t = valor(("R" + std::to_string(i)).c_str());
      out += (i > 1 ? " " : "") + (t.empty() ? std::string("-") : t);
    }
    return out;
  }

  int nota = 0;
};

// Each section-8 line as "name|six cells|total|share|rank", section 9 as "--".
Lista Linhas(const TnrwRunRecord &r) {
  Lista out;
  for (const auto *e : r.Sections()) {
    if (e->section == 9)
      out.push_back("--");
    if (e->section != 8)
      continue;
    std::string s = V(*e, "pRazaoSocial") + "|";
    for (const char *c : {"R13", "R14", "R15", "R16", "R17", "R18"})
      s += V(*e, c) + (c[2] == '8' ? "|" : ";");
    out.push_back(s + V(*e, "R19") + "|" + V(*e, "R20") + "|" + V(*e, "R21"));
  }
  return out;
}

// Names with their rank, in print order.
Lista Posicoes(const TnrwRunRecord &r) {
  Lista out;
  std::string nome;
  for (const auto *e : r.Sections())
    if (e->section == 8 && !V(*e, "R21").empty())
      out.push_back(nome + " " + V(*e, "R21"));
    else if (e->section == 8)
      nome = V(*e, "pRazaoSocial");
  return out;
}

// The two lines of a client or of the totals.
Lista Par(const std::string &nome, const std::string &c1, const std::string &c2, const std::string &total,
          const std::string &share, const std::string &rank) {
  return {nome + "|" + c1 + "|||", "|" + c2 + "|" + total + "|" + share + "|" + rank};
}

Lista operator+(Lista a, const Lista &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const Lista kTotais = {"--"};

const Params kAno = {{"pDataInicial", "01/01/2025"}, {"pDataFinal", "31/12/2025"}, {"pQuebra", "0"},
                     {"pInformacao", "1"},           {"pApenasFaturamento", "1"},  {"pOrdenar", "1"},
                     {"pCodigoEscrit", ""}};
// The columns are calendar months: the period's start month to its end month,
// at most twelve, every row in its own month's cell.
TEST_F(AcompanhamentoTest, MonthColumnsAreCalendarMonths) {
  receber({{1, "J24", 10, "2024-01-15", 1.0},
           {1, "D24", 10, "2024-12-15", 2.0},
           {1, "J25", 10, "2025-01-30", 4.0},
           {1, "F25", 10, "2025-02-10", 8.0},
           {1, "L25", 10, "2025-07-01", 16.0},
           {1, "A25", 10, "2025-08-31", 32.0},
           {1, "S25", 10, "2025-09-01", 64.0},
           {1, "Z25", 10, "2025-12-31", 128.0},
           {1, "J26", 10, "2026-01-10", 256.0}});
  const std::string doze =
      "01/2025 02/2025 03/2025 04/2025 05/2025 06/2025 07/2025 08/2025 09/2025 10/2025 11/2025 12/2025";
  struct Caso {
    const char *inicio, *fim;
    std::string titulos;
    std::string c1, c2, total;
    bool aviso;
  } casos[] = {
      {"01/01/2025", "31/12/2025", doze, "4,00;8,00;0,00;0,00;0,00;0,00", "16,00;32,00;64,00;0,00;0,00;128,00",
       "252,00", false},
      // A leap year: January lands in the first cell, not a thirteenth.
      {"01/01/2024", "31/12/2024",
       "01/2024 02/2024 03/2024 04/2024 05/2024 06/2024 07/2024 08/2024 09/2024 10/2024 11/2024 12/2024",
       "1,00;0,00;0,00;0,00;0,00;0,00", "0,00;0,00;0,00;0,00;0,00;2,00", "3,00", false},
      // Two columns, not three: September neither titled nor printed.
      {"01/07/2025", "31/08/2025", "07/2025 08/2025 - - - - - - - - - -", "16,00;32,00;;;;", ";;;;;", "48,00", false},
      // February has its own column.
      {"30/01/2025", "28/02/2025", "01/2025 02/2025 - - - - - - - - - -", "4,00;8,00;;;;", ";;;;;", "12,00", false},
      // Thirteen months keep the first twelve: December 2025 is left out.
      {"01/12/2024", "15/12/2025",
       "12/2024 01/2025 02/2025 03/2025 04/2025 05/2025 06/2025 07/2025 08/2025 09/2025 10/2025 11/2025",
       "2,00;4,00;8,00;0,00;0,00;0,00", "0,00;16,00;32,00;64,00;0,00;0,00", "126,00", true},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(std::string(c.inicio) + " - " + c.fim);
    auto &r = run(Com(kAno, {{"pDataInicial", c.inicio}, {"pDataFinal", c.fim}}));
    EXPECT_EQ(titulos(), c.titulos);
    EXPECT_EQ(Linhas(r), Par("Gama ME", c.c1, c.c2, c.total, "100,0000000", "1") + kTotais +
                             Par("Total Geral:", c.c1, c.c2, c.total, "100,0000000", ""));
    const auto mensagens = r.Messages();
    if (c.aviso) {
      ASSERT_EQ(mensagens.size(), 1u);
      EXPECT_EQ(mensagens[0].first, tmAviso);
      EXPECT_EQ(mensagens[0].second, "O período passa de 12 meses: o relatório considera de 01/12/2024 a 30/11/2025.");
      EXPECT_EQ(valor("pPeriodo"), "01/12/2024 a 30/11/2025");
    } else {
      EXPECT_TRUE(mensagens.empty());
    }
  }
}

TEST_F(AcompanhamentoTest, StartAfterEndPrintsNothing) {
  receber({{1, "X1", 10, "2025-03-10", 5.0}});
  auto &r = run(Com(kAno, {{"pDataInicial", "01/04/2025"}, {"pDataFinal", "10/03/2025"}}));
  EXPECT_TRUE(r.Sections().empty());
  EXPECT_EQ(titulos(), "- - - - - - - - - - - -");
  EXPECT_TRUE(r.Messages().empty());
}

// The first column holds only what falls from the start day on.
TEST_F(AcompanhamentoTest, StartInMidMonth) {
  receber({{1, "M1", 10, "2025-01-10", 1.0}, {1, "M2", 10, "2025-01-20", 2.0}, {1, "M3", 10, "2025-03-31", 4.0}});
  auto &r = run(Com(kAno, {{"pDataInicial", "15/01/2025"}, {"pDataFinal", "01/03/2025"}}));
  EXPECT_EQ(titulos(), "01/2025 02/2025 03/2025 - - - - - - - - -");
  EXPECT_EQ(Linhas(r).front(), "Gama ME|2,00;0,00;4,00;;;|||");
}

// Without the break one listing holds every chosen office: one client in two
// offices adds into one cell.
TEST_F(AcompanhamentoTest, OneClientInTwoOfficesAddsIntoOneCell) {
  receber({{1, "E1", 20, "2025-02-03", 10.0}, {2, "E2", 20, "2025-02-20", 5.5}, {3, "E3", 20, "2025-02-21", 100.0}});
  struct Caso {
    const char *escritorios, *celulas, *total;
  } casos[] = {{"", "0,00;115,50;0,00;0,00;0,00;0,00", "115,50"}, {"1;2", "0,00;15,50;0,00;0,00;0,00;0,00", "15,50"}};
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.escritorios);
    auto &r = run(Com(kAno, {{"pCodigoEscrit", c.escritorios}}));
    const Lista linhas = Linhas(r);
    ASSERT_EQ(linhas.size(), 5u);
    EXPECT_EQ(linhas[0], std::string("Alfa Ltda|") + c.celulas + "|||");
    EXPECT_EQ(linhas[4], std::string("|0,00;0,00;0,00;0,00;0,00;0,00|") + c.total + "|100,0000000|");
  }
}

// Shares of 10, 30 and 60 percent. The rank counts down in print order.
TEST_F(AcompanhamentoTest, OrdersAndRanks) {
  receber({{1, "O1", 10, "2025-05-05", 30.0}, {1, "O2", 20, "2025-05-05", 60.0}, {1, "O3", 30, "2025-05-05", 10.0}});
  struct Caso {
    const char *ordenar;
    Lista posicoes;
  } casos[] = {
      {"1", {"Gama ME 3", "Alfa Ltda 2", "Beta SA 1"}},
      {"2", {"Alfa Ltda 3", "Beta SA 2", "Gama ME 1"}},
      {"3", {"Beta SA 3", "Gama ME 2", "Alfa Ltda 1"}},
      {"0", {"Gama ME 3", "Alfa Ltda 2", "Beta SA 1"}}, // as appended: the month query's client order
      {"", {"Gama ME 3", "Alfa Ltda 2", "Beta SA 1"}},  // the default is by code
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.ordenar);
    auto &r = run(Com(kAno, {{"pOrdenar", c.ordenar}}));
    EXPECT_EQ(Posicoes(r), c.posicoes);
  }
  auto &r = run(Com(kAno, {{"pOrdenar", "3"}}));
  EXPECT_EQ(Linhas(r)[1], "|0,00;0,00;0,00;0,00;0,00;0,00|10,00|10,0000000|3");
}

// Values adding up to 0 over the period: every share is 0, never a division by zero.
TEST_F(AcompanhamentoTest, PeriodTotalOfZero) {
  receber({{1, "P1", 10, "2025-01-05", 100.0}, {1, "P2", 20, "2025-02-05", -100.0}});
  auto &r = run(kAno);
  const Lista linhas = Linhas(r);
  ASSERT_EQ(linhas.size(), 7u);
  EXPECT_EQ(linhas[1], "|0,00;0,00;0,00;0,00;0,00;0,00|100,00|0,0000000|2");
  EXPECT_EQ(linhas[3], "|0,00;0,00;0,00;0,00;0,00;0,00|-100,00|0,0000000|1");
  EXPECT_EQ(linhas[6], "|0,00;0,00;0,00;0,00;0,00;0,00|0,00|0,0000000|");
}

TEST_F(AcompanhamentoTest, NamesAreCutTo50) {
  db.insert("CLIENTE", "CODIGOCLIENTE, RAZAOSOCIALCLIENTE",
            {{40, "Empresa de Nome Muito Comprido para Caber na Coluna do Relatório Ltda"}});
  receber({{1, "N1", 40, "2025-05-05", 1.0}});
  auto &r = run(kAno);
  EXPECT_EQ(Linhas(r).front(), "Empresa de Nome Muito Comprido para Caber na Colun|0,00;0,00;0,00;0,00;1,00;0,00|||");
}

// The office break: each office on pages numbered from 1 and captioned with
// it; an office without rows prints nothing. Without the break one listing
// "Financeiro" after the first office row, the other rows only end pages.
TEST_F(AcompanhamentoTest, OfficeBreakAgainstOneListing) {
  receber({{1, "Q1", 10, "2025-01-05", 10.0}, {3, "Q3", 20, "2025-01-05", 30.0}, {3, "Q4", 10, "2025-02-05", 5.0}});
  auto resumo = [](const TnrwRunRecord &r) {
    Lista out;
    for (const TnrwRunEvent &e : r.events) {
      if (e.kind == K::PageEnd)
        out.push_back("page end");
      else if (e.kind == K::PageNoReset)
        out.push_back("page number reset");
      else if (e.kind == K::Section && e.section == 8 && !V(e, "pRazaoSocial").empty())
        out.push_back(std::to_string(e.pageNo) + " " + V(e, "pCodDescr") + ": " + V(e, "pRazaoSocial") + " " +
                      V(e, "R13"));
    }
    return out;
  };
  struct Caso {
    const char *quebra, *escritorios;
    Lista esperado;
  } casos[] = {
      {"1",
       "",
       {"1 0001 Escritório Centro: Gama ME 10,00", "1 0001 Escritório Centro: Total Geral: 10,00", "page number reset",
        "page number reset", "page end", "1 0003 Escritório Sul: Gama ME 0,00",
        "1 0003 Escritório Sul: Alfa Ltda 30,00", "1 0003 Escritório Sul: Total Geral: 30,00", "page number reset",
        "page end"}},
      {"1",
       "3",
       {"1 0003 Escritório Sul: Gama ME 0,00", "1 0003 Escritório Sul: Alfa Ltda 30,00",
        "1 0003 Escritório Sul: Total Geral: 30,00", "page number reset", "page end"}},
      {"0",
       "",
       {"1 Financeiro: Gama ME 10,00", "1 Financeiro: Alfa Ltda 30,00", "1 Financeiro: Total Geral: 40,00",
        "page number reset", "page number reset", "page number reset", "page end"}},
      // Any other value is no break.
      {"7",
       "2-3",
       {"1 Financeiro: Gama ME 0,00", "1 Financeiro: Alfa Ltda 30,00", "1 Financeiro: Total Geral: 30,00",
        "page number reset", "page number reset", "page end"}},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(std::string(c.quebra) + " / " + c.escritorios);
    auto &r = run(Com(kAno, {{"pQuebra", c.quebra}, {"pCodigoEscrit", c.escritorios}}));
    EXPECT_EQ(resumo(r), c.esperado);
  }
}

// A stop asked for in the progress ends the run after the current office.
TEST_F(AcompanhamentoTest, CancelEndsAfterTheCurrentOffice) {
  receber({{1, "C1", 10, "2025-01-05", 10.0}, {2, "C2", 10, "2025-01-05", 20.0}});
  sessao().Report().SetProgressHandler([](int position, int) { return position == 1; });
  auto &r = run(Com(kAno, {{"pQuebra", "1"}}));
  EXPECT_EQ(Linhas(r).back(), "|0,00;0,00;0,00;0,00;0,00;0,00|10,00|100,0000000|");
  EXPECT_EQ(r.Count(K::Progress), 1u);
  EXPECT_EQ(r.Count(K::PageEnd), 0u);
}

TEST_F(AcompanhamentoTest, NoOfficeRowPrintsNothingAndSetsNothing) {
  receber({{1, "V1", 10, "2025-01-05", 10.0}});
  auto &r = run(Com(kAno, {{"pCodigoEscrit", "99"}}));
  EXPECT_TRUE(r.Sections().empty());
  EXPECT_EQ(r.Count(K::Progress), 0u);
  EXPECT_EQ(valor("pTitulo"), "");
  EXPECT_EQ(valor("R1"), "");
}

// A list that does not parse is refused before anything runs.
TEST_F(AcompanhamentoTest, MalformedOfficeListIsRefused) {
  host::ReportSession &s = sessao();
  s.Report().GetParams()->SetValues("pCodigoEscrit", "1) or (1=1");
  EXPECT_THROW(s.OpenQuery(), EConvertError);
  EXPECT_EQ(s.DataSet(), nullptr);
}

// Receivables issued against receipts, all of them or only those of invoices.
// Office 2 lies outside the chosen offices, which limit the receipts too.
TEST_F(AcompanhamentoTest, ReceivablesAndReceiptsWithAndWithoutInvoices) {
  receber({{1, "R1", 10, "2025-01-10", 100.0}, {2, "R9", 10, "2025-01-10", 1000.0}});
  receber({{1, "R2", 10, "2025-01-15", 50.0}}, true);
  recebidas({{1, "R1", 1, "2025-02-01", 60.0},
             {1, "R1", 2, "2025-03-01", 40.0},
             {1, "R2", 1, "2025-02-10", 50.0},
             {2, "R9", 1, "2025-02-10", 1000.0}});
  struct Caso {
    const char *informacao, *apenas;
    std::string titulo, celulas;
  } casos[] = {
      {"1", "1", "Conta Receber", "100,00;0,00;0,00"}, {"1", "0", "Conta Receber", "150,00;0,00;0,00"},
      {"2", "1", "Recebimentos", "0,00;60,00;40,00"},  {"2", "0", "Recebimentos", "0,00;110,00;40,00"},
      {"", "", "Conta Receber", "100,00;0,00;0,00"}, // the defaults
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(std::string(c.informacao) + " / " + c.apenas);
    auto &r = run(Com(kAno, {{"pInformacao", c.informacao},
                             {"pApenasFaturamento", c.apenas},
                             {"pCodigoEscrit", "1"},
                             {"pDataFinal", "31/03/2025"}}));
    EXPECT_EQ(valor("pTitulo"), c.titulo);
    EXPECT_EQ(Linhas(r).front(), "Gama ME|" + c.celulas + ";;;|||");
  }
  // With the break, each office's receipts alone.
  auto &r = run(Com(kAno, {{"pInformacao", "2"},
                           {"pApenasFaturamento", "0"},
                           {"pQuebra", "1"},
                           {"pCodigoEscrit", ""},
                           {"pDataFinal", "31/03/2025"}}));
  Lista totais;
  for (const auto *e : r.Sections())
    if (e->section == 8 && !V(*e, "R19").empty() && V(*e, "R21").empty())
      totais.push_back(V(*e, "pCodDescr") + " " + V(*e, "R19"));
  EXPECT_EQ(totais, (Lista{"0001 Escritório Centro 150,00", "0002 Escritório Norte 1.000,00"}));
}

// The definition lays the run out as a follow-up with its page header.
TEST_F(AcompanhamentoTest, DefinitionReadsAsAFollowUp) {
  receber({{1, "T1", 20, "2025-07-10", 1234.5}});
  sessao().Report().SetPrintDate(StrToDate("02/01/2026"));
  auto &r = run(Com(kAno, {{"pDataInicial", "01/07/2025"}, {"pDataFinal", "31/08/2025"}, {"pQuebra", "1"}}));
  const std::string texto = host::RenderText(r, kNome);
  for (const char *trecho :
       {"Acompanhamento de Clientes - Conta Receber", "Emissão: 02/01/2026   Página:     1", "\n0001 Escritório Centro",
        "Período: 01/07/2025 a 31/08/2025\n",
        "\nCliente                                                   07/2025        08/2025 ",
        "         Total   Part. (%) Posição\n",
        "\nAlfa Ltda                                                1.234,50           0,00 ",
        "    1.234,50 100,0000000       1\n", "\nTotal Geral:                                             1.234,50"})
    EXPECT_NE(texto.find(trecho), std::string::npos) << trecho << "\n" << texto;
}

// The dialog keeps the period within twelve months.
TEST_F(AcompanhamentoTest, DialogKeepsThePeriodWithinTwelveMonths) {
  host::ReportSession &s = sessao();
  s.OpenDialog();
  TnrwDialogSession &d = s.Dialog();
  TnrwReport &rep = s.Report();
  auto final = [&] { return rep.EdFindFieldControl("pDataFinal")->GetAsString(); };
  struct Caso {
    const char *inicio, *fim; // fim nullptr: only the start date is left
    const char *esperado;
  } casos[] = {
      {"15/03/2025", nullptr, "28/02/2026"}, // the end of the month 11 months on
      {"01/01/2024", nullptr, "31/12/2024"},
      {"31/03/2023", nullptr, "29/02/2024"},
      {"", nullptr, "30/11/1900"},                // a blank start counts as 0
      {"15/03/2025", "31/03/2026", "15/02/2026"}, // 13 months: start plus 11 months
      {"15/03/2025", "01/02/2026", "01/02/2026"}, // 12 months stay
      {"31/01/2025", "05/02/2026", "31/12/2025"},
      {"15/03/2025", "10/01/2025", "10/01/2025"}, // before the start: left as it is
      {"15/03/2025", "xx", "xx"},                 // not a date: 0, before the start
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(std::string(c.inicio) + " / " + (c.fim ? c.fim : "-"));
    d.Edit("pDataInicial", c.inicio);
    if (c.fim)
      d.Edit("pDataFinal", c.fim);
    EXPECT_EQ(final(), c.esperado);
  }
  // Names are compared without regard to case; other parameters change nothing.
  rep.EdFindFieldControl("pDataInicial")->SetAsString("01/06/2025");
  TnpqParamItem outraCaixa("PDATAINICIAL"), outro("pOrdenar");
  s.Instance().DoParamExit(nullptr, &outro);
  EXPECT_EQ(final(), "xx");
  s.Instance().DoParamExit(nullptr, &outraCaixa);
  EXPECT_EQ(final(), "31/05/2026");
}

} // namespace
