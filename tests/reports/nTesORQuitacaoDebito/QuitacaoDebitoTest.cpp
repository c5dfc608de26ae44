// The debt-discharge declaration run through its plug-in on small databases:
// the lines of a declaration, the open-debt options, the period, the orders,
// the registration texts, offices without establishment, the pages of one
// and of two passes, bad parameters and the dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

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
using Lista = std::vector<std::string>;
using K = TnrwRunEvent::Kind;

const char *const kNome = "nTesORQuitacaoDebito";

// Office 1 (a CNPJ) and office 2 (a CNO) have their establishment; office 3
// points at an establishment that does not exist. Clients 10 (CNPJ), 20
// (CPF), 30 (CNO) and 40 (no type); their names and registrations sort in
// other orders than their codes.
class QuitacaoDebitoTest : public test::ReportFixture {
protected:
  QuitacaoDebitoTest() : ReportFixture(kNome) {}
  void SetUp() override {
    db.insert("PESSOAFINANCEIRO", "CODIGOPESSOAFIN, NOME, TIPOINSCFEDERAL, INSCFEDERAL",
              {{1, "Escritório Centro", 2, "11111111000111"},
               {2, "Escritório Norte", 3, "900000000001"},
               {3, "Escritório Sul", 2, "33333333000133"},
               {10, "Gama Comércio Ltda", 2, "30000000000100"},
               {20, "Beta Silva", 1, "10000000000"},
               {30, "Alfa Obras", 3, "20000000000100"},
               {40, "Delta", nullptr, nullptr}});
    db.insert("ESCRITORIO", "CODIGOESCRIT, CODIGOEMPRESA, CODIGOESTAB", {{1, 1, 1}, {2, 2, 1}, {3, 3, 1}});
    db.insert("ESTAB", "CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, TIPOINSCR, INSCRFEDERAL",
              {{1, 1, "Centro Contabilidade", 2, "11111111000111"}, {2, 1, "Norte Contabilidade", 3, "900000000001"}});
    db.insert("CLIENTE", "CODIGOCLIENTE, RAZAOSOCIALCLIENTE, TIPOINSCR, INSCRFEDERAL",
              {{10, "Gama Comércio Ltda", 2, "30000000000100"},
               {20, "Beta Silva", 1, "10000000000"},
               {30, "Alfa Obras", 3, "20000000000100"},
               {40, "Delta", nullptr, nullptr}});
  }

  // office, document, client, issue, due, value, status
  void titulos(std::initializer_list<DbRow> rows) {
    db.insert("CONTARECEBER", "CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAEMISSAOCR, DATAVCTOCR, VALORCR, STATUSCR",
              rows);
  }
  // `n` settled receivables of one client, due on consecutive days from 02/01/2025.
  void muitosTitulos(int escritorio, int cliente, int n) {
    std::vector<DbRow> rows;
    for (int i = 1; i <= n; ++i) {
      const int mes = 1 + (i - 1) / 28, dia = 1 + (i - 1) % 28;
      const std::string venc = "2025-0" + std::to_string(mes) + (dia < 10 ? "-0" : "-") + std::to_string(dia);
      rows.push_back(
          {escritorio, "M" + std::to_string(cliente) + "-" + std::to_string(i), cliente, venc, venc, 10.0, 3});
    }
    db.insert("CONTARECEBER", "CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAEMISSAOCR, DATAVCTOCR, VALORCR, STATUSCR",
              rows);
  }
  // office, document, sequence, date, received, bank fee
  void recebidas(std::initializer_list<DbRow> rows) {
    db.insert("CONTARECEBIDA", "CODIGOESCRIT, NUMERODCTOCR, SEQCR, DATARCTOCR, VALORRCTOCR, VALORTARIFA", rows);
  }
  // office, series, number, client, issue, cash (1) or term (2), cancelled, net value
  void notas(std::initializer_list<DbRow> rows) {
    db.insert("SERVICONOTA",
              "CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, VISTAPRAZO, CANCELADANS, VALORLIQUIDO",
              rows);
  }
};

// The lines as "client|document|issue|due|value|paid on|paid|NFS-e".
Lista Linhas(const TnrwRunRecord &r) {
  Lista out;
  for (const auto *e : r.Sections())
    if (e->section == 10)
      out.push_back(V(*e, "pRazaoCliente") + "|" + V(*e, "pDocumento") + "|" + V(*e, "pCompetencia") + "|" +
                    V(*e, "pDataVcto") + "|" + V(*e, "pVlrDocumento") + "|" + V(*e, "pDataPgto") + "|" +
                    V(*e, "pValorPgto") + "|" + V(*e, "pNfse"));
  return out;
}

// The declarations in print order: the client of the first line after each page-number restart.
Lista Declaracoes(const TnrwRunRecord &r) {
  Lista out;
  bool nova = false;
  for (const TnrwRunEvent &e : r.events) {
    if (e.kind == K::PageNoReset)
      nova = true;
    else if (e.kind == K::Section && e.section == 10 && nova) {
      out.push_back(V(e, "pRazaoCliente"));
      nova = false;
    }
  }
  return out;
}

// Per page of the record's n-th pass (1-based): "client pageNo/pPagTotal".
Lista Paginas(const TnrwRunRecord &r, int pass) {
  Lista out;
  int atual = 0;
  std::string ultima;
  for (const TnrwRunEvent &e : r.events) {
    if (e.kind == K::Pass)
      ++atual;
    if (atual != pass || e.kind != K::Section || e.section != 10)
      continue;
    std::string linha = V(e, "pRazaoCliente") + " " + std::to_string(e.pageNo) + "/" + V(e, "pPagTotal");
    if (linha != ultima)
      out.push_back(linha);
    ultima = linha;
  }
  return out;
}

// The page footers of the record's n-th pass, as they read.
Lista Rodapes(const TnrwRunRecord &r, int pass) {
  Lista out;
  int atual = 0;
  for (const TnrwRunEvent &e : r.events) {
    if (e.kind == K::Pass)
      ++atual;
    if (atual == pass && e.kind == K::Section && e.section == 2)
      for (const std::string &linha : e.lines)
        if (!Trim(linha).empty())
          out.push_back(Trim(linha));
  }
  return out;
}

std::string SemBrancos(std::string texto) {
  texto.erase(std::remove(texto.begin(), texto.end(), ' '), texto.end());
  return texto;
}

// A wrapped field's text, blanks left out: its piece on the line that starts
// with `inicio` (`largura` columns from `coluna`) and those on the lines under
// it, which are blank before the field.
std::string Continuado(const std::vector<std::string> &linhas, const std::string &inicio, size_t coluna,
                       size_t largura) {
  std::string texto;
  size_t i = 0;
  while (i < linhas.size() && linhas[i].rfind(inicio, 0) != 0)
    ++i;
  for (bool primeira = true; i < linhas.size(); ++i, primeira = false) {
    const std::string &l = linhas[i];
    const std::string peca = l.size() > coluna ? l.substr(coluna, largura) : "";
    if (!primeira && (Trim(peca).empty() || !Trim(l.substr(0, coluna)).empty()))
      break;
    texto += SemBrancos(peca);
  }
  return texto;
}

const Params kBase = {{"pAno", "01/01/2025"},
                      {"pOrdenar", "1"},
                      {"pCodigoEscrit", ""},
                      {"pCodigoCliente", ""},
                      {"pDebitoAbertoQuestionado", "1"},
                      {"pListarQuestionado", "0"}};
// Client 10 in office 1: a receivable paid in two receipts (and a receipt of
// a bank fee only), an open one without receipt, a cash invoice with its
// NFS-e, a cancelled cash invoice and a term invoice; and receivables due
// just outside the year.
TEST_F(QuitacaoDebitoTest, LinesOfADeclaration) {
  db.insert(
      "CONTARECEBER",
      "CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAEMISSAOCR, DATAVCTOCR, VALORCR, STATUSCR, SERIENS, NUMERONS",
      {{1, "A5", 10, "2025-02-10", "2025-03-10", 1234.5, 3, "A", 5},
       {1, "R2", 10, "2025-04-10", "2025-05-10", 200.0, 1, nullptr, nullptr},
       {1, "R0", 10, "2024-12-01", "2024-12-31", 50.0, 3, nullptr, nullptr},
       {1, "R9", 10, "2025-12-01", "2026-01-01", 50.0, 3, nullptr, nullptr}});
  recebidas({{1, "A5", 1, "2025-03-20", 1000.0, 0.0},
             {1, "A5", 2, "2025-03-05", 234.5, nullptr},
             {1, "A5", 3, "2025-04-01", 0.0, 2.5}});
  notas({{1, "A", 7, 10, "2025-06-01", 1, "0", 300.0},
         {1, "A", 8, 10, "2025-06-02", 1, "1", 400.0},
         {1, "A", 9, 10, "2025-06-03", 2, "0", 500.0}});
  db.insert("SERVICONOTACOMPLEM", "CODIGOESCRIT, SERIENS, NUMERONS, NFSENUMERO",
            {{1, "A", 5, "NF5"}, {1, "A", 7, "NF7"}});

  const TnrwRunRecord &r = run(kBase);
  EXPECT_EQ(Linhas(r), (Lista{"Gama Comércio Ltda|A5|10/02/2025|10/03/2025|1.234,50|20/03/2025|1.234,50|NF5",
                              "Gama Comércio Ltda|R2|10/04/2025|10/05/2025|200,00||0,00|",
                              "Gama Comércio Ltda|A7|01/06/2025|01/06/2025|300,00|01/06/2025|300,00|NF7"}));
  const TnrwRunEvent &linha = *r.Sections().back();
  EXPECT_EQ(V(linha, "pNomeEscritorio"), "Escritório Centro");
  EXPECT_EQ(V(linha, "pNomeEstabe"), "Centro Contabilidade");
  EXPECT_EQ(V(linha, "pAnoCab"), "2025");
  EXPECT_EQ(V(linha, "pPagTotal"), "");
  EXPECT_TRUE(r.Messages().empty());
}

// Client 10 owes an open receivable due in the year; client 20 owes one due
// the next year and one in another office; both have a cash invoice.
TEST_F(QuitacaoDebitoTest, OpenDebtOptions) {
  titulos({{1, "C1", 10, "2025-01-01", "2025-02-01", 100.0, 3},
           {1, "C2", 10, "2025-01-01", "2025-03-01", 100.0, 1},
           {1, "B1", 20, "2025-01-01", "2025-02-01", 100.0, 3},
           {1, "B2", 20, "2025-01-01", "2026-02-01", 100.0, 1},
           {2, "N1", 20, "2025-01-01", "2025-02-01", 100.0, 1}});
  notas({{1, "V", 1, 10, "2025-04-01", 1, "0", 50.0}, {1, "V", 2, 20, "2025-04-01", 1, "0", 60.0}});
  struct Caso {
    const char *aberto, *listar;
    Lista documentos;
  } casos[] = {
      // Only clients without open debt in the year, and of them only what is settled.
      {"0", "0", {"1 Beta Silva B1", "1 Beta Silva V2"}},
      {"0", "1", {"1 Beta Silva B1", "1 Beta Silva V2"}},
      {"1",
       "0",
       {"1 Gama Comércio Ltda C1", "1 Gama Comércio Ltda C2", "1 Gama Comércio Ltda V1", "1 Beta Silva B1",
        "1 Beta Silva V2", "2 Beta Silva N1"}},
      {"1", "1", {"1 Gama Comércio Ltda C1", "1 Gama Comércio Ltda V1", "1 Beta Silva B1", "1 Beta Silva V2"}},
      // Any value but 0 lists every client.
      {"2",
       "0",
       {"1 Gama Comércio Ltda C1", "1 Gama Comércio Ltda C2", "1 Gama Comércio Ltda V1", "1 Beta Silva B1",
        "1 Beta Silva V2", "2 Beta Silva N1"}},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(std::string(c.aberto) + "/" + c.listar);
    Lista docs;
    for (const auto *e :
         run(Com(kBase, {{"pDebitoAbertoQuestionado", c.aberto}, {"pListarQuestionado", c.listar}})).Sections())
      if (e->section == 10)
        docs.push_back((V(*e, "pNomeEscritorio") == "Escritório Centro" ? "1 " : "2 ") + V(*e, "pRazaoCliente") + " " +
                       V(*e, "pDocumento"));
    EXPECT_EQ(docs, c.documentos);
  }
}

// The period runs from pAno's own day to the end of its year.
TEST_F(QuitacaoDebitoTest, PeriodStartsOnTheDayGiven) {
  titulos({{1, "D1", 10, "2024-06-01", "2024-06-14", 10.0, 3},
           {1, "D2", 10, "2024-06-01", "2024-06-15", 10.0, 3},
           {1, "D3", 10, "2024-06-01", "2024-12-31", 10.0, 3},
           {1, "D4", 10, "2024-06-01", "2025-01-01", 10.0, 3}});
  notas({{1, "V", 1, 10, "2024-06-14", 1, "0", 5.0}, {1, "V", 2, 10, "2024-06-15", 1, "0", 5.0}});
  const TnrwRunRecord &r = run(Com(kBase, {{"pAno", "15/06/2024"}}));
  Lista docs;
  for (const auto *e : r.Sections())
    if (e->section == 10)
      docs.push_back(V(*e, "pDocumento") + " " + V(*e, "pAnoCab"));
  std::sort(docs.begin(), docs.end());
  EXPECT_EQ(docs, (Lista{"D2 2024", "D3 2024", "V2 2024"}));
}

// Clients interleaved by invoice number and due date, as the statement
// delivers them; every order keeps a client's rows in one declaration.
TEST_F(QuitacaoDebitoTest, OrdersWithinTheOffice) {
  db.insert(
      "CONTARECEBER",
      "CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAEMISSAOCR, DATAVCTOCR, VALORCR, STATUSCR, SERIENS, NUMERONS",
      {{1, "E1", 10, "2025-01-01", "2025-02-01", 10.0, 3, "E", 1},
       {1, "E2", 20, "2025-01-01", "2025-02-02", 10.0, 3, "E", 2},
       {1, "E3", 30, "2025-01-01", "2025-02-03", 10.0, 3, "E", 3},
       {1, "E4", 10, "2025-01-01", "2025-02-04", 10.0, 3, "E", 4},
       {1, "E5", 30, "2025-01-01", "2025-02-05", 10.0, 3, "E", 5},
       {2, "E6", 20, "2025-01-01", "2025-01-01", 10.0, 3, "E", 6}});
  struct Caso {
    const char *ordenar;
    Lista declaracoes;
  } casos[] = {
      {"1", {"Gama Comércio Ltda", "Beta Silva", "Alfa Obras", "Beta Silva"}},
      {"2", {"Alfa Obras", "Beta Silva", "Gama Comércio Ltda", "Beta Silva"}},
      {"3", {"Beta Silva", "Alfa Obras", "Gama Comércio Ltda", "Beta Silva"}},
      // Any other value orders by client code.
      {"7", {"Gama Comércio Ltda", "Beta Silva", "Alfa Obras", "Beta Silva"}},
      {"0", {"Gama Comércio Ltda", "Beta Silva", "Alfa Obras", "Beta Silva"}},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.ordenar);
    EXPECT_EQ(Declaracoes(run(Com(kBase, {{"pOrdenar", c.ordenar}}))), c.declaracoes);
  }
}

// Registration texts of the establishment and the client: 1 CPF, 3 CNO, 2 and
// anything else CNPJ; cash invoices take them from the establishment and the
// client rows.
TEST_F(QuitacaoDebitoTest, RegistrationTexts) {
  titulos({{1, "F1", 10, "2025-01-01", "2025-02-01", 10.0, 3},
           {1, "F2", 20, "2025-01-01", "2025-02-01", 10.0, 3},
           {1, "F3", 30, "2025-01-01", "2025-02-01", 10.0, 3},
           {1, "F4", 40, "2025-01-01", "2025-02-01", 10.0, 3}});
  notas({{2, "V", 1, 30, "2025-04-01", 1, "0", 5.0}});
  Lista textos;
  for (const auto *e : run(kBase).Sections())
    if (e->section == 10)
      textos.push_back(V(*e, "pTipoInscrEstabe") + " " + V(*e, "pInscrEstab") + " / " + V(*e, "pTipoInscrClient") +
                       " " + V(*e, "pInscrFederalClient"));
  EXPECT_EQ(textos, (Lista{"CNPJ 11111111000111 / CNPJ 30000000000100", "CNPJ 11111111000111 / CPF 10000000000",
                           "CNPJ 11111111000111 / CNO 20000000000100", "CNPJ 11111111000111 / CNPJ ",
                           "CNO 900000000001 / CNO 20000000000100"}));
}

// Client 10 runs over two pages, client 20 fits one: each declaration
// starts a page numbered 1, the first one without a page end before it; the
// declaration before it ends its page at once, so that the page's footer
// shows that declaration's own total.
TEST_F(QuitacaoDebitoTest, TwoPassesGivePageOfTotal) {
  muitosTitulos(1, 10, 60);
  titulos({{1, "G1", 20, "2025-01-01", "2025-02-01", 10.0, 3}});
  std::vector<StatementLogEntry> log;
  sessao();
  nDMConexao()->SetStatementLog(&log);
  const TnrwRunRecord &r = passes(kBase, 2);
  const auto declaracoes = std::count_if(log.begin(), log.end(), [](const StatementLogEntry &e) {
    return e.sql.find("from CONTARECEBER CR") != std::string::npos;
  });
  EXPECT_EQ(declaracoes, 2) << "one statement per pass";

  EXPECT_EQ(Paginas(r, 1), (Lista{"Gama Comércio Ltda 1/", "Gama Comércio Ltda 2/", "Beta Silva 1/"}));
  EXPECT_EQ(Paginas(r, 2), (Lista{"Gama Comércio Ltda 1/2", "Gama Comércio Ltda 2/2", "Beta Silva 1/1"}));
  // One pass numbers each page alone; the second tells the declaration's total.
  EXPECT_EQ(Rodapes(r, 1), (Lista{"Página 1", "Página 2", "Página 1"}));
  EXPECT_EQ(Rodapes(r, 2), (Lista{"Página 1 de 2", "Página 2 de 2", "Página 1 de 1"}));

  // Per pass: restart, overflow, restart, page end before client 20.
  Lista eventos;
  for (const TnrwRunEvent &e : r.events)
    if (e.kind == K::Pass)
      eventos.push_back("pass");
    else if (e.kind == K::PageNoReset)
      eventos.push_back("numbered from 1");
    else if (e.kind == K::PageEnd)
      eventos.push_back("page end (" + e.detail + ")");
  const Lista umaPassada = {"numbered from 1", "page end (overflow)", "page end (immediate)", "numbered from 1"};
  Lista esperado = {"pass"};
  esperado.insert(esperado.end(), umaPassada.begin(), umaPassada.end());
  esperado.push_back("pass");
  esperado.insert(esperado.end(), umaPassada.begin(), umaPassada.end());
  EXPECT_EQ(eventos, esperado);
}

// One declaration: every pass after the first takes the page count of the
// pass before it; the office without establishment is reported in the first
// pass only.
TEST_F(QuitacaoDebitoTest, SingleDeclarationAndLaterPasses) {
  muitosTitulos(1, 20, 60);
  titulos({{3, "S1", 10, "2025-01-01", "2025-02-01", 10.0, 3}});
  const TnrwRunRecord &r = passes(kBase, 4);
  EXPECT_EQ(Paginas(r, 1), (Lista{"Beta Silva 1/", "Beta Silva 2/"}));
  for (int passada = 2; passada <= 4; ++passada)
    EXPECT_EQ(Paginas(r, passada), (Lista{"Beta Silva 1/2", "Beta Silva 2/2"})) << "pass " << passada;
  std::vector<int> passadas;
  int atual = 0;
  for (const TnrwRunEvent &e : r.events)
    if (e.kind == K::Pass)
      ++atual;
    else if (e.kind == K::Message)
      passadas.push_back(atual);
  EXPECT_EQ(passadas, (std::vector<int>{1}));
}

// However many passes run, the last one's footers tell each page out of its
// declaration's pages: one declaration (the run's page count) or several
// (the page table), the later passes as the second.
TEST_F(QuitacaoDebitoTest, EveryPassAfterTheFirstKnowsThePagesOfThePassBefore) {
  muitosTitulos(1, 10, 60);
  struct Caso {
    int passes;
    Lista umaDeclaracao, duas;
  } casos[] = {
      {1, {"Página 1", "Página 2"}, {"Página 1", "Página 2", "Página 1"}},
      {2, {"Página 1 de 2", "Página 2 de 2"}, {"Página 1 de 2", "Página 2 de 2", "Página 1 de 1"}},
      {3, {"Página 1 de 2", "Página 2 de 2"}, {"Página 1 de 2", "Página 2 de 2", "Página 1 de 1"}},
      {9, {"Página 1 de 2", "Página 2 de 2"}, {"Página 1 de 2", "Página 2 de 2", "Página 1 de 1"}},
  };
  for (const bool duas : {false, true}) {
    if (duas)
      titulos({{1, "G1", 20, "2025-01-01", "2025-02-01", 10.0, 3}});
    for (const Caso &c : casos) {
      SCOPED_TRACE(std::to_string(c.passes) + (duas ? " passes, two declarations" : " passes, one declaration"));
      session.reset(); // a fresh instance for each run of passes
      const TnrwRunRecord &r = passes(kBase, c.passes);
      EXPECT_EQ(Rodapes(r, c.passes), duas ? c.duas : c.umaDeclaracao);
    }
  }
}

// Through Imprimir each run is a first pass on a fresh instance.
TEST_F(QuitacaoDebitoTest, ImprimirNeverSetsThePageTotal) {
  titulos({{1, "H1", 10, "2025-01-01", "2025-02-01", 10.0, 3}, {1, "H2", 20, "2025-01-01", "2025-02-01", 10.0, 3}});
  for (int i = 0; i < 2; ++i) {
    const TnrwRunRecord &r = run(kBase);
    EXPECT_EQ(Paginas(r, 1), (Lista{"Gama Comércio Ltda 1/", "Beta Silva 1/"}));
    EXPECT_EQ(Rodapes(r, 1), (Lista{"Página 1", "Página 1"}));
  }
}

// Office 3's establishment is missing: its receivables are left out with one
// warning in the first pass and none in the second, its cash invoices are
// not read, and the two-page declaration before it still has its pages
// recorded when the rows end with office 3.
TEST_F(QuitacaoDebitoTest, OfficeWithoutEstablishment) {
  titulos({{1, "J1", 20, "2025-01-01", "2025-02-01", 10.0, 3},
           {3, "K1", 10, "2025-01-01", "2025-02-01", 10.0, 3},
           {3, "K2", 20, "2025-01-01", "2025-03-01", 10.0, 3}});
  muitosTitulos(2, 10, 60);
  notas({{3, "V", 1, 10, "2025-04-01", 1, "0", 5.0}});
  const TnrwRunRecord &r = passes(kBase, 2);
  EXPECT_EQ(Paginas(r, 2), (Lista{"Beta Silva 1/1", "Gama Comércio Ltda 1/2", "Gama Comércio Ltda 2/2"}));

  using Mensagens = std::vector<std::pair<int, std::string>>;
  EXPECT_EQ(r.Messages(), (Mensagens{{tmAviso, " Escritório 3 - Escritório Sul não possui Informado o Código da "
                                               "Empresa e da Filial"}}));
  const auto config = r.Of(K::MessageConfig);
  ASSERT_EQ(config.size(), 1u);
  EXPECT_EQ(config[0]->text, "Mensagem");
}

// Office 3 with cash invoices only yields no rows and so no warning.
TEST_F(QuitacaoDebitoTest, CashInvoicesOfAnOfficeWithoutEstablishmentAreNotRead) {
  notas({{3, "V", 1, 10, "2025-04-01", 1, "0", 5.0}, {1, "V", 2, 10, "2025-04-01", 1, "0", 5.0}});
  const TnrwRunRecord &r = run(kBase);
  EXPECT_EQ(Declaracoes(r), (Lista{"Gama Comércio Ltda"}));
  EXPECT_TRUE(r.Messages().empty());
}

// Offices coded 0 and below are offices like any other: their declarations
// print, and only the office without establishment is left out, with its
// warning.
TEST_F(QuitacaoDebitoTest, OfficesCodedZeroOrBelowPrintTheirDeclarations) {
  db.insert("PESSOAFINANCEIRO", "CODIGOPESSOAFIN, NOME", {{0, "Escritório Zero"}, {-1, "Escritório Menos Um"}});
  db.insert("ESCRITORIO", "CODIGOESCRIT, CODIGOEMPRESA, CODIGOESTAB", {{0, 1, 1}, {-1, 2, 1}});
  titulos({{-1, "P1", 10, "2025-01-01", "2025-02-01", 10.0, 3},
           {0, "Z1", 20, "2025-01-01", "2025-02-01", 10.0, 3},
           {0, "Z2", 10, "2025-01-01", "2025-02-01", 10.0, 3},
           {1, "U1", 10, "2025-01-01", "2025-02-01", 10.0, 3},
           {3, "T1", 10, "2025-01-01", "2025-02-01", 10.0, 3}});
  const TnrwRunRecord &r = run(kBase);
  Lista declaracoes;
  for (const TnrwRunEvent &e : r.events)
    if (e.kind == K::Section && e.section == 11)
      declaracoes.push_back(V(e, "pNomeEscritorio") + " " + V(e, "pRazaoCliente"));
  EXPECT_EQ(declaracoes, (Lista{"Escritório Menos Um Gama Comércio Ltda", "Escritório Zero Gama Comércio Ltda",
                                "Escritório Zero Beta Silva", "Escritório Centro Gama Comércio Ltda"}));
  using Mensagens = std::vector<std::pair<int, std::string>>;
  EXPECT_EQ(r.Messages(), (Mensagens{{tmAviso, " Escritório 3 - Escritório Sul não possui Informado o Código da "
                                               "Empresa e da Filial"}}));
}

// Each declaration closes after its last line with the place and date where
// its office signs, and the office's signature line.
TEST_F(QuitacaoDebitoTest, EachDeclarationClosesWhereItsOfficeSigns) {
  db.insert("MUNICIPIO", "CODIGOMUNIC, SIGLAESTADO, NOMEMUNIC", {{3550308, "SP", "São Paulo"}});
  db.exec("update ESTAB set CODIGOMUNIC = 3550308, SIGLAESTADO = 'SP' where CODIGOEMPRESA = 1");
  titulos({{1, "C1", 10, "2025-01-01", "2025-02-01", 10.0, 3},
           {1, "C2", 10, "2025-01-01", "2025-03-01", 10.0, 3},
           {1, "C3", 20, "2025-01-01", "2025-02-01", 10.0, 3},
           {2, "N1", 20, "2025-01-01", "2025-02-01", 10.0, 3}});
  const TnrwRunRecord &r = run(kBase);
  Lista ordem, fechos;
  for (const TnrwRunEvent &e : r.events) {
    if (e.kind == K::PageEnd)
      ordem.push_back("|");
    if (e.kind != K::Section || (e.section != 10 && e.section != 11))
      continue;
    ordem.push_back(std::to_string(e.section));
    if (e.section == 11)
      fechos.push_back(Trim(e.lines.at(1)) + " / " + Trim(e.lines.at(4)) + " / " + Trim(e.lines.at(5)) + " / " +
                       Trim(e.lines.at(6)));
  }
  EXPECT_EQ(ordem, (Lista{"10", "10", "11", "|", "10", "11", "|", "10", "11"}));
  const std::string assinatura(50, '_');
  EXPECT_EQ(
      fechos,
      (Lista{"São Paulo, 10 de fevereiro de 2026 / " + assinatura + " / Centro Contabilidade / CNPJ 11111111000111",
             "São Paulo, 10 de fevereiro de 2026 / " + assinatura + " / Centro Contabilidade / CNPJ 11111111000111",
             "10 de fevereiro de 2026 / " + assinatura + " / Norte Contabilidade / CNO 900000000001"}));
}

// A title not settled shows as open in place of a payment date, whatever was
// received on it; a settled one and a cash invoice show their payment date.
TEST_F(QuitacaoDebitoTest, AnOpenTitleShowsAsOpen) {
  titulos({{1, "Q1", 10, "2025-01-01", "2025-02-01", 100.0, 3},
           {1, "Q2", 10, "2025-01-01", "2025-03-01", 100.0, 1},
           {1, "Q3", 10, "2025-01-01", "2025-04-01", 100.0, 2}});
  recebidas({{1, "Q1", 1, "2025-02-03", 100.0, 0.0}, {1, "Q3", 1, "2025-04-05", 40.0, 0.0}});
  notas({{1, "V", 1, 10, "2025-05-02", 1, "0", 50.0}});
  Lista pagamentos;
  for (const auto *e : run(kBase).Sections())
    if (e->section == 10)
      pagamentos.push_back(V(*e, "pDocumento") + " " + Trim(e->lines.at(0).substr(53)));
  EXPECT_EQ(pagamentos, (Lista{"Q1 03/02/2025        100,00", "Q2 em aberto           0,00",
                               "Q3 em aberto          40,00", "V1 02/05/2025         50,00"}));
}

// Every line keeps to the page's 100 columns with every text at its
// column's length: a name or a document longer than its field goes on under
// itself, whole.
TEST_F(QuitacaoDebitoTest, LinesKeepToThePageAndLongTextsGoOnUnderThemselves) {
  const std::string estab = "Estabelecimento " + std::string(84, 'e');
  const std::string cliente = "Cliente " + std::string(91, 'c') + "Z";
  const std::string inscricao(20, '9');
  const std::string documento = "DOC-" + std::string(15, '7') + "X";
  db.insert("PESSOAFINANCEIRO", "CODIGOPESSOAFIN, NOME, TIPOINSCFEDERAL, INSCFEDERAL",
            {{5, "Escritório Longo", 2, inscricao}, {50, cliente, 2, inscricao}});
  db.insert("ESCRITORIO", "CODIGOESCRIT, CODIGOEMPRESA, CODIGOESTAB", {{5, 5, 1}});
  db.insert("ESTAB", "CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, TIPOINSCR, INSCRFEDERAL", {{5, 1, estab, 2, inscricao}});
  db.insert(
      "CONTARECEBER",
      "CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAEMISSAOCR, DATAVCTOCR, VALORCR, STATUSCR, SERIENS, NUMERONS",
      {{5, documento, 50, "2025-01-01", "2025-02-01", 99999999.99, 1, "A", 9}});
  db.insert("SERVICONOTACOMPLEM", "CODIGOESCRIT, SERIENS, NUMERONS, NFSENUMERO", {{5, "A", 9, inscricao}});
  ASSERT_EQ(Length(estab), 100);
  ASSERT_EQ(Length(cliente), 100);
  const TnrwRunRecord &r = passes(kBase, 2);
  std::vector<std::string> cabecalho, linha;
  for (const auto *e : r.Sections()) {
    for (const std::string &texto : e->lines)
      EXPECT_LE(Length(texto), 100) << e->section << ": " << texto;
    if (e->section == 1)
      cabecalho = e->lines;
    if (e->section == 10)
      linha = e->lines;
  }
  EXPECT_EQ(Continuado(cabecalho, "Credor:  ", 9, 65), SemBrancos(estab));
  EXPECT_EQ(Continuado(cabecalho, "Cliente: ", 9, 65), SemBrancos(cliente));
  EXPECT_EQ(Continuado(linha, "DOC-", 0, 16), documento);
  for (const std::string &texto : cabecalho) {
    if (texto.rfind("Credor:", 0) == 0 || texto.rfind("Cliente:", 0) == 0) {
      EXPECT_EQ(texto.substr(texto.size() - 25), "CNPJ " + inscricao) << texto;
    }
  }
  EXPECT_EQ(linha.at(0).substr(80), inscricao);
}

// The year and the order convert strictly: the error reaches the host before
// any statement runs; a malformed list is refused by its parser.
TEST_F(QuitacaoDebitoTest, BadParameters) {
  titulos({{1, "L1", 10, "2025-01-01", "2025-02-01", 10.0, 3}});
  struct Caso {
    Params params;
  } casos[] = {{{{"pAno", ""}}},         {{{"pAno", "31/02/2025"}}},   {{{"pOrdenar", ""}}},
               {{{"pOrdenar", "dois"}}}, {{{"pCodigoEscrit", "1;x"}}}, {{{"pCodigoCliente", "10-"}}}};
  std::vector<StatementLogEntry> log;
  sessao();
  nDMConexao()->SetStatementLog(&log);
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.params.begin()->first + "=" + c.params.begin()->second);
    EXPECT_THROW(run(Com(kBase, c.params)), EConvertError);
    EXPECT_TRUE(sessao().Report().Record().Sections().empty());
    EXPECT_TRUE(log.empty());
  }
  // The instance kept nothing: a good run afterwards prints its line.
  EXPECT_EQ(Declaracoes(run(kBase)), (Lista{"Gama Comércio Ltda"}));
}

// The settled-only option is enabled and required only while clients with
// open debt are listed too.
TEST_F(QuitacaoDebitoTest, DialogEnablesSettledOnlyOption) {
  host::ReportSession &s = sessao();
  s.OpenDialog();
  TnrwDialogSession &d = s.Dialog();
  TnFraControle *listar = s.Report().EdFindFieldControl("pListarQuestionado");
  ASSERT_NE(listar, nullptr);
  struct Caso {
    const char *valor;
    bool ligado;
  } casos[] = {{"1", true}, {"0", false}, {"1", true}, {"", false}, {"2", false}};
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.valor);
    d.Change("pDebitoAbertoQuestionado", c.valor);
    EXPECT_EQ(listar->Enabled(), c.ligado);
    EXPECT_EQ(listar->Required(), c.ligado);
  }
  // Another parameter changes nothing.
  d.Change("pDebitoAbertoQuestionado", "1");
  d.Change("pOrdenar", "2");
  EXPECT_TRUE(listar->Enabled() && listar->Required());
}

} // namespace
