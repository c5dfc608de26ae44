// The annual income and withholding statement run through its plug-in on
// small databases whose totals are worked out by hand: the year, the two ways
// of dating the withholding, shares of term invoices and their rounding, equal and cancelled
// invoices, the combined and the separate PIS/COFINS/CSLL codes, offices
// without settings or company, the registration of type 3, which statements
// print, their order, titles, pages, progress and bad input.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ReportFixture.h"
#include "app/Conexao.h"
#include "engine/Report.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "rtl/StrUtils.h"

using namespace nrw;
using nrw::test::Com;
using nrw::test::V;

namespace {

using Params = test::Params;
using Lista = std::vector<std::string>;
using K = TnrwRunEvent::Kind;

const char *const kNomeLongo = "Ótica São João da Boa Vista Comércio de Óculos e Lentes Ltda"; // 60 characters
const char *const kSemEmpresa = "A Empresa não está configurada corretamente no escritório!";

// Offices and their tax codes:
//   1 "Centro"  IRRF 1708, combined 5952 (the separate codes are there but unused)
//   2 "Norte"   IRRF 1708, separate PIS 5979, COFINS 5960, CSLL 5987
//   3 "Sul"     IRRF 3280, no PIS/COFINS/CSLL code
//   4 "Leste"   IRRF 1708, combined 5952; registration type 3, its partner has a row
//   5           IRRF 1708, combined 5952; no ESCRITORIO row, so no company
//   6 "Oeste"   no settings at all
//   7 "Vale"    IRRF 1708, combined 5952; registration type 3, its partner has no row
// Clients 10 "Gama", 20 "Alfa", 40 "Beta" and 30 with a 60-character name.
class InformeRendimentoTest : public test::ReportFixture {
protected:
  InformeRendimentoTest() : ReportFixture("nTesORInformeRendimento") {}
  void SetUp() override {
    db.insert("OPCAOSISTEMA", "CHAVE, VENCIMENTOIRRF, VENCIMENTOPISCOFINSCSLL", {{1, 1, 1}});
    db.insert("CFGESCRITORIO",
              "CODIGOESCRIT, CODIGOIMPOSTOIRRF, CODIGOIMPOSTOPISCOFINSCSLL, CODIGOIMPOSTOPIS, "
              "CODIGOIMPOSTOCOFINS, CODIGOIMPOSTOCSLL",
              {{1, 1708, 5952, 5979, 5960, 5987},
               {2, 1708, nullptr, 5979, 5960, 5987},
               {3, 3280, nullptr, nullptr, nullptr, nullptr},
               {4, 1708, 5952, nullptr, nullptr, nullptr},
               {5, 1708, 5952, nullptr, nullptr, nullptr},
               {7, 1708, 5952, nullptr, nullptr, nullptr}});
    db.insert("ESCRITORIO", "CODIGOESCRIT, CODIGOEMPRESA, CODIGOESTAB",
              {{1, 1, 1}, {2, 2, 1}, {3, 3, 1}, {4, 4, 1}, {6, 6, 1}, {7, 7, 1}});
    db.insert("ESTAB", "CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, TIPOINSCR, INSCRFEDERAL",
              {{1, 1, "Centro", 2, "11111111000111"},
               {2, 1, "Norte", 2, "22222222000122"},
               {3, 1, "Sul", 2, "33333333000133"},
               {4, 1, "Leste", 3, "900000000004"},
               {6, 1, "Oeste", 2, "66666666000166"},
               {7, 1, "Vale", 3, "900000000007"}});
    db.insert("EMPRESA", "CODIGOEMPRESA, NOMEEMPRESA",
              {{1, "Centro"}, {2, "Norte"}, {3, "Sul"}, {4, "Leste"}, {6, "Oeste"}, {7, "Vale"}});
    db.insert("CONTADOR", "CODIGOCONT, NOMECONT", {{1, "Ana Souza"}, {2, "Bruno Lima"}});
    db.insert("CFGEMPRESACAD", "CODIGOEMPRESA, CONTADORRESPPREENCHFEDERAL, SOCIORESPCNPJ",
              {{1, 1, nullptr}, {2, 2, nullptr}, {3, 1, nullptr}, {4, 2, 8}, {6, 1, nullptr}, {7, 1, 9}});
    db.insert("SOCIO", "CODIGOEMPRESA, CODIGOSOCIO, NOMESOCIO, TIPOINSCR, INSCRFEDERAL",
              {{4, 8, "Carlos Dias", 1, "44444444444"}, {7, 8, "Outro Sócio", 1, "77777777777"}});
    db.insert("CLIENTE", "CODIGOCLIENTE, RAZAOSOCIALCLIENTE, INSCRFEDERAL",
              {{10, "Gama", "10000000000110"},
               {20, "Alfa", "20000000000120"},
               {30, kNomeLongo, "30000000000130"},
               {40, "Beta", "40000000000140"}});
  }
  // office, number, client, issue, cash (1) or term (2), IRRF base, IRRF value
  void notasIRRF(std::initializer_list<DbRow> rows) {
    db.insert("SERVICONOTA",
              "CODIGOESCRIT, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, VISTAPRAZO, BASEIRRF, VALORIRRF, SERIENS",
              withSeries(rows));
  }
  // office, number, client, issue, cash or term, then base and value of PIS, COFINS and CSLL
  void notasPCC(std::initializer_list<DbRow> rows) {
    db.insert("SERVICONOTA",
              "CODIGOESCRIT, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, VISTAPRAZO, BASEPIS, VALORPIS, BASECOFINS, "
              "VALORCOFINS, BASECSLL, VALORCSLL, SERIENS",
              withSeries(rows));
  }
  // office, number, client, issue, cash or term, the IRRF base and value, then
  // the same base for PIS, COFINS and CSLL with their values
  void notas(std::initializer_list<DbRow> rows) {
    std::vector<DbRow> out;
    for (DbRow r : rows) {
      const DbValue base = r[5];
      out.push_back({r[0], r[1], r[2], r[3], r[4], r[5], r[6], base, r[7], base, r[8], base, r[9], "A"});
    }
    db.insert("SERVICONOTA",
              "CODIGOESCRIT, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, VISTAPRAZO, BASEIRRF, VALORIRRF, BASEPIS, "
              "VALORPIS, BASECOFINS, VALORCOFINS, BASECSLL, VALORCSLL, SERIENS",
              out);
  }
  // office, document, invoice number, client, due date, value (series "A")
  void titulos(std::initializer_list<DbRow> rows) {
    db.insert("CONTARECEBER", "CODIGOESCRIT, NUMERODCTOCR, NUMERONS, CODIGOCLIENTE, DATAVCTOCR, VALORCR, SERIENS",
              withSeries(rows));
  }
  void opcoes(int irrf, int pcc) {
    db.exec("update OPCAOSISTEMA set VENCIMENTOIRRF = " + std::to_string(irrf) +
            ", VENCIMENTOPISCOFINSCSLL = " + std::to_string(pcc));
  }

private:
  static std::vector<DbRow> withSeries(std::initializer_list<DbRow> rows) {
    std::vector<DbRow> out;
    for (DbRow r : rows) {
      r.push_back("A");
      out.push_back(r);
    }
    return out;
  }
};

// Month lines as "code month base value".
Lista Meses(const TnrwRunRecord &r) {
  Lista out;
  for (const TnrwRunEvent *e : r.Sections())
    if (e->section == 10 || e->section == 14)
      out.push_back(V(*e, "R6") + " " + V(*e, "R5") + " " + V(*e, "R8") + " " + V(*e, "R7"));
  return out;
}

// One line per statement: company, client and kind.
Lista Informes(const TnrwRunRecord &r) {
  Lista out;
  const auto s = r.Sections();
  for (size_t i = 0; i + 1 < s.size(); ++i)
    if (s[i]->section == 8)
      out.push_back(V(*s[i], "pNomeEmpresa") + "/" + V(*s[i], "pNomeOutEmp") + "/" +
                    (s[i + 1]->section == 9    ? "IRRF"
                     : s[i + 1]->section == 13 ? "PCC"
                                               : "?"));
  return out;
}

// The printed sections and page ends in order.
Lista Roteiro(const TnrwRunRecord &r) {
  Lista out;
  for (const TnrwRunEvent &e : r.events) {
    if (e.kind == K::PageEnd)
      out.push_back("fim de página (" + e.detail + ")");
    else if (e.kind == K::Section && e.section != 1)
      out.push_back(std::to_string(e.section));
  }
  return out;
}

Lista Mensagens(const TnrwRunRecord &r) {
  Lista out;
  for (const auto &[kind, text] : r.Messages())
    out.push_back(std::to_string(kind) + " " + text);
  return out;
}

const Params kAno = {{"pAnoBase", "01/01/2025"}, {"pGerar", "1"}, {"pOrdenar", "1"}, {"pDispensarAss", "0"}};

TEST_F(InformeRendimentoTest, OnlyTheYearOfTheBaseDateCountsAndABlankOrBadDateIs1899) {
  notasIRRF({{1, 1, 10, "2022-12-31", 1, 100.0, 1.5},
             {1, 2, 10, "2023-01-01", 1, 200.0, 3.0},
             {1, 3, 10, "2023-12-31", 1, 400.0, 6.0},
             {1, 4, 10, "2024-01-01", 1, 800.0, 12.0},
             {1, 5, 10, "1899-03-01", 1, 50.0, 0.75}});
  auto &r = run(Com(kAno, {{"pAnoBase", "15/06/2023"}}));
  EXPECT_EQ(Meses(r), (Lista{"1708 Jan 200,00 3,00", "1708 Dez 400,00 6,00"}));
  EXPECT_EQ(V(*r.Sections()[1], "pLinha4"), "Ano-Calendário: 2023");
  EXPECT_EQ(r.Sections()[0]->lines[1], "Ano-calendário: 2023");
  for (const char *data : {"", "31/02/2023", "ontem"}) {
    auto &b = run(Com(kAno, {{"pAnoBase", data}}));
    EXPECT_EQ(Meses(b), (Lista{"1708 Mar 50,00 0,75"})) << data;
    EXPECT_EQ(V(*b.Sections()[1], "pLinha4"), "Ano-Calendário: 1899") << data;
  }
}

// Option 1 dates by issue; another option dates a term invoice by its
// receivables, each carrying its share, and a cash invoice by issue.
TEST_F(InformeRendimentoTest, TheOptionDatesByIssueOrByReceivableWithItsShare) {
  notasIRRF({// December invoice whose receivable falls due in January of the next year
             {1, 1, 10, "2025-12-10", 2, 1000.0, 15.0},
             // two instalments, 600 in March and 1400 in April: 30% and 70%
             {1, 2, 10, "2025-02-20", 2, 2000.0, 30.0},
             // three receivables of 0: equal thirds
             {1, 3, 10, "2025-05-05", 2, 900.0, 13.5},
             // half in December, half in January of the next year
             {1, 4, 10, "2025-11-20", 2, 1000.0, 15.0},
             // cash: by issue under every option
             {1, 5, 10, "2025-09-15", 1, 100.0, 1.5}});
  titulos({{1, "1", 1, 10, "2026-01-10", 985.0},
           {1, "2-1", 2, 10, "2025-03-10", 600.0},
           {1, "2-2", 2, 10, "2025-04-10", 1400.0},
           {1, "3-1", 3, 10, "2025-06-10", 0.0},
           {1, "3-2", 3, 10, "2025-07-10", 0.0},
           {1, "3-3", 3, 10, "2025-08-10", 0.0},
           {1, "4-1", 4, 10, "2025-12-10", 500.0},
           {1, "4-2", 4, 10, "2026-01-10", 500.0}});
  // PIS/COFINS/CSLL of the second invoice under the combined code: 13 + 60 + 20.
  db.exec("update SERVICONOTA set BASEPIS = 2000, VALORPIS = 13, BASECOFINS = 2000, VALORCOFINS = 60, "
          "BASECSLL = 2000, VALORCSLL = 20 where NUMERONS = 2");

  auto &porEmissao = run(kAno);
  EXPECT_EQ(Meses(porEmissao),
            (Lista{"1708 Fev 2.000,00 30,00", "1708 Mai 900,00 13,50", "1708 Set 100,00 1,50",
                   "1708 Nov 1.000,00 15,00", "1708 Dez 1.000,00 15,00", "5952 Fev 2.000,00 93,00"}));
  opcoes(0, 2);
  auto &porVencimento = run(kAno);
  EXPECT_EQ(Meses(porVencimento), (Lista{"1708 Mar 600,00 9,00", "1708 Abr 1.400,00 21,00", "1708 Jun 300,00 4,50",
                                         "1708 Jul 300,00 4,50", "1708 Ago 300,00 4,50", "1708 Set 100,00 1,50",
                                         "1708 Dez 500,00 7,50", "5952 Mar 600,00 27,90", "5952 Abr 1.400,00 65,10"}));
}

// A term invoice's shares are cut to the cent and the cents left go to the
// largest remainders, the earlier due first on a tie, so that its months add
// up to the invoice, also when one falls due outside the year, and none goes
// below 0.
TEST_F(InformeRendimentoTest, TermSharesAreRoundedAndAddUpToTheInvoice) {
  struct Caso {
    const char *nome;
    double base, valor;
    std::vector<std::pair<const char *, double>> titulos; // due date, value
    Lista meses;
  } casos[] = {
      {"two equal",
       2566.79,
       38.57,
       {{"2025-06-10", 1283.4}, {"2025-07-10", 1283.4}},
       {"1708 Jun 1.283,40 19,29", "1708 Jul 1.283,39 19,28"}},
      {"thirds of nothing",
       100.0,
       1.0,
       {{"2025-03-10", 0.0}, {"2025-04-10", 0.0}, {"2025-05-10", 0.0}},
       {"1708 Mar 33,34 0,34", "1708 Abr 33,33 0,33", "1708 Mai 33,33 0,33"}},
      {"two cents over four",
       40.0,
       0.02,
       {{"2025-03-10", 10.0}, {"2025-04-10", 10.0}, {"2025-05-10", 10.0}, {"2025-06-10", 10.0}},
       {"1708 Mar 10,00 0,01", "1708 Abr 10,00 0,01", "1708 Mai 10,00 0,00", "1708 Jun 10,00 0,00"}},
      {"by value",
       1000.0,
       15.0,
       {{"2025-03-10", 333.33}, {"2025-04-10", 666.67}},
       {"1708 Mar 333,33 5,00", "1708 Abr 666,67 10,00"}},
      {"the last in the next year",
       2566.79,
       38.57,
       {{"2025-12-10", 1283.4}, {"2026-01-10", 1283.4}},
       {"1708 Dez 1.283,40 19,29"}},
      {"the first in the year before",
       2566.79,
       38.57,
       {{"2024-12-10", 1283.4}, {"2025-01-10", 1283.4}},
       {"1708 Jan 1.283,39 19,28"}},
      {"a half cent goes up as written",
       36.62,
       18.31,
       {{"2025-06-10", 18.31}, {"2025-07-10", 18.31}},
       {"1708 Jun 18,31 9,16", "1708 Jul 18,31 9,15"}},
      {"a half cent, the last in the next year",
       36.62,
       18.31,
       {{"2025-12-10", 18.31}, {"2026-01-10", 18.31}},
       {"1708 Dez 18,31 9,16"}},
      {"due in reverse order of their documents",
       2566.79,
       38.57,
       {{"2025-07-10", 1283.4}, {"2025-06-10", 1283.4}},
       {"1708 Jun 1.283,40 19,29", "1708 Jul 1.283,39 19,28"}},
  };
  opcoes(0, 0);
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nome);
    db.exec("delete from SERVICONOTA");
    db.exec("delete from CONTARECEBER");
    notasIRRF({{1, 1, 10, "2024-11-20", 2, c.base, c.valor}});
    int documento = 0;
    for (const auto &[vencimento, valor] : c.titulos)
      titulos({{1, std::to_string(++documento), 1, 10, vencimento, valor}});
    EXPECT_EQ(Meses(run(kAno)), c.meses);
  }

  // PIS, COFINS and CSLL each by itself: every code's months add up to its invoice.
  db.exec("delete from SERVICONOTA");
  db.exec("delete from CONTARECEBER");
  notasPCC({{2, 1, 10, "2025-05-20", 2, 2566.79, 16.68, 2566.79, 77.0, 2566.79, 25.67}});
  titulos({{2, "1", 1, 10, "2025-06-10", 1283.4}, {2, "2", 1, 10, "2025-07-10", 1283.4}});
  EXPECT_EQ(Meses(run(kAno)), (Lista{"5979 Jun 1.283,40 8,34", "5979 Jul 1.283,39 8,34", "5960 Jun 1.283,40 38,50",
                                     "5960 Jul 1.283,39 38,50", "5987 Jun 1.283,40 12,84", "5987 Jul 1.283,39 12,83"}));
}

// Each option alone: the IRRF by issue, the PIS/COFINS/CSLL by receivable.
TEST_F(InformeRendimentoTest, EachTaxFollowsItsOwnOption) {
  notas({{1, 1, 10, "2025-02-20", 2, 1000.0, 15.0, 6.5, 30.0, 10.0}});
  titulos({{1, "1", 1, 10, "2025-03-10", 953.5}});
  opcoes(1, 0);
  EXPECT_EQ(Meses(run(kAno)), (Lista{"1708 Fev 1.000,00 15,00", "5952 Mar 1.000,00 46,50"}));
  opcoes(0, 1);
  EXPECT_EQ(Meses(run(kAno)), (Lista{"1708 Mar 1.000,00 15,00", "5952 Fev 1.000,00 46,50"}));
}

TEST_F(InformeRendimentoTest, TwoEqualCashInvoicesOfOneDayBothCount) {
  notas({{1, 1, 10, "2025-03-15", 1, 500.0, 7.5, 3.25, 15.0, 5.0},
         {1, 2, 10, "2025-03-15", 1, 500.0, 7.5, 3.25, 15.0, 5.0}});
  for (int opcao : {1, 0}) {
    opcoes(opcao, opcao);
    EXPECT_EQ(Meses(run(kAno)), (Lista{"1708 Mar 1.000,00 15,00", "5952 Mar 1.000,00 46,50"})) << opcao;
  }
}

TEST_F(InformeRendimentoTest, CancelledInvoicesCountUnderNoOption) {
  notas({{1, 1, 10, "2025-04-01", 1, 100.0, 1.5, 0.65, 3.0, 1.0},
         {1, 2, 10, "2025-05-01", 2, 200.0, 3.0, 1.3, 6.0, 2.0},
         {1, 3, 10, "2025-06-01", 1, 300.0, 4.5, 1.95, 9.0, 3.0}});
  titulos({{1, "2", 2, 10, "2025-05-10", 187.7}});
  db.exec("update SERVICONOTA set CANCELADANS = '1' where NUMERONS in (1, 2)");
  for (int opcao : {1, 0}) {
    opcoes(opcao, opcao);
    EXPECT_EQ(Meses(run(kAno)), (Lista{"1708 Jun 300,00 4,50", "5952 Jun 300,00 13,95"})) << opcao;
  }
}

// The combined code takes the largest of the three bases and the three values together.
TEST_F(InformeRendimentoTest, CombinedCodeTakesTheLargestBaseAndTheSummedValue) {
  notasPCC({{1, 1, 10, "2025-01-10", 1, 100.0, 0.65, 300.0, 3.0, 200.0, 1.0}, // COFINS largest
            {1, 2, 10, "2025-02-10", 1, 100.0, 1.0, 100.0, 2.0, 500.0, 3.0},  // CSLL largest
            {1, 3, 10, "2025-03-10", 1, 400.0, 1.0, 200.0, 2.0, 100.0, 3.0},  // PIS largest
            {1, 4, 10, "2025-04-10", 1, 250.0, 1.0, 250.0, 2.0, 100.0, 3.0},  // PIS and COFINS tie
            {1, 5, 10, "2025-05-10", 1, 300.0, 1.0, 300.0, 2.0, 300.0, 3.0},  // all three tie
            {1, 6, 10, "2025-06-10", 1, 200.0, 1.0, 100.0, 2.0, 200.0, 3.0},  // PIS and CSLL tie
            {1, 7, 10, "2025-06-20", 1, 50.0, 0.5, 50.0, 0.5, 50.0, 0.5}});   // adds to June
  auto &r = run(kAno);
  EXPECT_EQ(Meses(r), (Lista{"5952 Jan 300,00 4,65", "5952 Fev 500,00 6,00", "5952 Mar 400,00 6,00",
                             "5952 Abr 250,00 6,00", "5952 Mai 300,00 6,00", "5952 Jun 250,00 7,50"}));
  EXPECT_EQ(Informes(r), (Lista{"Centro/Gama/PCC"}));
}

// By receivable, the combined code's base and value are shared out as
// amounts of their own: three taxes of a cent each over three receivables of
// December, January and February give each month its cent, not December all
// three. Separate codes share out each tax by itself.
TEST_F(InformeRendimentoTest, TheCombinedCodeIsSharedOutAsOneAmount) {
  struct Caso {
    int escritorio;
    const char *ano;
    Lista meses;
  } casos[] = {
      {1, "01/01/2025", {"5952 Dez 30,00 0,01"}},
      {1, "01/01/2026", {"5952 Jan 30,00 0,01", "5952 Fev 30,00 0,01"}},
      {2, "01/01/2025", {"5979 Dez 30,00 0,01", "5960 Dez 30,00 0,01", "5987 Dez 30,00 0,01"}},
      {2, "01/01/2026", {"5979 Jan 30,00 0,00", "5979 Fev 30,00 0,00", "5960 Jan 30,00 0,00", "5960 Fev 30,00 0,00",
                         "5987 Jan 30,00 0,00", "5987 Fev 30,00 0,00"}},
  };
  opcoes(1, 0);
  for (const Caso &c : casos) {
    SCOPED_TRACE(std::to_string(c.escritorio) + " " + c.ano);
    db.exec("delete from SERVICONOTA");
    db.exec("delete from CONTARECEBER");
    notasPCC({{c.escritorio, 1, 10, "2025-11-20", 2, 90.0, 0.01, 90.0, 0.01, 90.0, 0.01}});
    titulos({{c.escritorio, "1", 1, 10, "2025-12-10", 10.0},
             {c.escritorio, "2", 1, 10, "2026-01-10", 10.0},
             {c.escritorio, "3", 1, 10, "2026-02-10", 10.0}});
    EXPECT_EQ(Meses(run(Com(kAno, {{"pAnoBase", c.ano}, {"pGerar", "2"}}))), c.meses);
  }
}

// Separate codes: the IRRF statement, then one PIS/COFINS/CSLL statement with
// the PIS months, the COFINS months and the CSLL months, each with its code;
// the CSLL row joins although nothing of it was withheld.
TEST_F(InformeRendimentoTest, SeparateCodesMakeOneStatementInPisCofinsCsllOrder) {
  notas({{2, 1, 10, "2025-03-10", 1, 1000.0, 15.0, 6.5, 30.0, 0.0},
         {2, 2, 10, "2025-07-10", 1, 2000.0, 30.0, 13.0, 60.0, 0.0}});
  auto &r = run(kAno);
  EXPECT_EQ(Meses(r), (Lista{"1708 Mar 1.000,00 15,00", "1708 Jul 2.000,00 30,00", "5979 Mar 1.000,00 6,50",
                             "5979 Jul 2.000,00 13,00", "5960 Mar 1.000,00 30,00", "5960 Jul 2.000,00 60,00",
                             "5987 Mar 1.000,00 0,00", "5987 Jul 2.000,00 0,00"}));
  EXPECT_EQ(Roteiro(r), (Lista{"8", "9", "10", "10", "11", "12", "fim de página (immediate)", "8", "13", "14", "14",
                               "14", "14", "14", "14", "11", "12"}));
  EXPECT_EQ(Informes(r), (Lista{"Norte/Gama/IRRF", "Norte/Gama/PCC"}));
}

TEST_F(InformeRendimentoTest, AnOfficeWithoutSettingsWarnsForEveryRowOfEachPass) {
  notas({{6, 1, 10, "2025-01-10", 1, 100.0, 1.5, 0.65, 3.0, 1.0},
         {6, 2, 10, "2025-02-10", 1, 100.0, 1.5, 0.65, 3.0, 1.0},
         {6, 3, 20, "2025-03-10", 1, 100.0, 1.5, 0.65, 3.0, 1.0}});
  auto &r = run(kAno);
  EXPECT_EQ(Mensagens(r), (Lista{"1 Código Imposto IRRF não encontrado!", "1 Código Imposto IRRF não encontrado!",
                                 "1 Código Imposto IRRF não encontrado!", "1 Escritório não encontrado!",
                                 "1 Escritório não encontrado!", "1 Escritório não encontrado!"}));
  EXPECT_TRUE(r.Sections().empty());
  EXPECT_EQ(r.Count(K::Progress), 0u) << "its rows add nothing";
}

TEST_F(InformeRendimentoTest, AnIrrfCodeOtherThan1708AccumulatesRowsThatNeverPrint) {
  notas({{3, 1, 10, "2025-01-10", 1, 1000.0, 15.0, 6.5, 30.0, 10.0}});
  for (const char *gerar : {"1", "2"}) {
    auto &r = run(Com(kAno, {{"pGerar", gerar}}));
    EXPECT_TRUE(r.Sections().empty()) << gerar;
    ASSERT_EQ(r.Count(K::Progress), 1u) << gerar;
    EXPECT_EQ(r.Of(K::Progress)[0]->total, 1);
    EXPECT_TRUE(r.Messages().empty());
  }
}

// A month whose base is 0 prints no line, yet its value makes the statement print.
TEST_F(InformeRendimentoTest, AMonthWithBaseZeroHidesItsValue) {
  notasIRRF({{1, 1, 10, "2025-03-10", 1, 0.0, 5.0},
             {1, 2, 20, "2025-03-10", 1, 0.0, 5.0},
             {1, 3, 20, "2025-04-10", 1, 100.0, 1.5}});
  auto &r = run(kAno);
  EXPECT_EQ(Informes(r), (Lista{"Centro/Gama/IRRF", "Centro/Alfa/IRRF"}));
  EXPECT_EQ(Meses(r), (Lista{"1708 Abr 100,00 1,50"}));
  // The PIS/COFINS/CSLL row skipped after the last one still ends its page.
  EXPECT_EQ(Roteiro(r), (Lista{"8", "9", "11", "12", "fim de página (immediate)", "8", "9", "10", "11", "12",
                               "fim de página (immediate)"}));
}

// Client 10 has tax withheld; its PIS/COFINS/CSLL row and both rows of
// client 20 have none. A statement skipped still ends the page, which adds no
// empty page; nothing follows the last statement.
TEST_F(InformeRendimentoTest, GenerateChoosesTheStatementsAndEachEndsItsPage) {
  notas({{1, 1, 10, "2025-03-10", 1, 1000.0, 15.0, 0.0, 0.0, 0.0},
         {1, 2, 20, "2025-03-10", 1, 500.0, 0.0, 0.0, 0.0, 0.0}});
  const std::map<std::string, Lista> casos = {
      {"1", {"8", "9", "10", "11", "12", "fim de página (immediate)"}},
      {"2", {"8", "9",  "10", "11", "12", "fim de página (immediate)",
             "8", "13", "14", "11", "12", "fim de página (immediate)",
             "8", "9",  "10", "11", "12", "fim de página (immediate)",
             "8", "13", "14", "11", "12"}},
      {"9", {}},
  };
  for (const auto &[gerar, roteiro] : casos) {
    auto &r = run(Com(kAno, {{"pGerar", gerar}}));
    EXPECT_EQ(Roteiro(r), roteiro) << gerar;
    EXPECT_EQ(r.Count(K::PageNoReset), 0u);
    EXPECT_EQ(r.Count(K::Progress), 4u) << gerar;
  }
  EXPECT_EQ(Meses(run(Com(kAno, {{"pGerar", "2"}}))), (Lista{"1708 Mar 1.000,00 15,00", "5952 Mar 1.000,00 0,00",
                                                             "1708 Mar 500,00 0,00", "5952 Mar 500,00 0,00"}));
}

// Titles, images, the no-signature note and the law number by kind. The foot
// asks for a signature or says it is waived, never both.
TEST_F(InformeRendimentoTest, TitlesImagesAndFootByKind) {
  notas({{1, 1, 10, "2025-03-10", 1, 1000.0, 15.0, 6.5, 30.0, 10.0}});
  const std::string assinatura = "   Assinatura: ________________________________________";
  struct Caso {
    const char *dispensar;
    Lista rodapes;
  };
  for (const Caso &c : {Caso{"0",
                             {"|119/2000|" + assinatura + "|Aprovado pela IN/SRF nº 119/2000",
                              "|459/2004|" + assinatura + "|Aprovado pela IN/SRF nº 459/2004"}},
                        Caso{"1",
                             {"Dispensada a Assinatura - IN/SRF 119/2000|119/2000|   Dispensada a Assinatura - IN/SRF "
                              "119/2000|Aprovado pela IN/SRF nº 119/2000",
                              "Dispensada a Assinatura - IN/SRF 459/2004|459/2004|   Dispensada a Assinatura - IN/SRF "
                              "459/2004|Aprovado pela IN/SRF nº 459/2004"}}}) {
    auto &r = run(Com(kAno, {{"pDispensarAss", c.dispensar}}));
    Lista rodapes;
    for (const TnrwRunEvent *e : r.Sections()) {
      if (e->section != 12)
        continue;
      std::string rodape = V(*e, "pMensagenAss") + "|" + V(*e, "pNumeroLei");
      for (size_t i = 1; i < e->lines.size(); ++i)
        if (!Trim(e->lines[i]).empty())
          rodape += "|" + e->lines[i];
      rodapes.push_back(rodape);
    }
    EXPECT_EQ(rodapes, c.rodapes) << c.dispensar;
  }

  auto &r = run(kAno);
  Lista cabecalhos;
  for (const TnrwRunEvent *e : r.Sections()) {
    if (e->section != 8)
      continue;
    std::string linha;
    for (const char *v : {"pLinha1", "pLinha2", "pLinha3", "pLinha4", "pTitulo2", "pTitulo3"})
      linha += V(*e, v) + "|";
    for (const TnrwObjectState &o : e->objects)
      linha += o.name + (o.enabled ? "+" : "-");
    cabecalhos.push_back(linha);
  }
  EXPECT_EQ(cabecalhos,
            (Lista{"COMPROVANTE ANUAL DE RENDIMENTOS PAGOS|OU CREDITADOS E DE RETENÇÃO DE IMPOSTO DE|"
                   "RENDA NA FONTE - PESSOA JURÍDICA|Ano-Calendário: 2025|"
                   "2. PESSOA JURÍDICA BENEFICIÁRIA DOS RENDIMENTOS|3. RENDIMENTO E IMPOSTO RETIDO NA FONTE|"
                   "ImagemVelha+ImagemNovo-",
                   "COMPROVANTE ANUAL DE RETENÇÃO DE CSLL,|Cofins e PIS/Pasep (Lei nº 10.833, de 2003, art. 30)|"
                   "Ano-Calendário: 2025||2. PESSOA JURÍDICA FORNECEDORA DE SERVIÇO|"
                   "3. RELAÇÃO DE PAGAMENTOS E RETENÇÕES|ImagemVelha-ImagemNovo+"}));
  EXPECT_EQ(V(*r.Sections()[1], "pDataEmissao"), DateToStr(Date()));
}

// The head: the client from the row, the office's company with its
// accountant; a registration of type 3 takes the responsible partner's, empty
// without a partner row; the partner query is prepared once and re-run.
TEST_F(InformeRendimentoTest, HeadShowsClientCompanyAndThePartnerOfAType3Registration) {
  notasIRRF({{1, 1, 10, "2025-03-10", 1, 1000.0, 15.0},
             {4, 1, 10, "2025-03-10", 1, 1000.0, 15.0},
             {7, 1, 10, "2025-03-10", 1, 1000.0, 15.0},
             {4, 2, 20, "2025-03-10", 1, 1000.0, 15.0}});
  std::vector<StatementLogEntry> log;
  sessao();
  nDMConexao()->SetStatementLog(&log);
  auto &r = run(kAno);
  Lista cabecalhos;
  for (const TnrwRunEvent *e : r.Sections())
    if (e->section == 8)
      cabecalhos.push_back(V(*e, "pNomeOutEmp") + "|" + V(*e, "pInscrFedOutEmp") + "|" + V(*e, "pNomeEmpresa") + "|" +
                           V(*e, "pInscrFed") + "|" + V(*e, "R19"));
  EXPECT_EQ(
      cabecalhos,
      (Lista{"Gama|10000000000110|Centro|11111111000111|Ana Souza", "Gama|10000000000110|Leste|44444444444|Bruno Lima",
             "Alfa|20000000000120|Leste|44444444444|Bruno Lima", "Gama|10000000000110|Vale||Ana Souza"}));
  Lista socios;
  for (const StatementLogEntry &s : log)
    if (s.sql.find("Socio S") != std::string::npos)
      socios.push_back(s.values.at(0).toString());
  EXPECT_EQ(socios, (Lista{"4", "4", "7"}));
  EXPECT_TRUE(r.Messages().empty());
}

// An office without a company row warns once per head and shows no company,
// not the one of the statement before.
TEST_F(InformeRendimentoTest, AnOfficeWithoutCompanyWarnsAndShowsNoCompany) {
  notas({{1, 1, 10, "2025-03-10", 1, 1000.0, 15.0, 6.5, 30.0, 10.0},
         {5, 1, 10, "2025-03-10", 1, 1000.0, 15.0, 6.5, 30.0, 10.0}});
  auto &r = run(kAno);
  Lista cabecalhos;
  for (const TnrwRunEvent *e : r.Sections())
    if (e->section == 8)
      cabecalhos.push_back(V(*e, "pNomeOutEmp") + "|" + V(*e, "pNomeEmpresa") + "|" + V(*e, "pInscrFed") + "|" +
                           V(*e, "R19"));
  EXPECT_EQ(cabecalhos, (Lista{"Gama|Centro|11111111000111|Ana Souza", "Gama|Centro|11111111000111|Ana Souza",
                               "Gama|||", "Gama|||"}));
  EXPECT_EQ(Mensagens(r), (Lista{std::string("1 ") + kSemEmpresa}));
}

TEST_F(InformeRendimentoTest, ALongClientNameIsCutTo50Characters) {
  notasIRRF({{1, 1, 30, "2025-03-10", 1, 1000.0, 15.0}});
  auto &r = run(kAno);
  const std::string nome = V(*r.Sections()[1], "pNomeOutEmp");
  EXPECT_EQ(nome, "Ótica São João da Boa Vista Comércio de Óculos e L");
  EXPECT_EQ(Length(nome), 50);
  EXPECT_EQ(V(*r.Sections()[1], "pInscrFedOutEmp"), "30000000000130");
}

// Every line keeps to the statement's 90 columns, the page header's too, and
// the names print whole, a long one going on under itself: the client's
// (kept to 50 characters), the office company's and its accountant's.
TEST_F(InformeRendimentoTest, EveryLineKeepsToItsPageAndNamesPrintWhole) {
  const std::string empresa = "Organização Contábil e Assessoria Empresarial Serra Azul do Vale do Paraíba Sociedade "
                              "Simples Ltda";
  const std::string contador = "Maria Aparecida de Albuquerque Cavalcanti Vasconcelos Nascimento Figueiredo "
                               "Bittencourt";
  db.exec("update EMPRESA set NOMEEMPRESA = '" + empresa + "' where CODIGOEMPRESA = 1");
  db.exec("update CONTADOR set NOMECONT = '" + contador + "' where CODIGOCONT = 1");
  notas({{1, 1, 30, "2025-03-10", 1, 1000.0, 15.0, 6.5, 30.0, 10.0}});
  for (const char *dispensar : {"0", "1"}) {
    SCOPED_TRACE(dispensar);
    auto &r = run(Com(kAno, {{"pDispensarAss", dispensar}}));
    std::string texto;
    int linhas = 0;
    for (const TnrwRunEvent *e : r.Sections())
      for (const std::string &linha : e->lines) {
        EXPECT_LE(Length(linha), 90) << linha;
        texto += " " + linha;
        ++linhas;
      }
    EXPECT_GT(linhas, 40);
    while (texto.find("  ") != std::string::npos)
      texto = StringReplace(texto, "  ", " ", rfReplaceAll);
    texto = StringReplace(texto, " Data: " + DateToStr(Date()), "", rfReplaceAll);
    for (const std::string &nome :
         {std::string("Ótica São João da Boa Vista Comércio de Óculos e L"), empresa, contador})
      EXPECT_NE(texto.find(nome), std::string::npos) << nome;
  }
}

// Office 1 (combined code) and office 2 (separate codes); client 10 "Gama" in
// both, 20 "Alfa" in office 1, 40 "Beta" in office 2.
TEST_F(InformeRendimentoTest, OrderFollowsTheChosenKeysAndKeepsTheOrderOfAddingOnTies) {
  notas({{1, 1, 10, "2025-03-10", 1, 1000.0, 15.0, 6.5, 30.0, 10.0},
         {1, 2, 20, "2025-03-10", 1, 1000.0, 15.0, 6.5, 30.0, 10.0},
         {2, 1, 40, "2025-03-10", 1, 1000.0, 15.0, 6.5, 30.0, 10.0},
         {2, 2, 10, "2025-03-10", 1, 1000.0, 15.0, 6.5, 30.0, 10.0}});
  const Lista porCodigo = {"Centro/Gama/IRRF", "Centro/Gama/PCC", "Centro/Alfa/IRRF", "Centro/Alfa/PCC",
                           "Norte/Gama/IRRF",  "Norte/Gama/PCC",  "Norte/Beta/IRRF",  "Norte/Beta/PCC"};
  const std::map<std::string, Lista> casos = {
      {"1", porCodigo},
      {"2", porCodigo},
      {"3",
       {"Centro/Gama/IRRF", "Norte/Gama/IRRF", "Centro/Gama/PCC", "Norte/Gama/PCC", "Centro/Alfa/IRRF",
        "Centro/Alfa/PCC", "Norte/Beta/IRRF", "Norte/Beta/PCC"}},
      {"4",
       {"Centro/Alfa/IRRF", "Centro/Alfa/PCC", "Centro/Gama/IRRF", "Centro/Gama/PCC", "Norte/Beta/IRRF",
        "Norte/Beta/PCC", "Norte/Gama/IRRF", "Norte/Gama/PCC"}},
      {"9",
       {"Centro/Gama/IRRF", "Centro/Alfa/IRRF", "Norte/Gama/IRRF", "Norte/Beta/IRRF", "Centro/Gama/PCC",
        "Centro/Alfa/PCC", "Norte/Gama/PCC", "Norte/Beta/PCC"}},
  };
  for (const auto &[ordem, informes] : casos) {
    auto &r = run(Com(kAno, {{"pOrdenar", ordem}}));
    EXPECT_EQ(Informes(r), informes) << ordem;
    // The separate codes of office 2 stay in one statement: 8 statements, 7 page ends.
    EXPECT_EQ(r.Count(K::PageEnd), 7u) << ordem;
    EXPECT_EQ(Meses(r).size(), 12u) << ordem;
  }
}

TEST_F(InformeRendimentoTest, WithoutSystemOptionsItWarnsAndEnds) {
  notas({{1, 1, 10, "2025-03-10", 1, 1000.0, 15.0, 6.5, 30.0, 10.0}});
  db.exec("delete from OPCAOSISTEMA");
  std::vector<StatementLogEntry> log;
  sessao();
  nDMConexao()->SetStatementLog(&log);
  auto &r = run(kAno);
  EXPECT_EQ(Mensagens(r),
            (Lista{"1 Seu sistema não está configurado corretamente! Acesse Configurações\\Opções Gerais!"}));
  EXPECT_TRUE(r.Sections().empty());
  EXPECT_EQ(r.Count(K::Progress), 0u);
  EXPECT_EQ(log.size(), 1u) << "nothing is read after the options";
  ASSERT_EQ(r.Of(K::MessageConfig).size(), 1u);
  EXPECT_EQ(r.Of(K::MessageConfig)[0]->text, "Mensagem");
}

// The lists select offices and clients in both forms of the invoice queries.
TEST_F(InformeRendimentoTest, InclusionListsSelectOfficesAndClientsUnderBothOptions) {
  notas({{1, 1, 10, "2025-03-10", 2, 1000.0, 15.0, 6.5, 30.0, 10.0},
         {1, 2, 20, "2025-03-10", 1, 1000.0, 15.0, 6.5, 30.0, 10.0},
         {2, 1, 40, "2025-03-10", 2, 1000.0, 15.0, 6.5, 30.0, 10.0},
         {2, 2, 10, "2025-03-10", 1, 1000.0, 15.0, 6.5, 30.0, 10.0}});
  titulos({{1, "1", 1, 10, "2025-04-10", 900.0}, {2, "1", 1, 40, "2025-04-10", 900.0}});
  struct Caso {
    const char *escritorios, *clientes;
    Lista informes;
  };
  const std::vector<Caso> casos = {
      {"2", "", {"Norte/Beta/IRRF", "Norte/Beta/PCC", "Norte/Gama/IRRF", "Norte/Gama/PCC"}},
      {"", "10", {"Centro/Gama/IRRF", "Centro/Gama/PCC", "Norte/Gama/IRRF", "Norte/Gama/PCC"}},
      {"1-2", "20;40", {"Centro/Alfa/IRRF", "Centro/Alfa/PCC", "Norte/Beta/IRRF", "Norte/Beta/PCC"}},
      {"3", "", {}},
  };
  for (int opcao : {1, 0}) {
    opcoes(opcao, opcao);
    for (const Caso &c : casos) {
      auto &r = run(Com(kAno, {{"pCodigoEscrit", c.escritorios}, {"pCodigoCliente", c.clientes}, {"pOrdenar", "4"}}));
      EXPECT_EQ(Informes(r), c.informes) << opcao << " " << c.escritorios << " " << c.clientes;
    }
  }
}

TEST_F(InformeRendimentoTest, ABadListEndsTheRunBeforeAnyStatement) {
  notas({{1, 1, 10, "2025-03-10", 1, 1000.0, 15.0, 6.5, 30.0, 10.0}});
  std::vector<StatementLogEntry> log;
  sessao();
  nDMConexao()->SetStatementLog(&log);
  for (const auto &[parametro, lista] : std::vector<std::pair<std::string, std::string>>{
           {"pCodigoEscrit", "1; drop table CLIENTE"}, {"pCodigoCliente", "10-"}, {"pCodigoCliente", "abc"}}) {
    EXPECT_THROW(run(Com(kAno, {{parametro, lista}})), EConvertError) << lista;
    EXPECT_TRUE(sessao().Report().Record().Sections().empty());
    EXPECT_TRUE(log.empty()) << lista;
    sessao().Report().GetParams()->SetValues(parametro, "");
  }
  EXPECT_EQ(Informes(run(kAno)), (Lista{"Centro/Gama/IRRF", "Centro/Gama/PCC"})) << "the next run is whole";
}

// One progress step per statement (rows taken into a statement count with
// it); a request to stop is not taken.
TEST_F(InformeRendimentoTest, ProgressPerStatementAndAStopIsIgnored) {
  notas({{2, 1, 10, "2025-03-10", 1, 1000.0, 15.0, 6.5, 30.0, 10.0},
         {2, 2, 40, "2025-03-10", 1, 1000.0, 15.0, 6.5, 30.0, 10.0}});
  sessao().Report().SetProgressHandler([](int, int) { return true; });
  auto &r = run(kAno);
  Lista progresso;
  for (const TnrwRunEvent *e : r.Of(K::Progress))
    progresso.push_back(std::to_string(e->position) + "/" + std::to_string(e->total));
  EXPECT_EQ(progresso, (Lista{"1/8", "2/8", "3/8", "4/8"}));
  EXPECT_EQ(Informes(r), (Lista{"Norte/Gama/IRRF", "Norte/Gama/PCC", "Norte/Beta/IRRF", "Norte/Beta/PCC"}));
}

// A database error reaches the host; the run's objects go with it and the
// next run starts afresh.
TEST_F(InformeRendimentoTest, ADatabaseErrorPassesToTheHost) {
  notasIRRF({{1, 1, 10, "2025-03-10", 1, 1000.0, 15.0}, {4, 1, 10, "2025-03-10", 1, 1000.0, 15.0}});
  db.exec("drop table SOCIO");
  EXPECT_THROW(run(kAno), Exception);
  EXPECT_EQ(Informes(sessao().Report().Record()), (Lista{"Centro/Gama/IRRF"})) << "what printed before stays";
  EXPECT_EQ(Informes(run(Com(kAno, {{"pCodigoEscrit", "1"}}))), (Lista{"Centro/Gama/IRRF"}));
}

TEST_F(InformeRendimentoTest, VersionText) { EXPECT_EQ(sessao().Versao(), "[versao: 1.0.0.0]"); }

} // namespace
