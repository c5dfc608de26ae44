// The slips' instruction macros (check, amounts, expansion) and the bank-104
// beneficiary-code test.
#include <gtest/gtest.h>

#include "rtl/Exceptions.h"
#include "suite/CodigoBeneficiarioCEF.h"
#include "suite/InstrucoesBoleto.h"

using namespace nrw;

TEST(InstrucoesBoletoTest, CheckTakesTheMacrosInAnyCaseAndNoOtherBracket) {
  struct Caso {
    const char *instrucoes;
    bool valida;
  } casos[] = {
      {"", true},
      {"Não receber após o vencimento.", true},
      {"Juros de R$ [TAXAJURO] ao dia, multa de R$ [TAXAMULTA], protesto em [DIAVCTO] dias.", true},
      {"[taxajuro] [TaxaMulta] [diaVCTO]", true},
      {"[TAXAJURO][TAXAJURO]", true},
      {"[ TAXAJURO]", false},
      {"[TAXAJURO ]", false},
      {"[X]", false},
      {"[TAXAJUROS]", false},
      {"Juros [TAXAJURO] e [", false},
      {"] antes", false},
      {"[[TAXAJURO]]", false},
  };
  for (const Caso &c : casos)
    EXPECT_EQ(InstrucoesValidas(c.instrucoes), c.valida) << c.instrucoes;
}

TEST(InstrucoesBoletoTest, AmountsFromTheAccountRates) {
  struct Caso {
    double valor;
    const char *juro, *multa;
    double esperadoJuro, esperadoMulta;
  } casos[] = {
      {1000.00, "3", "", 1.00, 0},
      {150.00, "", "2", 0, 3.00},
      {150.00, " 2,5 ", "  ", 0.125, 0},
      {1962.39, "1", "2", 0.65413, 39.2478},
  };
  for (const Caso &c : casos) {
    EXPECT_NEAR(ValorJuroBoleto(c.valor, c.juro), c.esperadoJuro, 1e-9) << c.juro;
    EXPECT_NEAR(ValorMultaBoleto(c.valor, c.multa), c.esperadoMulta, 1e-9) << c.multa;
  }
  EXPECT_THROW(ValorJuroBoleto(100, "1.5.0"), EConvertError);
  EXPECT_THROW(ValorMultaBoleto(100, "dois"), EConvertError);
}

TEST(InstrucoesBoletoTest, ExpansionReplacesEveryMacroInAnyCase) {
  EXPECT_EQ(ExpandirInstrucoes("Juros [TAXAJURO] ([taxajuro]), multa [TaxaMulta], protesto [diavcto] dias", 1, 3, 5),
            "Juros 1,00 (1,00), multa 3,00, protesto 5 dias");
  EXPECT_EQ(ExpandirInstrucoes("[TAXAJURO]/[TAXAMULTA]", 0, 1234567.891, 0), "0,00/1.234.567,89")
      << "amounts are printed with the money mask, 0 as 0,00";
  EXPECT_EQ(ExpandirInstrucoes("[DIAVCTO]", 0.654, 0, -2), "-2");
  EXPECT_EQ(ExpandirInstrucoes("sem macros", 1, 2, 3), "sem macros");
}

TEST(InstrucoesBoletoTest, BeneficiaryCodeOfSevenDigits) {
  struct Caso {
    const char *codigo;
    bool seteDigitos;
  } casos[] = {{"3128557", true},   {"312.855-7", true},  {" 3128557 ", true}, {"312855", false},
               {"31285570", false}, {"160100300", false}, {"", false},         {"ABCDEFG", false}};
  for (const Caso &c : casos)
    EXPECT_EQ(EhCodigoBeneficiario7DigitosCEF(c.codigo), c.seteDigitos) << c.codigo;
}
