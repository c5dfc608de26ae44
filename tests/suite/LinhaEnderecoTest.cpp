// Addresses on a form's line: the street gives way first, then the
// complement, and the type and number stay whole; characters with accents
// count as one.
#include <gtest/gtest.h>

#include "LarguraFormulario.h"
#include "rtl/StrUtils.h"
#include "suite/LinhaEndereco.h"

using namespace nrw;
using test::TextoCheio;

TEST(LinhaEndereco, TheStreetGivesWayFirst) {
  const std::string rua100 = TextoCheio("Avenida Brigadeiro Faria Lima ", 100);
  const std::string compl60 = TextoCheio("Bloco Ã Sala ", 60);
  struct Caso {
    const char *nome;
    TnEnderecoRua endereco;
    const char *depois;
    int largura;
    std::string linha;
  } casos[] = {
      {"a line that fits is kept", {"Rua", "das Flores", "100", "Sala 2"}, ", ", 40, "Rua das Flores, 100 Sala 2"},
      {"no complement: the blank after the number stays",
       {"Rua", "das Flores", "100", ""},
       " ",
       40,
       "Rua das Flores 100 "},
      {"a long street gives way to the number and a short complement",
       {"Rua", "Doutor José Bonifácio de Andrada", "1234", "Apto 5"},
       ", ",
       30,
       "Rua Doutor José B, 1234 Apto 5"},
      {"blanks the cut leaves go",
       {"Largo", "Praça da Sé Catedral Metropolitana", "12", ""},
       ", ",
       32,
       "Largo Praça da Sé Catedral, 12 "},
      {"every column at its full length, 100 columns",
       {TextoCheio("Estrada Municipal ", 20), rua100, "1234567890", compl60},
       " ",
       100,
       TextoCheio("Estrada Municipal ", 20) + " " + Copy(rua100, 1, 20) + " 1234567890 " +
           TrimRight(Copy(compl60, 1, 47))},
      {"every column at its full length, 71 columns: the complement too",
       {TextoCheio("Estrada Municipal ", 20), rua100, "1234567890", compl60},
       ", ",
       71,
       TextoCheio("Estrada Municipal ", 20) + " " + TrimRight(Copy(rua100, 1, 17)) + ", 1234567890 " +
           Copy(compl60, 1, 20)},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nome);
    TnEnderecoRua e = c.endereco;
    EncurtarRua(e, c.depois, c.largura);
    const std::string linha = LinhaRua(e, c.depois);
    EXPECT_EQ(linha, c.linha);
    EXPECT_LE(Length(linha), c.largura);
  }
}

// Parts in their order, each first to 20 characters, then further.
TEST(LinhaEndereco, PartsGiveWayInTheirOrder) {
  std::string a = TextoCheio("a", 60), b = TextoCheio("b", 60);
  CaberNaLargura(100, 10, {&a, &b});
  EXPECT_EQ(a, TextoCheio("a", 30));
  EXPECT_EQ(b, TextoCheio("b", 60));
  CaberNaLargura(50, 10, {&a, &b});
  EXPECT_EQ(a, TextoCheio("a", 20));
  EXPECT_EQ(b, TextoCheio("b", 20));
  CaberNaLargura(25, 10, {&a, &b});
  EXPECT_EQ(a, "");
  EXPECT_EQ(b, TextoCheio("b", 15));
}
