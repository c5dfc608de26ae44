// The tax receipts run through their plug-in on small databases: forms and
// their overflow, copies, what is still owed, the head's address and phone,
// what an obligation lacks, the definition's own rows, selections, order and
// the key lookup's filter.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "../../host/HostRun.h"
#include "Render.h"
#include "ReportFixture.h"
#include "app/Conexao.h"
#include "engine/Dialog.h"
#include "rtl/Exceptions.h"

using namespace nrw;
using test::Params;
using test::V;

namespace {

using Lista = std::vector<std::string>;
using K = TnrwRunEvent::Kind;

// The plug-in name, shared by the fixture, the text rendering and the host command line.
const char *const kNome = "nTesORReciboImpostos";

// Company 1 has two establishments, company 2 one. Three taxes, one town.
class ReciboImpostosTest : public test::ReportFixture {
protected:
  ReciboImpostosTest() : ReportFixture(kNome) {}
  // Street type 2 has a null description, and municipality 10 is the only town. The three
  // establishments use registration types 2, 2 and 1, which print "CNPJ", "CNPJ" and "CPF".
  void SetUp() override {
    db.insert("IMPOSTO", "CODIGOIMPOSTO, VARIACAOIMPOSTO, DESCRIMPOSTO",
              {{1, 1, "IRPJ"}, {2, 1, "CSLL"}, {3, 1, "COFINS"}});
    db.insert("TIPOLOGRADOURO", "CODIGOTIPOLOGRAD, DESCRTIPOLOGRAD", {{1, "Rua"}, {2, nullptr}});
    db.insert("MUNICIPIO", "CODIGOMUNIC, SIGLAESTADO, NOMEMUNIC", {{10, "SP", "São Paulo"}});
    estab(1, 1, "Alfa Matriz", 2, 1, "Flores", "120", "");
    estab(1, 2, "Alfa Filial", 2, 1, "Lírios", "8", "");
    estab(2, 1, "Beta", 1, 1, "Cravos", "5", "");
  }
  // Inserts one ESTAB row with fixed registration numbers, district, CEP, phone and e-mail. Only
  // the name, registration type, street parts, area code and town vary, which is all the head
  // tests need.
  void estab(int empresa, int numero, const char *nome, int tipoInscr, int tipoLograd, const char *rua,
             const char *numEnder, const char *complemento, const char *ddd = "11", int municipio = 10) {
    db.insert("ESTAB",
              "CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, TIPOINSCR, INSCRFEDERAL, INSCRESTAD, CODIGOTIPOLOGRAD, "
              "ENDERECOESTAB, NUMENDERESTAB, COMPLENDERESTAB, BAIRROENDERESTAB, CEPENDERESTAB, CODIGOMUNIC, "
              "SIGLAESTADO, DDDFONE, NUMEROFONE, EMAIL",
              {{empresa, numero, nome, tipoInscr, "12345678000190", "111", tipoLograd, rua, numEnder, complemento,
                "Centro", "01000000", municipio, "SP", ddd, "5555-1234", "alfa@exemplo.com"}});
  }

  // key, company, establishment, tax, due date, value, status
  void obrigacoes(std::initializer_list<DbRow> rows) {
    // Each caller row has seven values. The variation is inserted at index 4 and the January 2026
    // assessment dates at 5 and 6, in that order because each insert shifts the later columns. For
    // example, {1,1,1,1,"2026-02-10",1000.0,2} becomes
    // {1,1,1,1,1,"2026-01-01","2026-01-31","2026-02-10",1000.0,2}.
    std::vector<DbRow> out;
    for (DbRow r : rows) {
      r.insert(r.begin() + 4, 1);                     // variation
      r.insert(r.begin() + 5, DbValue("2026-01-01")); // assessment from
      r.insert(r.begin() + 6, DbValue("2026-01-31")); // to
      out.push_back(r);
    }
    db.insert("IMPOSTOCONTROLE",
              "CHAVECONTROLEIMPOSTO, CODIGOEMPRESA, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, "
              "DATAINICIALAPURACAO, DATAFINALAPURACAO, DATAVCTOIMPOSTO, VALORIMPOSTO, STATUSIMPOSTO",
              out);
  }
  // `n` obligations of company 1, establishment 1, keys from `primeira`, 10.00 each.
  void varias(int n, int primeira = 1) {
    // Every row is due on 2026-02-20, inside the February window of recibos, and has status 1.
    std::vector<DbRow> rows;
    for (int i = 0; i < n; ++i)
      rows.push_back({primeira + i, 1, 1, 1, 1, "2026-01-01", "2026-01-31", "2026-02-20", 10.0, 1});
    db.insert("IMPOSTOCONTROLE",
              "CHAVECONTROLEIMPOSTO, CODIGOEMPRESA, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, "
              "DATAINICIALAPURACAO, DATAFINALAPURACAO, DATAVCTOIMPOSTO, VALORIMPOSTO, STATUSIMPOSTO",
              rows);
  }

  // The run of the February 2026 due dates, no date in the foot.
  TnrwRunRecord &recibos(const Params &params) {
    // Com merges the caller's parameters over the February window, so a caller can still switch
    // the date on with pImprimirData "1".
    return run(
        test::Com({{"pDataInicial", "01/02/2026"}, {"pDataFinal", "28/02/2026"}, {"pImprimirData", "0"}}, params));
  }
  // A new session whose definition has this query of its own.
  void consulta(const std::string &sql) {
    // The session is dropped first so that sessao builds a new one from the changed definition
    // rather than returning the current one.
    session.reset();
    TnrwDefinition def = definicao();
    def.query.sql = sql;
    sessao(def);
  }
};

// The forms as a short text: "H" a head, "L" a line, "_" a filler line,
// "F:" a foot with its total; a run of one kind as "Lx14".
std::string Formularios(const TnrwRunRecord &r) {
  // Sections other than 8, 9, 10 and 11 (the report's section 1, for instance) are left out of the
  // summary.
  std::vector<std::string> itens;
  for (const auto *e : r.Sections()) {
    switch (e->section) {
    case 8:
      itens.push_back("H");
      break;
    case 9:
      itens.push_back("L");
      break;
    case 11:
      itens.push_back("_");
      break;
    case 10:
      itens.push_back("F:" + V(*e, "pValorTotalGeral"));
      break;
    default:
      break;
    }
  }
  std::string out;
  // Run-length pass: equal neighbours merge, so H L L L F:x gives "H Lx3 F:x". A single item
  // carries no count, and two foots with different totals stay apart.
  for (size_t i = 0; i < itens.size();) {
    size_t j = i;
    while (j < itens.size() && itens[j] == itens[i])
      ++j;
    out += (out.empty() ? "" : " ") + itens[i] + (j - i > 1 ? "x" + std::to_string(j - i) : "");
    i = j;
  }
  return out;
}

// The lines as "key|value".
Lista Linhas(const TnrwRunRecord &r) {
  Lista out;
  for (const auto *e : r.Sections())
    if (e->section == 9)
      out.push_back(V(*e, "pChave") + "|" + V(*e, "pValorTotal"));
  return out;
}

// The heads as "company and establishment name".
Lista Cabecalhos(const TnrwRunRecord &r) {
  Lista out;
  for (const auto *e : r.Sections())
    if (e->section == 8)
      out.push_back(V(*e, "pRazaoSocialCliente"));
  return out;
}

} // namespace

// A blank per-form count behaves as 14. A foot that continues on the next form shows "***", and
// only the last foot shows the sum. Thirty lines split as 14, 14 and 2, with the last form padded
// by 12 filler lines up to 14.
TEST_F(ReciboImpostosTest, FullFormsContinueOnTheNextOne) {
  struct Caso {
    int obrigacoes;
    const char *porFormulario;
    const char *formularios;
  } casos[] = {
      {30, "", "H Lx14 F:*** H Lx14 F:*** H Lx2 _x12 F:300,00"},
      {14, "14", "H Lx14 F:140,00"},
      {15, "14", "H Lx14 F:*** H L _x13 F:150,00"},
      {3, "4", "H Lx3 _ F:30,00"},
      // Every line closes a form before it: each stands on a form of its own.
      // The last foot, which does not fit, takes its receipt's head and line
      // to the next page.
      {3, "0", "H F:*** H L F:*** H L F:*** H L F:30,00"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.obrigacoes);
    // Each case starts from an empty obligation table. The session is reset at its end, so the
    // next run starts fresh.
    db.exec("delete from IMPOSTOCONTROLE");
    varias(c.obrigacoes);
    auto &r = recibos({{"pQuantItensNota", c.porFormulario}});
    EXPECT_EQ(Formularios(r), c.formularios);
    session.reset();
  }
}

// Fifteen obligations for company 1 and one of 7,50 for company 2. With two copies, company 1's
// two forms repeat before company 2's single form repeats.
TEST_F(ReciboImpostosTest, CopiesRepeatEachCompanysForms) {
  varias(15);
  obrigacoes({{100, 2, 1, 2, "2026-02-10", 7.5, 1}});
  struct Caso {
    const char *copias;
    const char *formularios;
  } casos[] = {
      {"2", "H Lx14 F:*** H L _x13 F:150,00 H Lx14 F:*** H L _x13 F:150,00 H L _x13 F:7,50 H L _x13 F:7,50"},
      {"0", ""},
      {"-1", ""},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.copias);
    auto &r = recibos({{"pQuantCopias", c.copias}});
    EXPECT_EQ(Formularios(r), c.formularios);
    // The progress runs through the companies whatever was printed.
    std::vector<std::pair<int, int>> progresso;
    // Two progress events, one per company, whether two copies, none or a negative count were
    // asked for.
    for (const auto *e : r.Of(K::Progress))
      progresso.emplace_back(e->position, e->total);
    EXPECT_EQ(progresso, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}}));
  }
}

// An obligation of 1000 paid 300 and 200, one unpaid, one with status 3.
TEST_F(ReciboImpostosTest, ListingEventsShowsWhatIsStillOwed) {
  // Obligation 1 (1000, status 2) has 500 still owed after payments of 300 and 200. Obligation 2
  // is unpaid, and obligation 3 has status 3 and a payment of 40.
  obrigacoes({{1, 1, 1, 1, "2026-02-10", 1000.0, 2},
              {2, 1, 1, 2, "2026-02-10", 80.0, 1},
              {3, 1, 1, 3, "2026-02-10", 40.0, 3}});
  db.insert("IMPOSTOBAIXA", "CHAVECONTROLEIMPOSTO, DATAPGTOIMPOSTO, VALORPGTOIMPOSTO",
            {{1, "2026-02-05", 300.0}, {1, "2026-02-08", 200.0}, {3, "2026-02-08", 40.0}});
  struct Caso {
    const char *listar;
    Lista linhas;
    const char *total;
  } casos[] = {
      {"1", {"1|500,00", "2|80,00"}, "580,00"},
      {"0", {"1|1.000,00", "2|80,00", "3|40,00"}, "1.120,00"},
      {"", {"1|1.000,00", "2|80,00", "3|40,00"}, "1.120,00"},
      {"2", {"1|1.000,00", "2|80,00", "3|40,00"}, "1.120,00"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.listar);
    auto &r = recibos({{"pListarEventos", c.listar}});
    EXPECT_EQ(Linhas(r), c.linhas);
    // The grand total is read back from the report's parameters after the run.
    EXPECT_EQ(sessao().Report().GetParams()->GetValues("pValorTotalGeral"), c.total);
  }
}

// The head's address and phone as the establishment's columns make them.
TEST_F(ReciboImpostosTest, HeadBuildsTheAddressAndPhone) {
  // Gama's empty number prints "S/N" and its complement follows " - ". Delta's street type has a
  // null description, so its address starts at the street, and an all-space area code drops the
  // parentheses. Épsilon has registration type 0, a blank number and town 99, which has no row.
  estab(3, 1, "Gama", 2, 1, "das Flores", "", "Sala 2");
  estab(4, 1, "Delta", 2, 2, "Avenida Brasil", "100", "", "  ");
  estab(5, 1, "Épsilon", 0, 1, "Sete", " ", "", "21", 99);
  obrigacoes(
      {{1, 3, 1, 1, "2026-02-10", 10.0, 1}, {2, 4, 1, 1, "2026-02-10", 10.0, 1}, {3, 5, 1, 1, "2026-02-10", 10.0, 1}});
  struct Caso {
    const char *nome, *endereco, *telefone, *tipoInscr, *municipio;
  } casos[] = {
      {"3 Gama", "Rua das Flores S/N  - Sala 2", "(11)5555-1234", "CNPJ", "São Paulo"},
      {"4 Delta", "Avenida Brasil 100", "5555-1234", "CNPJ", "São Paulo"},
      // An unknown registration type prints no text, and the receipt prints.
      {"5 Épsilon", "Rua Sete S/N ", "(21)5555-1234", "", ""},
  };
  auto &r = recibos({});
  const auto cabecalhos = r.Sections();
  size_t i = 0;
  // Only heads are matched, in print order. The ASSERT keeps the index inside casos, and the final
  // count proves there was neither a missing nor an extra head.
  for (const auto *e : cabecalhos) {
    if (e->section != 8)
      continue;
    ASSERT_LT(i, std::size(casos));
    const Caso &c = casos[i++];
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(V(*e, "pRazaoSocialCliente"), c.nome);
    EXPECT_EQ(V(*e, "pEnderCompletoCliente"), c.endereco);
    EXPECT_EQ(V(*e, "pDDNumeroFoneCliente"), c.telefone);
    EXPECT_EQ(V(*e, "pTipoInscrFederalCliente"), c.tipoInscr);
    EXPECT_EQ(V(*e, "pNomeMunicCliente"), c.municipio);
  }
  EXPECT_EQ(i, std::size(casos));
}

TEST_F(ReciboImpostosTest, RegistrationTypeTexts) {
  // Together with SetUp this gives types 2, 1, 1 and 3 for companies 1 to 4, which print CNPJ,
  // CPF, CPF and CNO.
  estab(3, 1, "Gama", 1, 1, "A", "1", "");
  estab(4, 1, "Delta", 3, 1, "B", "2", "");
  obrigacoes({{1, 1, 1, 1, "2026-02-10", 10.0, 1},
              {2, 2, 1, 1, "2026-02-10", 10.0, 1},
              {3, 3, 1, 1, "2026-02-10", 10.0, 1},
              {4, 4, 1, 1, "2026-02-10", 10.0, 1}});
  Lista tipos;
  for (const auto *e : recibos({}).Sections())
    if (e->section == 8)
      tipos.push_back(V(*e, "pTipoInscrFederalCliente"));
  EXPECT_EQ(tipos, (Lista{"CNPJ", "CPF", "CPF", "CNO"}));
}

TEST_F(ReciboImpostosTest, LinesAndFootOfAReceipt) {
  obrigacoes({{7, 1, 1, 2, "2026-02-10", 1234.5, 1}});
  auto &r = recibos({{"pImprimirData", "1"}});
  const auto secoes = r.Sections();
  // One report section, the head, one line, thirteen fillers and the foot: fourteen line rows per
  // form.
  ASSERT_EQ(r.SectionNumbers(), (std::vector<int>{1, 8, 9, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 10}));
  const TnrwRunEvent &linha = *secoes[2];
  EXPECT_EQ(V(linha, "pChave"), "7");
  EXPECT_EQ(V(linha, "pDescrImposto"), "CSLL");
  EXPECT_EQ(V(linha, "pDataApuracao"), "01/01/2026 à 31/01/2026");
  EXPECT_EQ(V(linha, "pDataVcto"), "10/02/2026");
  EXPECT_EQ(V(linha, "pValorTotal"), "1.234,50");
  // With the date switched on, the foot prints today's date; with "0" it prints the blank to fill
  // in, as checked below.
  EXPECT_EQ(V(*secoes.back(), "pData"), DateToStr(Date()));
  EXPECT_EQ(V(*secoes.back(), "pValorTotalGeral"), "1.234,50");
  EXPECT_EQ(V(linha, "pInscrFederalCliente"), "12345678000190");
  EXPECT_EQ(V(linha, "pCEPCliente"), "01000000");

  EXPECT_EQ(V(*recibos({{"pImprimirData", "0"}}).Sections().back(), "pData"), "_____/______/______");

  // The rendered text checks the columns themselves: the period in the title, the line's fixed
  // widths and the right-aligned total.
  const std::string texto = host::RenderText(recibos({}), kNome);
  for (const char *trecho :
       {"Recibo de Impostos       Vencimentos de 01/02/2026 a 28/02/2026", "Cliente:  1 Alfa Matriz",
        "Endereço: Rua Flores 120",
        "\n      7  CSLL                                   01/01/2026 à 31/01/2026  10/02/2026        1.234,50\n",
        "Total:           1.234,50"})
    EXPECT_NE(texto.find(trecho), std::string::npos) << trecho << "\n" << texto;
}

// Establishment 2 selects company 1, whose receipt lists both establishments;
// the head comes from the lowest establishment's row whatever the line order.
TEST_F(ReciboImpostosTest, EstablishmentSelectsTheCompanyOnly) {
  obrigacoes(
      {{1, 1, 1, 1, "2026-02-10", 50.0, 1}, {2, 1, 2, 2, "2026-02-11", 5.0, 1}, {3, 2, 1, 1, "2026-02-12", 9.0, 1}});
  // Only obligation 2 belongs to establishment 2, yet company 1 is selected whole, so key 1 prints
  // too and company 2 does not. Order "2" puts the 5,00 line before the 50,00 line, and each copy
  // repeats both.
  auto &r = recibos({{"pCodigoEstab", "2"}, {"pOrdenacao", "2"}, {"pQuantCopias", "2"}});
  EXPECT_EQ(Linhas(r), (Lista{"2|5,00", "1|50,00", "2|5,00", "1|50,00"}));
  EXPECT_EQ(Cabecalhos(r), (Lista{"1 Alfa Matriz", "1 Alfa Matriz"}));
}

TEST_F(ReciboImpostosTest, SelectionsByCompanyKeyAndPeriod) {
  // Obligation 2 falls due on 2026-03-01, outside February, and only the case that moves the end
  // date to 01/03/2026 lists it.
  obrigacoes({{1, 1, 1, 1, "2026-02-10", 1.0, 1},
              {2, 1, 2, 2, "2026-03-01", 2.0, 1},
              {3, 2, 1, 1, "2026-02-28", 3.0, 1},
              {4, 2, 1, 2, "2026-02-01", 4.0, 1}});
  struct Caso {
    Params params;
    Lista linhas;
  } casos[] = {
      {{}, {"1|1,00", "3|3,00", "4|4,00"}},
      {{{"pCodigoEmpresa", "2"}}, {"3|3,00", "4|4,00"}},
      {{{"pCHAVECONTROLEIMPOSTO", "1;4-9"}}, {"1|1,00", "4|4,00"}},
      {{{"pCodigoEmpresa", "1-5"}, {"pCHAVECONTROLEIMPOSTO", "3"}}, {"3|3,00"}},
      {{{"pDataFinal", "01/03/2026"}}, {"1|1,00", "2|2,00", "3|3,00", "4|4,00"}},
      // Blank dates read as 30/12/1899: nothing falls due then.
      {{{"pDataInicial", ""}, {"pDataFinal", ""}}, {}},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(::testing::PrintToString(c.params));
    // Company and key start blank in every case, and each case's own values are laid over them.
    Params p = {{"pCodigoEmpresa", ""}, {"pCHAVECONTROLEIMPOSTO", ""}};
    for (const auto &[k, v] : c.params)
      p[k] = v;
    EXPECT_EQ(Linhas(recibos(p)), c.linhas);
  }
}

// A list that does not parse ends the run before anything prints.
TEST_F(ReciboImpostosTest, BadListIsRefused) {
  obrigacoes({{1, 1, 1, 1, "2026-02-10", 1.0, 1}});
  for (const char *nome : {"pCodigoEmpresa", "pCodigoEstab", "pCHAVECONTROLEIMPOSTO"}) {
    SCOPED_TRACE(nome);
    // The record is cleared before each attempt, so an empty section list afterwards shows that
    // the refused run printed nothing.
    sessao().Report().Record().Clear();
    EXPECT_THROW(recibos({{nome, "1; drop table ESTAB"}}), EConvertError);
    EXPECT_TRUE(sessao().Report().Record().Sections().empty());
    // The bad list is blanked again so that the next parameter's run is not refused because of
    // this one.
    sessao().Report().GetParams()->SetValues(nome, "");
  }
}

TEST_F(ReciboImpostosTest, LinesInTheChosenOrder) {
  obrigacoes({{1, 1, 1, 2, "2026-02-20", 30.0, 1},
              {2, 1, 1, 3, "2026-02-10", 10.0, 1},
              {3, 1, 1, 1, "2026-02-15", 20.0, 1},
              {4, 1, 1, 1, "2026-02-12", 40.0, 1}});
  struct Caso {
    const char *ordem;
    Lista chaves;
  } casos[] = {
      {"-1", {"4|40,00", "3|20,00", "1|30,00", "2|10,00"}}, // establishment, tax code, due date
      {"0", {"2|10,00", "4|40,00", "3|20,00", "1|30,00"}},  {"1", {"2|10,00", "1|30,00", "4|40,00", "3|20,00"}},
      {"2", {"2|10,00", "3|20,00", "1|30,00", "4|40,00"}},  {"7", {"4|40,00", "3|20,00", "1|30,00", "2|10,00"}},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.ordem);
    EXPECT_EQ(Linhas(recibos({{"pOrdenacao", c.ordem}})), c.chaves);
  }
}

// An obligation whose tax, establishment or street type has no row still
// prints, that text blank, and what is missing is named once a run.
TEST_F(ReciboImpostosTest, WhatAnObligationLacksPrintsBlankAndIsNamed) {
  struct Caso {
    const char *nome, *falta;
    Lista descricoes;
    const char *cabecalho, *endereco, *tipoInscr;
    std::string mensagem;
  } casos[] = {
      {"tax",
       "update IMPOSTOCONTROLE set VARIACAOIMPOSTO = 2 where CHAVECONTROLEIMPOSTO = 2",
       {"IRPJ", ""},
       "3 Gama",
       "Rua Flores 120",
       "CNPJ",
       "Obrigação 2 com o imposto 2 variação 2 sem cadastro: listada sem a descrição."},
      {"establishment",
       "delete from ESTAB where CODIGOEMPRESA = 3",
       {"IRPJ", "CSLL"},
       "3 ",
       " S/N ",
       "",
       "Empresa 3, estabelecimento 1 sem cadastro: o recibo sai sem os dados do estabelecimento."},
      {"street type",
       "update ESTAB set CODIGOTIPOLOGRAD = 7 where CODIGOEMPRESA = 3",
       {"IRPJ", "CSLL"},
       "3 Gama",
       "Flores 120",
       "CNPJ",
       "Empresa 3, estabelecimento 1 com o tipo de logradouro 7 sem cadastro: o endereço sai sem ele."},
  };
  // Each case rebuilds company 3 with two obligations and then breaks one lookup with its own
  // statement.
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nome);
    db.exec("delete from IMPOSTOCONTROLE");
    db.exec("delete from ESTAB where CODIGOEMPRESA = 3");
    estab(3, 1, "Gama", 2, 1, "Flores", "120", "");
    obrigacoes({{1, 3, 1, 1, "2026-02-10", 10.0, 1}, {2, 3, 1, 2, "2026-02-10", 5.5, 1}});
    db.exec(c.falta);
    auto &r = recibos({{"pQuantCopias", "2"}});
    // Both copies still print in full, with the broken part left blank.
    ASSERT_EQ(Formularios(r), "H Lx2 _x12 F:15,50 H Lx2 _x12 F:15,50");
    Lista descricoes;
    // Only the first copy's two lines are collected.
    for (const auto *e : r.Sections())
      if (e->section == 9 && descricoes.size() < 2)
        descricoes.push_back(V(*e, "pDescrImposto"));
    EXPECT_EQ(descricoes, c.descricoes);
    // Index 1 is the head, since index 0 is the report's section 1.
    const TnrwRunEvent &cabecalho = *r.Sections()[1];
    EXPECT_EQ(V(cabecalho, "pRazaoSocialCliente"), c.cabecalho);
    EXPECT_EQ(V(cabecalho, "pEnderCompletoCliente"), c.endereco);
    EXPECT_EQ(V(cabecalho, "pTipoInscrFederalCliente"), c.tipoInscr);
    // Even though two copies print, the missing row gives exactly one warning for the run.
    EXPECT_EQ(r.Messages(), (std::vector<std::pair<int, std::string>>{{tmAviso, c.mensagem}}));
  }
}

// The definition's own query: receipts print under its first row only.
TEST_F(ReciboImpostosTest, DefinitionRowsPrintTheReceiptsOnce) {
  obrigacoes({{1, 1, 1, 1, "2026-02-10", 1.0, 1}});
  struct Caso {
    const char *consulta;
    const char *formularios;
  } casos[] = {
      {"select 1 X from RDB$DATABASE where 1 = 0", ""},
      {"select 1 X from RDB$DATABASE union all select 2 from RDB$DATABASE", "H L _x13 F:1,00"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.consulta);
    consulta(c.consulta);
    EXPECT_EQ(Formularios(recibos({})), c.formularios);
  }
}

// A request to stop is not honoured: every company's receipt prints.
TEST_F(ReciboImpostosTest, StopRequestIsIgnored) {
  obrigacoes({{1, 1, 1, 1, "2026-02-10", 1.0, 1}, {2, 2, 1, 1, "2026-02-10", 2.0, 1}});
  // The handler answers true on every progress call, yet both companies' lines still print.
  sessao().Report().SetProgressHandler([](int, int) { return true; });
  EXPECT_EQ(Linhas(recibos({})), (Lista{"1|1,00", "2|2,00"}));
}

// The key lookup offers no obligation with status 3, joined to what it holds.
TEST_F(ReciboImpostosTest, KeyLookupLeavesOutStatusThree) {
  host::ReportSession &s = sessao();
  // The dialog must be open before its lookup control can be found and cast.
  s.OpenDialog();
  auto *link = dynamic_cast<TnFraCtrlNDLink *>(s.Report().EdFindFieldControl("pCHAVECONTROLEIMPOSTO"));
  ASSERT_NE(link, nullptr);
  struct Caso {
    const char *filtro, *esperado;
  } casos[] = {
      {"", "STATUSIMPOSTO <> 3"},
      {"   ", "STATUSIMPOSTO <> 3"},
      {"CODIGOEMPRESA = 1 ", "CODIGOEMPRESA = 1 AND STATUSIMPOSTO <> 3"},
  };
  for (const Caso &c : casos)
    EXPECT_EQ(link->CriarFiltro(c.filtro), c.esperado) << "'" << c.filtro << "'";
}

// Copies as a person types them at the host: 0 prints no receipt while the
// progress still runs through the companies; a negative count is refused.
TEST_F(ReciboImpostosTest, TheHostTakesNoCopiesAndRefusesFewer) {
  obrigacoes({{1, 1, 1, 1, "2026-02-10", 1.0, 1}, {2, 2, 1, 1, "2026-02-10", 2.0, 1}});
  // The database is closed so that the host process can open the file itself.
  db.close();
  struct Caso {
    const char *copias;
    int status, recibos, progresso;
    const char *erro;
  } casos[] = {
      {"0", 0, 0, 2, "report-host: nothing to print for these parameters\n"},
      {"2", 0, 4, 2, ""},
      {"-1", 2, 0, 0, "report-host: --param pQuantCopias: -1 is less than the report takes; at least 0\n"},
  };
  auto conta = [](const std::string &texto, const std::string &trecho) {
    int n = 0;
    // Each search restarts one character after the last match, so every occurrence is counted.
    for (size_t i = texto.find(trecho); i != std::string::npos; i = texto.find(trecho, i + 1))
      ++n;
    return n;
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.copias);
    const auto r = test::RunHost("run " + std::string(kNome) + test::RealPlugins() + " --db " + db.path() +
                                 " --format json --param pDataInicial=01/02/2026 --param pDataFinal=28/02/2026"
                                 " --param pQuantCopias=" +
                                 c.copias);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(r.err, c.erro);
    // Each "section": 8 entry in the JSON output is one printed head.
    EXPECT_EQ(conta(r.out, "\"section\": 8,"), c.recibos);
    EXPECT_EQ(conta(r.out, "\"event\": \"progress\""), c.progresso);
  }
}
