// The slip codes on slips built by the public standard: every check digit,
// the bar code and its digitable line, and the due-date factor around its
// restart on 22/02/2025.
#include <gtest/gtest.h>

#include <optional>

#include "providers/BoletoCodigos.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"

using namespace nrw;

namespace {

// The bar code that a digitable line stands for: bank and currency, the
// general digit, factor and value, then the free field without the three
// block digits.
std::string CodigoBarraDaLinha(const std::string &linha) {
  // Keeps only the digits, so the dots and blanks that group the digitable line into blocks drop
  // out, leaving its 47 digits.
  std::string d;
  for (char c : linha)
    if (c >= '0' && c <= '9')
      d += c;
  // Reorders the line's digits into the 44 of the bar code and leaves out indexes 9, 20 and 31,
  // the block digits. For the bank 237 case the digits give "2379" + "3" (index 32) +
  // "11480000196239" (33..46) + "12340" + "9000000001" + "2300077880", which is the expected bar
  // code.
  return d.substr(0, 4) + d.substr(32, 1) + d.substr(33, 14) + d.substr(4, 5) + d.substr(10, 10) + d.substr(21, 10);
}

} // namespace

// Each case is checked three ways: the bar code built from the data, the digitable line built from
// that bar code, and the bar code read back out of the expected line.
TEST(BoletoCodigosTest, SlipsBuiltByTheStandard) {
  struct Caso {
    TnDadosCodigoBarra dados;
    const char *barra, *linha;
  } casos[] = {
      {{237, 1234, "09", "00000000123", 7788, 1962.39, EncodeDate(2025, 7, 20)},
       "23793114800001962391234090000000012300077880",
       "23791.23405 90000.000019 23000.778805 3 11480000196239"},
      {{1, 1234, "17", "00000000001", 105467, 1962.39, EncodeDate(2025, 7, 20)},
       "00193114800001962391234170000000000101054670",
       "00191.23413 70000.000003 01010.546701 3 11480000196239"},
      {{341, 456, "09", "00000000042", 12345, 100.25, EncodeDate(2025, 2, 21)},
       "34191999900000100250456090000000004200123450",
       "34190.45608 90000.000001 42001.234501 1 99990000010025"},
      {{104, 1601, "1", "99999999999", 3004, 99999999.99, EncodeDate(2025, 2, 22)},
       "10499100099999999991601019999999999900030040",
       "10491.60102 19999.999998 99000.300402 9 10009999999999"},
  };
  for (const Caso &c : casos) {
    const std::string barra = CodigoBarraBoleto(c.dados);
    EXPECT_EQ(barra, c.barra) << c.dados.banco;
    EXPECT_EQ(LinhaDigitavelBoleto(barra), c.linha) << c.dados.banco;
    // The line must hold the whole bar code, so this check does not depend on CodigoBarraBoleto or
    // LinhaDigitavelBoleto.
    EXPECT_EQ(CodigoBarraDaLinha(c.linha), c.barra) << "the line holds the whole bar code";
  }
}

// Each part of the free field zero-filled to its place; a part that is
// missing, does not fit its place, or is not all digits, is refused with its
// name and value rather than zero-filled or cut: the bar code would not carry
// what the slip prints.
TEST(BoletoCodigosTest, FreeFieldParts) {
  // Field order as the cases use it: bank 237, agency 456, wallet "9", our-number "123", account
  // 3000456, value 10, due date 0. Its free field is "0456" + "09" + "00000000123" + "3000456" +
  // "0", each part zero-filled to 4, 2, 11 and 7 places.
  const TnDadosCodigoBarra base{237, 456, "9", "123", 3000456, 10, 0};
  // The free field starts at index 19, after bank and currency (4), general digit (1), factor (4)
  // and value (10).
  EXPECT_EQ(CodigoBarraBoleto(base).substr(19), "0456090000000012330004560");
  // Index 5 holds the four factor digits, so a due date of 0 puts "0000" there.
  EXPECT_EQ(CodigoBarraBoleto(base).substr(5, 4), "0000") << "no due date: factor 0000";
  // `mudar` changes one or more parts of a copy of `base`, and `resultado` is either the free
  // field that follows or the exception text.
  struct Caso {
    const char *nome;
    void (*mudar)(TnDadosCodigoBarra &);
    const char *resultado; // the free field, or the message that refuses it
  } casos[] = {
      {"a wallet with blanks around it", [](TnDadosCodigoBarra &d) { d.carteira = " 09 "; },
       "0456090000000012330004560"},
      {"zeros on the left beyond the place", [](TnDadosCodigoBarra &d) { d.carteira = "009"; },
       "0456090000000012330004560"},
      {"a wallet of 0", [](TnDadosCodigoBarra &d) { d.carteira = "0"; },
       "a carteira \"0\" é zero, número que nenhum banco dá"},
      {"a wallet of two zeros", [](TnDadosCodigoBarra &d) { d.carteira = " 00 "; },
       "a carteira \"00\" é zero, número que nenhum banco dá"},
      {"an agency of 0", [](TnDadosCodigoBarra &d) { d.agencia = 0; },
       "a agência \"0\" é zero, número que nenhum banco dá"},
      {"an account of 0", [](TnDadosCodigoBarra &d) { d.conta = 0; },
       "a conta \"0\" é zero, número que nenhum banco dá"},
      {"an our-number of 0", [](TnDadosCodigoBarra &d) { d.nossoNumero = "00000000000"; }, "0456090000000000030004560"},
      {"the least of each part",
       [](TnDadosCodigoBarra &d) {
         // With agency 1, wallet "1" and account 1, the free field is "0001" + "01" +
         // "00000000123" + "0000001" + "0".
         d.agencia = 1;
         d.carteira = "1";
         d.conta = 1;
       },
       "0001010000000012300000010"},
      {"no wallet", [](TnDadosCodigoBarra &d) { d.carteira = ""; },
       "a carteira está em branco, e o campo livre do código de barras lhe reserva 2 dígitos"},
      {"a wallet of blanks", [](TnDadosCodigoBarra &d) { d.carteira = "  "; },
       "a carteira está em branco, e o campo livre do código de barras lhe reserva 2 dígitos"},
      {"no agency", [](TnDadosCodigoBarra &d) { d.agencia.reset(); },
       "a agência está em branco, e o campo livre do código de barras lhe reserva 4 dígitos"},
      {"no account", [](TnDadosCodigoBarra &d) { d.conta.reset(); },
       "a conta está em branco, e o campo livre do código de barras lhe reserva 7 dígitos"},
      {"no our-number", [](TnDadosCodigoBarra &d) { d.nossoNumero = ""; },
       "o nosso número está em branco, e o campo livre do código de barras lhe reserva 11 dígitos"},
      {"the widest of each part",
       [](TnDadosCodigoBarra &d) {
         // Every part at the widest value its place holds, so the free field is all nines except
         // the final "0".
         d.agencia = 9999;
         d.carteira = "99";
         d.nossoNumero = "99999999999";
         d.conta = 9999999;
       },
       "9999999999999999999999990"},
      {"an account of eight digits", [](TnDadosCodigoBarra &d) { d.conta = 13000456; },
       "a conta \"13000456\" não cabe no campo livre do código de barras, que lhe reserva 7 dígitos"},
      {"a wallet of letters", [](TnDadosCodigoBarra &d) { d.carteira = "RG"; },
       "a carteira \"RG\" não cabe no campo livre do código de barras, que lhe reserva 2 dígitos"},
      {"a wallet of three digits", [](TnDadosCodigoBarra &d) { d.carteira = "109"; },
       "a carteira \"109\" não cabe no campo livre do código de barras, que lhe reserva 2 dígitos"},
      {"a wallet with a separator", [](TnDadosCodigoBarra &d) { d.carteira = "1-9"; },
       "a carteira \"1-9\" não cabe no campo livre do código de barras, que lhe reserva 2 dígitos"},
      {"an agency of five digits", [](TnDadosCodigoBarra &d) { d.agencia = 12345; },
       "a agência \"12345\" não cabe no campo livre do código de barras, que lhe reserva 4 dígitos"},
      {"a negative account", [](TnDadosCodigoBarra &d) { d.conta = -1; },
       "a conta \"-1\" não cabe no campo livre do código de barras, que lhe reserva 7 dígitos"},
      {"an our-number of twelve digits", [](TnDadosCodigoBarra &d) { d.nossoNumero = "100000000000"; },
       "o nosso número \"100000000000\" não cabe no campo livre do código de barras, que lhe reserva 11 dígitos"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nome);
    // Each case starts from `base`, so a case changes only the parts its lambda sets.
    TnDadosCodigoBarra d = base;
    c.mudar(d);
    std::string resultado;
    // When the free field is built, the full bar code must carry it unchanged at index 19. When it
    // is refused, the bar code must be refused as well, so neither call can accept what the other
    // rejects.
    try {
      resultado = CampoLivreBoleto(d);
      EXPECT_EQ(CodigoBarraBoleto(d).substr(19), resultado);
    } catch (const Exception &e) {
      resultado = e.what();
      EXPECT_THROW(CodigoBarraBoleto(d), Exception);
    }
    EXPECT_EQ(resultado, c.resultado);
    // The account's parts alone are refused alike, before any title.
    std::string daConta;
    try {
      // ConferirContaBoleto needs only the account's parts. `daConta` stays empty if it throws
      // nothing.
      ConferirContaBoleto(d);
    } catch (const Exception &e) {
      daConta = e.what();
    }
    // Each rfind(prefix, 0) == 0 is a starts-with test. Only the agency, wallet and account
    // messages count as the account's. An our-number or value error must leave ConferirContaBoleto
    // silent.
    const bool parteDaConta = resultado.rfind("a agência", 0) == 0 || resultado.rfind("a carteira", 0) == 0 ||
                              resultado.rfind("a conta", 0) == 0;
    EXPECT_EQ(daConta, parteDaConta ? resultado : "");
  }
}

// Paired modulo-11 and modulo-10 digits over the same digit strings, then the our-number built
// from the modulo-11 digit.
TEST(BoletoCodigosTest, CheckDigits) {
  struct Caso {
    const char *digitos;
    int modulo11, modulo10;
  } casos[] = {{"00000000123", 6, 0}, {"00000000001", 9, 8}, {"00000000000", 0, 0},
               {"99999999999", 7, 1}, {"00000000019", 1, 0}, {"001912341", 8, 3}};
  for (const Caso &c : casos) {
    EXPECT_EQ(DigitoModulo11(c.digitos), c.modulo11) << c.digitos;
    EXPECT_EQ(DigitoModulo10(c.digitos), c.modulo10) << c.digitos;
  }
  // The our-number: bank 341 eight digits, every other bank eleven; the same digit.
  struct {
    int banco;
    int64_t numero;
    const char *texto;
  } nossos[] = {{1, 123, "000000001236"},
                {341, 123, "000001236"},
                {0, 0, "000000000000"},
                {237, 99999999999, "999999999997"},
                {341, 99999999, "999999990"}};
  for (const auto &n : nossos)
    EXPECT_EQ(NossoNumeroComDigito(n.banco, n.numero), n.texto) << n.banco << " " << n.numero;
  // What fits the bank's width, and what does not.
  struct {
    int banco;
    int64_t numero;
    bool cabe;
  } faixas[] = {{1, 0, true},           {1, -1, false},           {1, -5, false},
                {1, 99999999999, true}, {1, 100000000000, false}, {237, 2147483647, true},
                {341, 99999999, true},  {341, 100000000, false},  {341, 2147483647, false},
                {341, -5, false}};
  // NossoNumeroNoBoleto and NossoNumeroComDigito must agree. Bank 341 fits up to 99999999 (eight
  // digits), the others fit up to 99999999999 (eleven), and a negative number fits neither.
  for (const auto &f : faixas) {
    EXPECT_EQ(NossoNumeroNoBoleto(f.banco, f.numero), f.cabe) << f.banco << " " << f.numero;
    if (f.cabe)
      EXPECT_NO_THROW(NossoNumeroComDigito(f.banco, f.numero));
    else
      EXPECT_THROW(NossoNumeroComDigito(f.banco, f.numero), Exception);
  }
  EXPECT_EQ(NossoNumeroForaDoBoleto(-5), "Nosso número fora do intervalo do boleto: -5");
  // The general digit is never 0: a remainder of 0 or 1 gives 1.
  EXPECT_EQ(DigitoGeralCodigoBarra("0019114800001962391234170000000000101054670"), 3);
  // The first call passes the bar code of the bank 1 slip without its index 4, and the 3 that
  // comes back is the digit that slip's bar code holds there. The all-zero call is the case that
  // may not give 0.
  EXPECT_EQ(DigitoGeralCodigoBarra(std::string(43, '0')), 1);
}

// The bank number zero-filled to three digits, a dash, then its digit, as in 33 giving "033-7".
TEST(BoletoCodigosTest, BankCodeWithItsDigit) {
  struct Caso {
    int banco;
    const char *texto;
  } casos[] = {{1, "001-9"}, {341, "341-7"}, {237, "237-2"}, {104, "104-0"}, {33, "033-7"}, {0, "000-0"}};
  for (const Caso &c : casos)
    EXPECT_EQ(DigitaoCobranca(c.banco), c.texto);
}

// The factor counts days from 07/10/1997 (factor 0) and reaches 1000 on 03/07/2000. After 9999 on
// 21/02/2025 it starts again at 1000, so 20/07/2025 is 148 days later and gives 1148. A date of 0,
// or any date before the base, gives 0.
TEST(BoletoCodigosTest, DueDateFactor) {
  struct Caso {
    TDateTime data;
    int fator;
  } casos[] = {
      {EncodeDate(1997, 10, 7), 0},     {EncodeDate(2000, 7, 3), 1000},
      {EncodeDate(2025, 2, 21), 9999},  {EncodeDate(2025, 2, 22), 1000},
      {EncodeDate(2025, 7, 20), 1148},  {EncodeDate(2049, 10, 13), 9999},
      {EncodeDate(2049, 10, 14), 1000}, {0, 0},
      {EncodeDate(1990, 1, 1), 0},
  };
  for (const Caso &c : casos)
    EXPECT_EQ(FatorVencimento(c.data), c.fator) << DateToStr(c.data);
}

// The table suggests the value is taken in whole cents before its ten places are checked. On that
// reading -0.004 becomes zero and fits, while 99999999.996 becomes 100000000,00 and needs eleven
// digits.
TEST(BoletoCodigosTest, ValuesAndBanksOutsideTheBarCodeAreRefused) {
  struct {
    double valor;
    bool cabe;
  } valores[] = {{0, true},          {-0.01, false},        {-0.004, true}, {99999999.99, true},
                 {100000000, false}, {99999999.996, false}, {-10, false}};
  for (const auto &v : valores) {
    EXPECT_EQ(ValorNoCodigoBarra(v.valor), v.cabe) << v.valor;
    // A whole slip with each value must be refused exactly when ValorNoCodigoBarra says the value
    // does not fit.
    const TnDadosCodigoBarra comValor{1, 1, "1", "1", 1, v.valor, 0};
    if (v.cabe)
      EXPECT_NO_THROW(CodigoBarraBoleto(comValor)) << v.valor;
    else
      EXPECT_THROW(CodigoBarraBoleto(comValor), Exception) << v.valor;
  }
  TnDadosCodigoBarra d{1, 1, "1", "1", 1, 1, 0};
  // A four-digit bank cannot fill the bar code's three leading places.
  d.banco = 1000;
  EXPECT_THROW(CodigoBarraBoleto(d), Exception);
  // A line is refused for a bar code that is too short, and for one of the right length that holds
  // a non-digit.
  EXPECT_THROW(LinhaDigitavelBoleto("123"), Exception);
  EXPECT_THROW(LinhaDigitavelBoleto(std::string(43, '1') + "x"), Exception);
}

// The banks the slips lay out pass; a slip without a bank, or of one they do
// not lay out, is refused naming it: its bar code would start 000 or 999.
TEST(BoletoCodigosTest, OnlyTheBanksTheSlipsLayOut) {
  // Each bank here must pass both the yes/no test and the throwing check.
  for (int banco : {1, 4, 8, 27, 33, 41, 84, 85, 104, 136, 237, 275, 341, 351, 353, 356, 399, 409, 422, 748, 756}) {
    EXPECT_TRUE(BancoComLeiaute(banco)) << banco;
    EXPECT_NO_THROW(ConferirBancoBoleto(banco)) << banco;
  }
  struct {
    std::optional<int64_t> banco;
    const char *erro;
  } recusados[] = {
      {std::nullopt, "o banco está em branco, e o código de barras começa por ele"},
      {0, "o banco 0 não tem leiaute de boleto"},
      {999, "o banco 999 não tem leiaute de boleto"},
      {77, "o banco 77 não tem leiaute de boleto"},
      {-1, "o banco -1 não tem leiaute de boleto"},
      {1001, "o banco 1001 não tem leiaute de boleto"},
  };
  // `erro` stays empty when no exception comes, so a check that wrongly passes fails on the text
  // comparison below.
  for (const auto &r : recusados) {
    std::string erro;
    try {
      ConferirBancoBoleto(r.banco);
    } catch (const Exception &e) {
      erro = e.what();
    }
    EXPECT_EQ(erro, r.erro);
  }
  EXPECT_FALSE(BancoComLeiaute(999));
}
