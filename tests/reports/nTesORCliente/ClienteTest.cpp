// The client list, run through the plug-in on a small database: the
// exemption rule, terminated clients, the two layouts with their headings
// after every page header, the strict layout number and a stop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReportFixture.h"
#include "engine/Report.h"
#include "rtl/Exceptions.h"

using namespace nrw;

namespace {

using Lista = std::vector<std::string>;
using K = TnrwRunEvent::Kind;
using test::V;

class Cliente : public test::ReportFixture {
protected:
  Cliente() : ReportFixture("nTesORCliente") {}
  // A client of company `codigo` with establishment 1's state registration
  // (nullptr: none) and its termination date (nullptr: active).
  void cliente(int codigo, const char *nome, DbValue inscr, DbValue baixa = nullptr) {
    db.insert("CLIENTE", "CODIGOCLIENTE, CODIGOEMPRESA, RAZAOSOCIALCLIENTE, INSCRFEDERAL, DATABAIXACLIENTE",
              {{codigo, codigo, nome, "12345678000199", baixa}});
    db.insert("ESTAB", "CODIGOEMPRESA, CODIGOESTAB, INSCRESTAD", {{codigo, 1, inscr}});
  }
  void tres() {
    cliente(1, "Alfa", "111.222.333");
    cliente(2, "Beta", "ISENTO", "2025-03-31");
    cliente(3, "Gama", "444");
  }
};

// The client sections as "<section> <pInscr>" (section 8) or their number.
Lista Clientes(const TnrwRunRecord &r) {
  Lista out;
  for (const TnrwRunEvent *e : r.Sections())
    if (e->section == 8)
      out.push_back(TnrwRunRecord::RowValueOf(*e, "RAZAOSOCIALCLIENTE") + " " + V(*e, "pInscr"));
  return out;
}

Lista Progresso(const TnrwRunRecord &r) {
  Lista out;
  for (const TnrwRunEvent *e : r.Of(K::Progress))
    out.push_back(std::to_string(e->position) + "/" + std::to_string(e->total));
  return out;
}

} // namespace

// "ISENTO" when the registration's digits make 0; otherwise the text as stored.
TEST_F(Cliente, ExemptionRule) {
  struct Case {
    DbValue inscr;
    const char *impresso;
  } cases[] = {
      {"ISENTO", "ISENTO"},
      {nullptr, "ISENTO"},
      {"", "ISENTO"},
      {"000.000.000", "ISENTO"},
      {"./-", "ISENTO"},
      {"00-0", "ISENTO"},
      {"110.042.490.114", "110.042.490.114"},
      {"0.000.001-0", "0.000.001-0"},
      {"Isento 1", "Isento 1"},
  };
  int codigo = 0;
  Lista esperado;
  for (const Case &c : cases) {
    ++codigo;
    cliente(codigo, ("C" + std::to_string(codigo)).c_str(), c.inscr);
    esperado.push_back("C" + std::to_string(codigo) + " " + c.impresso);
  }
  // A client whose company has no establishment 1 has no registration either.
  db.insert("CLIENTE", "CODIGOCLIENTE, CODIGOEMPRESA, RAZAOSOCIALCLIENTE", {{99, 999, "Sem Estab"}});
  esperado.push_back("Sem Estab ISENTO");
  EXPECT_EQ(Clientes(run({{"pTipo", "2"}})), esperado);
}

TEST_F(Cliente, TerminatedClients) {
  tres();
  struct Case {
    const char *baixados;
    Lista clientes, progresso;
  } cases[] = {
      // left out and not counted, though the total is the query's
      {"0", {"Alfa 111.222.333", "Gama 444"}, {"1/3", "2/3"}},
      {"", {"Alfa 111.222.333", "Gama 444"}, {"1/3", "2/3"}},
      {"x", {"Alfa 111.222.333", "Gama 444"}, {"1/3", "2/3"}},
      {"1", {"Alfa 111.222.333", "Beta ISENTO", "Gama 444"}, {"1/3", "2/3", "3/3"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.baixados);
    auto &r = run({{"pTipo", "2"}, {"pClienteBaixados", c.baixados}});
    EXPECT_EQ(Clientes(r), c.clientes);
    EXPECT_EQ(Progresso(r), c.progresso);
  }
}

TEST_F(Cliente, AllClientsTerminated) {
  cliente(1, "Alfa", "1", "2025-01-01");
  cliente(2, "Beta", "2", "2025-02-01");
  auto &r = run({{"pTipo", "1"}, {"pClienteBaixados", "0"}});
  EXPECT_TRUE(r.Sections().empty());
  EXPECT_TRUE(r.Of(K::Progress).empty());
  EXPECT_FALSE(session->Report().OnAfterSection());
}

// Detailed: headings 10 and 9 after every page header, 8, 11 and 12 per
// client; any other layout: heading 9 and 8 per client.
TEST_F(Cliente, BothLayoutsWithHeadingsOnEveryPage) {
  tres();
  TnrwDefinition def = definicao();
  def.pageLines = 16; // header 4 + headings 4: two detailed clients of 4 lines a page
  sessao(def);
  struct Case {
    const char *tipo;
    std::vector<int> secoes;
  } cases[] = {
      {"1", {1, 10, 9, 8, 11, 12, 8, 11, 12, 1, 10, 9, 8, 11, 12}},
      {"2", {1, 9, 8, 8, 8}},
      {"3", {1, 9, 8, 8, 8}},
      {" 1", {1, 10, 9, 8, 11, 12, 8, 11, 12, 1, 10, 9, 8, 11, 12}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.tipo);
    auto &r = run({{"pTipo", c.tipo}, {"pClienteBaixados", "1"}});
    EXPECT_EQ(r.SectionNumbers(), c.secoes);
    EXPECT_FALSE(session->Report().OnAfterSection());
  }
}

// The layout is converted strictly: a blank or non-numeric one ends the run
// before anything prints, and the handler does not stay behind.
TEST_F(Cliente, LayoutMustBeANumber) {
  tres();
  for (const char *tipo : {"", "x", "1a"}) {
    SCOPED_TRACE(tipo);
    EXPECT_THROW(run({{"pTipo", tipo}}), EConvertError);
    EXPECT_TRUE(session->Report().Record().Sections().empty());
    EXPECT_FALSE(session->Report().OnAfterSection());
  }
}

// A stop ends the run after the client just printed, all its sections included.
TEST_F(Cliente, StopAfterTheCurrentClient) {
  tres();
  sessao().Report().SetProgressHandler([](int position, int) { return position == 1; });
  auto &r = run({{"pTipo", "1"}, {"pClienteBaixados", "1"}});
  EXPECT_EQ(r.SectionNumbers(), (std::vector<int>{1, 10, 9, 8, 11, 12}));
  EXPECT_EQ(Progresso(r), Lista{"1/3"});
  EXPECT_FALSE(session->Report().OnAfterSection());
}

// The columns read by name: the termination date only while it is tested.
TEST_F(Cliente, ColumnsTheQueryMustHave) {
  tres();
  TnrwDefinition def = definicao();
  def.query.sql = "select CODIGOCLIENTE, RAZAOSOCIALCLIENTE, '1' INSCRESTAD from CLIENTE order by 1";
  def.sections.clear(); // the lines print other columns
  sessao(def);
  EXPECT_THROW(run({{"pTipo", "2"}, {"pClienteBaixados", "0"}}), EDatabaseError);
  EXPECT_FALSE(session->Report().OnAfterSection());
  EXPECT_EQ(Clientes(run({{"pTipo", "2"}, {"pClienteBaixados", "1"}})).size(), 3u);
}

TEST_F(Cliente, DefinitionLines) {
  cliente(7, "Alfa Comércio Ltda", "110.042.490.114");
  db.exec("update CLIENTE set LOGRADCLIENTE = 'Rua', ENDERECOCLIENTE = 'Direita', NUMENDERCLIENTE = '10', "
          "DDDFONECLIENTE = '11', NUMEROFONECLIENTE = '3333-4444', DATAINICIOATIVCLIENTE = '2020-05-04'");
  auto &r = run({{"pTipo", "1"}});
  const auto s = r.Sections();
  ASSERT_EQ(s.size(), 6u);
  EXPECT_EQ(s[0]->lines[0].rfind("Relação de Clientes", 0), 0u);
  EXPECT_NE(s[0]->lines[0].find("Impresso em 10/02/2026   Página    1"), std::string::npos);
  EXPECT_EQ(s[0]->lines[1], "Layout detalhado");
  EXPECT_EQ(s[0]->lines[2], "Somente clientes ativos");
  EXPECT_EQ(s[3]->lines[0],
            "0007    Alfa Comércio Ltda                                          12345678000199       110.042.490.114      "
            "(11) 3333-4444");
  EXPECT_EQ(s[4]->lines[0].rfind("        Rua Direita, 10", 0), 0u);
  EXPECT_NE(s[5]->lines[0].find("04/05/2020"), std::string::npos);
}

// A name uses the room its line has, and is cut at a word's end where it must
// be cut.
TEST_F(Cliente, NamesUseTheirLinesRoomAndAreCutAtAWordsEnd) {
  cliente(1, "Carvalho & Nascimento Distribuidora Ltda - EPP", "1");
  cliente(2, "Teixeira & Nunes Clínica Odontológica e Laboratório de Prótese Dentária Ltda - EPP", "2");
  auto &r = run({{"pTipo", "2"}});
  Lista nomes;
  for (const TnrwRunEvent *e : r.Sections())
    if (e->section == 8)
      nomes.push_back(e->lines[0].substr(8, e->lines[0].find("12345678000199") - 8));
  EXPECT_EQ(nomes, (Lista{"Carvalho & Nascimento Distribuidora Ltda - EPP              ",
                          "Teixeira & Nunes Clínica Odontológica e Laboratório de      "}));
}

// A detailed client's lines stay on one page: a client that does not fit
// whole below the one before starts the next page.
TEST_F(Cliente, ADetailedClientsLinesStayOnOnePage) {
  tres();
  TnrwDefinition def = definicao();
  def.pageLines = 15; // header 4 + headings 4: one detailed client of 4 lines a page
  sessao(def);
  EXPECT_EQ(run({{"pTipo", "1"}, {"pClienteBaixados", "1"}}).SectionNumbers(),
            (std::vector<int>{1, 10, 9, 8, 11, 12, 1, 10, 9, 8, 11, 12, 1, 10, 9, 8, 11, 12}));
  // The summary layout's clients of one line each share the page.
  EXPECT_EQ(run({{"pTipo", "2"}, {"pClienteBaixados", "1"}}).SectionNumbers(), (std::vector<int>{1, 9, 8, 8, 8}));
}
