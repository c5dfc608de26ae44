// Interest and fine of the collection calculator against a small database:
// one account with rates, one without, a daily currency and a monthly index.
#include <gtest/gtest.h>

#include "TestDatabase.h"
#include "app/Conexao.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"
#include "suite/CalculoInadimplencia.h"

using namespace nrw;

namespace {

class CalculoInadimplenciaTest : public ::testing::Test {
protected:
  void SetUp() override {
    db.insert("CAIXACONTA", "CODIGOCAIXACONTA, DESCRCAIXACONTA, PERCJUROMESCAIXACONTA, PERCMULTACAIXACONTA",
              {{1, "Banco A", 3.0, 2.0}, {2, "Caixa sem taxas", nullptr, nullptr}, {3, "Só multa", 0.0, 10.0}});
    db.insert("MOEDA", "CODIGOMOEDA, NOMEMOEDA, NUMERODECIMAL, TIPOCOTACAO",
              {{5, "Dólar", 4, 1}, {6, "Índice", 6, 2}, {7, "Sem cotações", 2, 1}});
    db.insert("COTACAO", "CODIGOMOEDA, DATACOTACAO, VALORCOTACAO",
              {{5, "2026-03-21", 4.0},
               {5, "2026-03-25", 0.0},
               {5, "2026-03-31", 5.0},
               {6, "2026-01-01", 2.0},
               {6, "2026-03-01", 2.5}});
    db.close();
    nDMConexao()->Open(db.path());
  }
  void TearDown() override { nDMConexao()->Close(); }

  test::TestDatabase db;
};

const TDateTime kBase = EncodeDate(2026, 3, 31);

struct Caso {
  const char *nome;
  bool calcular;
  TnTipoCalculoInadimplencia tipo;
  int moeda;
  TDateTime vcto;
  double valor;
  int conta;
  double juro;
  double multa;
};

TEST_F(CalculoInadimplenciaTest, TableOfCases) {
  const Caso casos[] = {
      {"on time: due on the base date", true, tciValor, 0, kBase, 1000, 1, 0, 0},
      {"not yet due", true, tciValor, 0, kBase + 5, 1000, 1, 0, 0},
      {"one day late", true, tciValor, 0, kBase - 1, 1000, 1, 1.0, 20.0},
      {"a month late (30 days)", true, tciValor, 0, kBase - 30, 1000, 1, 30.0, 20.0},
      {"time of day ignored", true, tciValor, 0, kBase - 1 + 0.9, 1000, 1, 1.0, 20.0},
      {"no account", true, tciValor, 0, kBase - 30, 1000, 0, 0, 0},
      {"unknown account", true, tciValor, 0, kBase - 30, 1000, 99, 0, 0},
      {"account without rates", true, tciValor, 0, kBase - 30, 1000, 2, 0, 0},
      {"fine only", true, tciValor, 0, kBase - 30, 1000, 3, 0, 100.0},
      {"zero value", true, tciValor, 0, kBase - 30, 0, 1, 0, 0},
      {"credit (negative value)", true, tciValor, 0, kBase - 30, -50, 1, 0, 0},
      {"no due date", true, tciValor, 0, 0, 1000, 1, 0, 0},
      {"calculating off", false, tciValor, 0, kBase - 30, 1000, 1, 0, 0},
      {"unrounded answer", true, tciValor, 0, kBase - 1, 0.40, 1, 0.0004, 0.008},
      // 1000 at 4.00 on the due date is 1250 at 5.00 on the base date: 250 of
      // correction plus 10 days of 3% on 1250; the fine is 2% of 1250.
      {"quotation, daily", true, tciCotacao, 5, kBase - 10, 1000, 1, 262.5, 25.0},
      // Monthly index: the quotes of 1 January and 1 March, 2.00 and 2.50.
      {"quotation, monthly index", true, tciCotacao, 6, EncodeDate(2026, 1, 31), 1000, 1, 250.0 + 1250 * 0.03 * 59 / 30,
       25.0},
      {"quotation, local currency", true, tciCotacao, 0, kBase - 1, 1000, 1, 1.0, 20.0},
      {"quotation, not overdue needs no quote", true, tciCotacao, 7, kBase, 1000, 1, 0, 0},
      {"type outside the enumeration", true, static_cast<TnTipoCalculoInadimplencia>(-1), 5, kBase - 1, 1000, 1, 1.0,
       20.0},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nome);
    TnCalculoInadimplencia calc(c.calcular, kBase, c.moeda, c.tipo);
    EXPECT_NEAR(calc.CalcularJuro(c.vcto, c.valor, c.conta), c.juro, 1e-9);
    EXPECT_NEAR(calc.CalcularMulta(c.valor, c.conta, c.vcto), c.multa, 1e-9);
    // The short form follows the due date of the interest asked just before.
    EXPECT_NEAR(calc.CalcularMulta(c.valor, c.conta), c.multa, 1e-9);
  }
}

// The quote of a date is the latest one on or before it: 1000 at 4.00 is
// 1250 at 5.00.
TEST_F(CalculoInadimplenciaTest, TheLatestQuoteOnOrBeforeTheDate) {
  struct {
    const char *nome;
    int moeda;
    TDateTime base, vcto;
    double juro, multa;
  } casos[] = {
      {"due on a day without a quote: 21/03's", 5, kBase, EncodeDate(2026, 3, 22), 250 + 1250 * 0.03 * 9 / 30, 25},
      {"base date without a quote: 31/03's", 5, EncodeDate(2026, 4, 4), EncodeDate(2026, 3, 21),
       250 + 1250 * 0.03 * 14 / 30, 25},
      {"a month not quoted: February takes January's", 6, EncodeDate(2026, 2, 15), EncodeDate(2026, 1, 31),
       1000 * 0.03 * 15 / 30, 20},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.nome);
    TnCalculoInadimplencia calc(true, c.base, c.moeda, tciCotacao);
    EXPECT_NEAR(calc.CalcularJuro(c.vcto, 1000, 1), c.juro, 1e-9);
    EXPECT_NEAR(calc.CalcularMulta(1000, 1), c.multa, 1e-9);
  }
}

// Equal quotes on the due date and the base date change no figure: 3.255,00
// at 1 % a month over 317 days is 343,945, which divided and multiplied back
// by 1.518,00 came a hair short and printed 343,94 instead of 343,95.
TEST_F(CalculoInadimplenciaTest, AFactorOfOneChangesNoFigure) {
  db.insert("CAIXACONTA", "CODIGOCAIXACONTA, DESCRCAIXACONTA, PERCJUROMESCAIXACONTA, PERCMULTACAIXACONTA",
            {{4, "Banco B", 1.0, 2.0}});
  db.insert("MOEDA", "CODIGOMOEDA, NOMEMOEDA, NUMERODECIMAL, TIPOCOTACAO", {{15, "Salário mínimo", 2, 2}});
  db.insert("COTACAO", "CODIGOMOEDA, DATACOTACAO, VALORCOTACAO",
            {{15, "2025-01-01", 1518.0}, {15, "2026-01-01", 1518.0}});
  const TDateTime base = EncodeDate(2026, 1, 31), vcto = EncodeDate(2025, 3, 20);
  TnCalculoInadimplencia porValor(true, base, 0, tciValor), porCotacao(true, base, 15, tciCotacao);
  const double juro = porValor.CalcularJuro(vcto, 3255, 4);
  EXPECT_EQ(porCotacao.CalcularJuro(vcto, 3255, 4), juro);
  EXPECT_EQ(porCotacao.CalcularMulta(3255, 4, vcto), porValor.CalcularMulta(3255, 4, vcto));
  EXPECT_EQ(FormatFloat("##,###,##0.00", juro), "343,95");
}

TEST_F(CalculoInadimplenciaTest, ShortFineFormBeforeAnyInterestChargesThePlainFine) {
  TnCalculoInadimplencia calc(true, kBase, 0, tciValor);
  EXPECT_DOUBLE_EQ(calc.CalcularMulta(1000, 1), 20.0);
  TnCalculoInadimplencia off(false, kBase, 0, tciValor);
  EXPECT_DOUBLE_EQ(off.CalcularMulta(1000, 1), 0.0);
}

// No quote in force on the date, or one of 0 or below: the error says
// whether none is there or the one in force is zero (or below), and no older
// quote stands in for it; an empty quote counts as none.
TEST_F(CalculoInadimplenciaTest, MissingQuotationOrCurrencyIsAClearError) {
  db.insert("MOEDA", "CODIGOMOEDA, NOMEMOEDA, NUMERODECIMAL, TIPOCOTACAO",
            {{11, "Zerada", 4, 1}, {12, "Negativa", 4, 1}, {13, "Vazia", 4, 1}, {14, "Salário mínimo", 2, 2}});
  db.insert("COTACAO", "CODIGOMOEDA, DATACOTACAO, VALORCOTACAO",
            {{11, "2026-03-10", 0.0},
             {12, "2026-03-01", 3.0},
             {12, "2026-03-10", -1.5},
             {13, "2026-03-10", nullptr},
             {14, "2025-11-01", 1400.0},
             {14, "2025-12-01", 0.0}});
  struct {
    const char *nome;
    int moeda;
    TDateTime base, vcto;
    const char *erro;
  } casos[] = {
      {"never quoted", 7, kBase, kBase - 1, "Cotação da moeda 7 (Sem cotações) não encontrada para 30/03/2026."},
      {"nothing quoted on or before the due date", 5, kBase, EncodeDate(2026, 3, 20),
       "Cotação da moeda 5 (Dólar) não encontrada para 20/03/2026."},
      {"a quote of 0 on the day", 11, kBase, EncodeDate(2026, 3, 10),
       "Cotação da moeda 11 (Zerada) é zero em 10/03/2026."},
      {"a quote of 0 the latest before the day", 11, kBase, EncodeDate(2026, 3, 20),
       "Cotação da moeda 11 (Zerada) é zero em 10/03/2026, a última até 20/03/2026."},
      {"a quote of 0 on the due date after a good one", 5, kBase, EncodeDate(2026, 3, 25),
       "Cotação da moeda 5 (Dólar) é zero em 25/03/2026."},
      {"a quote of 0 in force after a good one", 5, kBase, EncodeDate(2026, 3, 28),
       "Cotação da moeda 5 (Dólar) é zero em 25/03/2026, a última até 28/03/2026."},
      {"a quote below 0 after a good one", 12, kBase, EncodeDate(2026, 3, 10),
       "Cotação da moeda 12 (Negativa) é negativa em 10/03/2026."},
      {"a monthly quote of 0 on the due month", 14, EncodeDate(2026, 1, 31), EncodeDate(2025, 12, 10),
       "Cotação da moeda 14 (Salário mínimo) é zero em 01/12/2025."},
      {"a monthly quote of 0 in force on the base date", 14, EncodeDate(2026, 1, 31), EncodeDate(2025, 11, 10),
       "Cotação da moeda 14 (Salário mínimo) é zero em 01/12/2025, a última até 01/01/2026."},
      {"an empty quote", 13, kBase, EncodeDate(2026, 3, 10),
       "Cotação da moeda 13 (Vazia) não encontrada para 10/03/2026."},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.nome);
    TnCalculoInadimplencia calc(true, c.base, c.moeda, tciCotacao);
    try {
      calc.CalcularJuro(c.vcto, 1000, 1);
      ADD_FAILURE() << "no error";
    } catch (const Exception &e) {
      EXPECT_STREQ(e.what(), c.erro);
    }
  }
  TnCalculoInadimplencia semMoeda(true, kBase, 8, tciCotacao);
  EXPECT_THROW(semMoeda.CalcularMulta(1000, 1, kBase - 1), Exception);
  EXPECT_THROW(semMoeda.getDescricaoTipoCotacao(), Exception);
}

TEST_F(CalculoInadimplenciaTest, DescribesTheQuotation) {
  EXPECT_EQ(TnCalculoInadimplencia(true, kBase, 5, tciCotacao).getDescricaoTipoCotacao(), "Dólar (diária)");
  EXPECT_EQ(TnCalculoInadimplencia(true, kBase, 6, tciCotacao).getDescricaoTipoCotacao(), "Índice (mensal)");
  EXPECT_EQ(TnCalculoInadimplencia(true, kBase, 0, tciCotacao).getDescricaoTipoCotacao(), "Moeda corrente");
  EXPECT_EQ(TnCalculoInadimplencia(true, kBase, 5, tciValor).getDescricaoTipoCotacao(), "");
}

} // namespace
