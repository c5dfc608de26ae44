// The tax balance run through its plug-in on small databases: previous
// balance, debit and credit per company and establishment, the carry-over
// from one period to the next, names and codes, and bad dates.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Render.h"
#include "ReportFixture.h"
#include "rtl/Exceptions.h"
#include "rtl/StrUtils.h"

using namespace nrw;
using test::V;

namespace {

using Lista = std::vector<std::string>;

const char *const kNome = "nTesORBalancVerifimp";

// Company 1 with two establishments, company 2 with one.
class BalancVerifimpTest : public test::ReportFixture {
protected:
  BalancVerifimpTest() : ReportFixture(kNome) {}
  void SetUp() override {
    db.insert("EMPRESA", "CODIGOEMPRESA, NOMEEMPRESA", {{1, "Alfa"}, {2, "Beta"}});
    db.insert("ESTAB", "CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB",
              {{1, 1, "Alfa Matriz"}, {1, 2, "Alfa Filial"}, {2, 1, "Beta Matriz"}});
  }
  // key, company, establishment, assessment from, to, value
  void obrigacoes(std::initializer_list<DbRow> rows) {
    db.insert("IMPOSTOCONTROLE",
              "CHAVECONTROLEIMPOSTO, CODIGOEMPRESA, CODIGOESTAB, DATAINICIALAPURACAO, DATAFINALAPURACAO, "
              "VALORIMPOSTO",
              rows);
  }
  // key, date, value
  void pagamentos(std::initializer_list<DbRow> rows) {
    db.insert("IMPOSTOBAIXA", "CHAVECONTROLEIMPOSTO, DATAPGTOIMPOSTO, VALORPGTOIMPOSTO", rows);
  }

  TnrwRunRecord &periodo(const std::string &inicio, const std::string &fim) {
    return run({{"pDataInicial", inicio}, {"pDataFinal", fim}});
  }
  Lista fevereiro() { return Linhas(periodo("01/02/2026", "28/02/2026")); }

  // Each line as "codes|names|previous|debit|credit|movement|closing".
  static Lista Linhas(const TnrwRunRecord &r) {
    Lista out;
    for (const auto *e : r.Sections())
      if (e->section == 8)
        out.push_back(V(*e, "pCodigoEmp") + "|" + V(*e, "pNomeEmp") + "|" + V(*e, "pSaldoAnterior") + "|" +
                      V(*e, "pDebito") + "|" + V(*e, "pCredito") + "|" + V(*e, "pMovimento") + "|" +
                      V(*e, "pSaldoAtual"));
    return out;
  }
};

} // namespace

TEST_F(BalancVerifimpTest, OnlyEarlierMovementStillGetsItsLine) {
  obrigacoes({{1, 1, 1, "2026-01-01", "2026-01-31", 100.0}});
  pagamentos({{1, "2026-01-20", 30.0}});
  EXPECT_EQ(fevereiro(), (Lista{"0001 / 0001|Alfa / Alfa Matriz|-70,00|0,00|0,00|0,00|-70,00"}));
}

TEST_F(BalancVerifimpTest, AllZeroPrintsNothing) {
  obrigacoes({{1, 1, 1, "2026-01-01", "2026-01-31", 100.0}});
  pagamentos({{1, "2026-01-20", 100.0}});
  EXPECT_EQ(fevereiro(), Lista{});
}

TEST_F(BalancVerifimpTest, NothingAtAllPrintsNothing) {
  auto &r = periodo("01/02/2026", "28/02/2026");
  EXPECT_EQ(r.SectionNumbers(), std::vector<int>{});
}

// Obligations count negative only in the previous balance.
TEST_F(BalancVerifimpTest, PaidInThePeriod) {
  obrigacoes({{1, 1, 2, "2026-02-01", "2026-02-28", 100.0}});
  pagamentos({{1, "2026-02-25", 100.0}});
  EXPECT_EQ(fevereiro(), (Lista{"0001 / 0002|Alfa / Alfa Filial|0,00|100,00|100,00|0,00|0,00"}));
}

// Earlier movement and movement in the period make one line.
TEST_F(BalancVerifimpTest, OneLinePerCompanyAndEstablishment) {
  obrigacoes({{1, 1, 1, "2026-01-01", "2026-01-31", 100.0},
              {2, 1, 1, "2026-02-01", "2026-02-28", 40.0},
              {3, 1, 1, "2026-02-01", "2026-02-28", 60.0},
              {4, 2, 1, "2026-02-01", "2026-02-28", 10.0}});
  pagamentos({{1, "2026-01-30", 100.0}, {2, "2026-02-20", 15.0}, {2, "2026-02-21", 5.0}});
  EXPECT_EQ(fevereiro(), (Lista{"0001 / 0001|Alfa / Alfa Matriz|0,00|100,00|20,00|-80,00|-80,00",
                                "0002 / 0001|Beta / Beta Matriz|0,00|10,00|0,00|-10,00|-10,00"}));
}

// Establishment 0 has no name of its own; a company without a row has none.
TEST_F(BalancVerifimpTest, CodesAndNames) {
  obrigacoes({{1, 2, 0, "2026-02-01", "2026-02-28", 10.0}, {2, 9, 1, "2026-02-01", "2026-02-28", 5.0}});
  EXPECT_EQ(fevereiro(),
            (Lista{"0002 / 0000|Beta / |0,00|10,00|0,00|-10,00|-10,00", "0009 / 0001| / |0,00|5,00|0,00|-5,00|-5,00"}));
}

// Names longer than their column end at a word's end, without a mark left
// hanging.
TEST_F(BalancVerifimpTest, LongNamesEndAtAWordsEnd) {
  db.exec("update EMPRESA set NOMEEMPRESA = 'Cardoso & Martins Mercado Ltda - EPP' where CODIGOEMPRESA = 1");
  db.exec("update ESTAB set NOMEESTAB = 'Cardoso Matriz' where CODIGOEMPRESA = 1 and CODIGOESTAB = 1");
  db.exec("update EMPRESA set NOMEEMPRESA = 'Escola de Idiomas Machado ME' where CODIGOEMPRESA = 2");
  db.exec("update ESTAB set NOMEESTAB = 'Escola de Idiomas Machado' where CODIGOEMPRESA = 2");
  obrigacoes({{1, 1, 1, "2026-02-01", "2026-02-28", 10.0}, {2, 2, 1, "2026-02-01", "2026-02-28", 5.0}});
  Lista nomes;
  for (const auto *e : periodo("01/02/2026", "28/02/2026").Sections())
    if (e->section == 8)
      nomes.push_back(TrimRight(e->lines.at(0).substr(15, 45))); // the names' column, in ASCII
  EXPECT_EQ(nomes, (Lista{"Cardoso & Martins Mercado Ltda - EPP", "Escola de Idiomas Machado ME / Escola de"}));
}

// A payment whose obligation is gone counts nowhere; what lies after the
// period counts nowhere either.
TEST_F(BalancVerifimpTest, MissingObligationsAndLaterMovementCountNowhere) {
  obrigacoes({{1, 1, 1, "2026-02-01", "2026-02-28", 50.0}, {2, 1, 1, "2026-03-01", "2026-03-31", 70.0}});
  pagamentos({{99, "2026-01-10", 500.0}, {99, "2026-02-10", 500.0}, {1, "2026-03-05", 50.0}});
  EXPECT_EQ(fevereiro(), (Lista{"0001 / 0001|Alfa / Alfa Matriz|0,00|50,00|0,00|-50,00|-50,00"}));
}

// An obligation that starts in one period and ends in the next counts in the
// first, and a payment dated in a period counts in it whatever its
// obligation's period: each closing balance is the next opening one.
TEST_F(BalancVerifimpTest, ClosingBalanceCarriesOverToTheNextPeriod) {
  obrigacoes({{1, 1, 1, "2026-01-01", "2026-01-31", 100.0},
              {2, 1, 1, "2026-02-15", "2026-03-14", 80.0},
              {3, 1, 2, "2026-02-01", "2026-02-28", 30.0},
              {4, 2, 1, "2026-03-01", "2026-03-31", 20.0}});
  pagamentos({{1, "2026-02-10", 60.0},
              {1, "2026-03-10", 40.0},
              {2, "2026-03-20", 80.0},
              {3, "2026-02-27", 10.0},
              {4, "2026-02-20", 20.0}});
  const Lista fev = fevereiro();
  EXPECT_EQ(fev, (Lista{"0001 / 0001|Alfa / Alfa Matriz|-100,00|80,00|60,00|-20,00|-120,00",
                        "0001 / 0002|Alfa / Alfa Filial|0,00|30,00|10,00|-20,00|-20,00",
                        "0002 / 0001|Beta / Beta Matriz|0,00|0,00|20,00|20,00|20,00"}));
  const Lista mar = Linhas(periodo("01/03/2026", "31/03/2026"));
  EXPECT_EQ(mar, (Lista{"0001 / 0001|Alfa / Alfa Matriz|-120,00|0,00|120,00|120,00|0,00",
                        "0001 / 0002|Alfa / Alfa Filial|-20,00|0,00|0,00|0,00|-20,00",
                        "0002 / 0001|Beta / Beta Matriz|20,00|20,00|0,00|-20,00|0,00"}));
  // February's whole range against the two months together.
  EXPECT_EQ(Linhas(periodo("01/02/2026", "31/03/2026")),
            (Lista{"0001 / 0001|Alfa / Alfa Matriz|-100,00|80,00|180,00|100,00|0,00",
                   "0001 / 0002|Alfa / Alfa Filial|0,00|30,00|10,00|-20,00|-20,00",
                   "0002 / 0001|Beta / Beta Matriz|0,00|20,00|20,00|0,00|0,00"}));
}

TEST_F(BalancVerifimpTest, BadDatesEndTheRunBeforeAnythingPrints) {
  obrigacoes({{1, 1, 1, "2026-02-01", "2026-02-28", 50.0}});
  struct Caso {
    const char *inicio, *fim;
  } casos[] = {{"", "28/02/2026"}, {"01/02/2026", ""}, {"31/02/2026", "28/02/2026"}, {"01/02/2026", "fim"}};
  for (const Caso &c : casos) {
    SCOPED_TRACE(std::string(c.inicio) + " - " + c.fim);
    EXPECT_THROW(periodo(c.inicio, c.fim), EConvertError);
    EXPECT_TRUE(session->Report().Record().Sections().empty());
  }
}

TEST_F(BalancVerifimpTest, PageShowsThePeriodAndColumnCaptions) {
  obrigacoes({{1, 1, 1, "2026-02-01", "2026-02-28", 1234567.5}});
  const std::string texto = host::RenderText(periodo("01/02/2026", "28/02/2026"), kNome);
  for (const char *trecho :
       {"Balancete de Verificação de Impostos      Período: 01/02/2026 a 28/02/2026",
        "\nEmpresa/Estab. Nome                                           Saldo anterior          Débito         Crédito"
        "       Movimento     Saldo atual\n",
        "\n0001 / 0001    Alfa / Alfa Matriz                                       0,00    1.234.567,50            0,00"
        "   -1.234.567,50   -1.234.567,50\n"})
    EXPECT_NE(texto.find(trecho), std::string::npos) << trecho << "\n" << texto;
}
