// The client sheet in columns, run through the plug-in on a small database:
// the captions packed into columns laid out over the fixed width, every
// object hidden first, the row and rule bands, the short vertical lines of
// the last rule, the order by column position and the clients chosen.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ReportFixture.h"
#include "app/Conexao.h"
#include "engine/Modules.h"
#include "engine/Report.h"
#include "rtl/Exceptions.h"

using namespace nrw;

namespace {

using Lista = std::vector<std::string>;
using test::Com;
using test::V;

// Every caption blank: a case sets only those it uses.
test::Params Colunas(const std::map<int, std::string> &captions) {
  test::Params p;
  for (int i = 1; i <= 12; ++i) {
    auto it = captions.find(i);
    p["pCol" + std::to_string(i)] = it == captions.end() ? "" : it->second;
  }
  return p;
}

class ClienteColuna : public test::ReportFixture {
protected:
  ClienteColuna() : ReportFixture("nTesORClienteColuna") {}
  void SetUp() override {
    db.insert(
        "CLIENTE", "CODIGOCLIENTE, RAZAOSOCIALCLIENTE, INSCRFEDERAL, DATABAIXACLIENTE",
        {{1001, "Zeta Ltda", "3", nullptr}, {1002, "Alfa S/A", "1", nullptr}, {1003, "Beta ME", "2", "2025-01-31"}});
  }
  TnrwRunRecord &rodar(const test::Params &params) {
    return run(Com(Com(Colunas({}), {{"pCodigoCliente", ""}, {"pClienteBaixados", ""}, {"pOrdenar", ""}}), params));
  }
};

// An object as recorded: "-" hidden, else "left+width" (labels add "'caption'").
std::map<std::string, std::string> Objetos(const TnrwRunEvent &e) {
  std::map<std::string, std::string> out;
  for (const TnrwObjectState &o : e.objects) {
    std::string s = o.visible ? std::to_string(o.left) + "+" + std::to_string(o.width) : "-";
    if (o.visible && std::string(o.kind) == "label")
      s += " '" + o.caption + "'";
    out[o.name] = s;
  }
  return out;
}

const TnrwRunEvent &Primeira(const TnrwRunRecord &r, int secao) {
  for (const TnrwRunEvent *e : r.Sections())
    if (e->section == secao)
      return *e;
  throw std::runtime_error("section not printed");
}

// The rows as printed: pRazaoSocial of each section 8.
Lista Linhas(const TnrwRunRecord &r) {
  Lista out;
  for (const TnrwRunEvent *e : r.Sections())
    if (e->section == 8)
      out.push_back(V(*e, "pRazaoSocial"));
  return out;
}

} // namespace

// Captions in pCol2 and pCol5 only: two columns of 258 from 280, captioned
// through pCol1 and pCol2; everything else hidden.
TEST_F(ClienteColuna, CaptionsPackedIntoTwoColumns) {
  auto &r = rodar(Colunas({{2, " Pago "}, {5, "Visto"}}));
  auto cabecalho = Objetos(Primeira(r, 1));
  std::map<std::string, std::string> esperado = {
      {"EtiCol1", "286+250 'Pago'"}, {"EtiCol2", "544+250 'Visto'"}, {"linha1", "284+255"}, {"linha2", "542+255"},
      {"LV_CP_1", "280+1"},          {"LV_CP_2", "538+1"},           {"LV_CP_3", "796+1"}};
  for (int i = 1; i <= 13; ++i) {
    const std::string n = std::to_string(i);
    esperado.emplace("LV_CP_" + n, "-");
    if (i <= 12) {
      esperado.emplace("EtiCol" + n, "-");
      esperado.emplace("linha" + n, "-");
    }
  }
  EXPECT_EQ(cabecalho, esperado);
  EXPECT_EQ(Objetos(Primeira(r, 8))["LV_D0_3"], "796+1");
  EXPECT_EQ(Objetos(Primeira(r, 8))["LV_D0_4"], "-");
  EXPECT_EQ(Objetos(Primeira(r, 9))["LV_D1_2"], "538+1");
  // The packed captions are what pCol1 and pCol2 now hold.
  EXPECT_EQ(V(Primeira(r, 1), "pCol1"), "Pago");
  EXPECT_EQ(V(Primeira(r, 1), "pCol2"), "Visto");
  EXPECT_EQ(Primeira(r, 1).lines[3].substr(47, 22), "Pago       Visto      ");
}

// Column width Trunc(516 / n), the right border at 280 + n * width; without
// captions one empty column of the whole width.
TEST_F(ClienteColuna, WidthAndBorderByCount) {
  struct Case {
    int captions;
    int largura, borda;
  } cases[] = {{12, 43, 796}, {7, 73, 791}, {3, 172, 796}, {1, 516, 796}, {0, 516, 796}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.captions);
    std::map<int, std::string> captions;
    for (int i = 1; i <= c.captions; ++i)
      captions[13 - i] = "C" + std::to_string(13 - i); // from the last field backwards
    auto &r = rodar(Colunas(captions));
    auto o = Objetos(Primeira(r, 1));
    const int n = c.captions ? c.captions : 1;
    EXPECT_EQ(o["EtiCol1"], "286+" + std::to_string(c.largura - 8) +
                                (c.captions ? " 'C" + std::to_string(13 - c.captions) + "'" : " ''"));
    EXPECT_EQ(o["EtiCol" + std::to_string(n)].substr(0, o["EtiCol" + std::to_string(n)].find('+')),
              std::to_string(280 + (n - 1) * c.largura + 6));
    EXPECT_EQ(o["LV_CP_" + std::to_string(n + 1)], std::to_string(c.borda) + "+1");
    if (n < 12) {
      EXPECT_EQ(o["EtiCol" + std::to_string(n + 1)], "-");
      EXPECT_EQ(o["LV_CP_" + std::to_string(n + 2)], "-");
    }
  }
}

// The sheet for twelve columns, then for two: every object of the first
// layout is hidden before the second is laid out.
TEST_F(ClienteColuna, EachRunLaysOutFromScratch) {
  std::map<int, std::string> doze;
  for (int i = 1; i <= 12; ++i)
    doze[i] = "M" + std::to_string(i);
  EXPECT_EQ(Objetos(Primeira(rodar(Colunas(doze)), 1))["EtiCol12"], "759+35 'M12'");
  auto o = Objetos(Primeira(rodar(Colunas({{1, "A"}, {2, "B"}})), 1));
  EXPECT_EQ(o["EtiCol3"], "-");
  EXPECT_EQ(o["EtiCol12"], "-");
  EXPECT_EQ(o["linha3"], "-");
  EXPECT_EQ(o["LV_CP_4"], "-");
  EXPECT_EQ(o["LV_CP_13"], "-");
}

// Section 9 after the page header and after every client; the last one's
// vertical lines stop at 9.
TEST_F(ClienteColuna, RowsAndRules) {
  auto &r = rodar({});
  EXPECT_EQ(r.SectionNumbers(), (std::vector<int>{1, 9, 8, 9, 8, 9}));
  EXPECT_EQ(Linhas(r), (Lista{"1001  Zeta Ltda", "1002  Alfa S/A"}));
  std::vector<int> alturas;
  for (const TnrwRunEvent *e : r.Sections())
    if (e->section == 9)
      for (const TnrwObjectState &o : e->objects)
        if (o.name == "LV_D1_1")
          alturas.push_back(o.height);
  EXPECT_EQ(alturas, (std::vector<int>{17, 17, 9}));
  EXPECT_FALSE(session->Report().OnAfterSection());
  Lista progresso;
  for (const TnrwRunEvent *e : r.Of(TnrwRunEvent::Kind::Progress))
    progresso.push_back(std::to_string(e->position) + "/" + std::to_string(e->total));
  EXPECT_EQ(progresso, (Lista{"1/2", "2/2"}));
}

TEST_F(ClienteColuna, ASingleClientGetsTheShortLines) {
  auto &r = rodar({{"pCodigoCliente", "1002"}});
  EXPECT_EQ(Linhas(r), Lista{"1002  Alfa S/A"});
  const auto s = r.Sections();
  ASSERT_EQ(s.size(), 4u);
  for (const TnrwObjectState &o : s[3]->objects)
    EXPECT_EQ(o.height, 9) << o.name;
}

// The order is the position of a column of the query; terminated clients on request.
TEST_F(ClienteColuna, OrderAndTerminatedClients) {
  struct Case {
    test::Params params;
    Lista linhas;
  } cases[] = {
      {{}, {"1001  Zeta Ltda", "1002  Alfa S/A"}},
      {{{"pOrdenar", "2"}}, {"1002  Alfa S/A", "1001  Zeta Ltda"}},
      {{{"pOrdenar", " 3 "}, {"pClienteBaixados", "1"}}, {"1002  Alfa S/A", "1003  Beta ME", "1001  Zeta Ltda"}},
      {{{"pClienteBaixados", "1"}}, {"1001  Zeta Ltda", "1002  Alfa S/A", "1003  Beta ME"}},
      {{{"pClienteBaixados", "1"}, {"pCodigoCliente", "1002-1003"}}, {"1002  Alfa S/A", "1003  Beta ME"}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(Linhas(rodar(c.params)), c.linhas);
}

// The order goes into ORDER BY: anything but a column position is refused
// at its field before a statement runs.
TEST_F(ClienteColuna, OrderOutsideTheColumnsIsRefused) {
  sessao();
  std::vector<StatementLogEntry> log;
  nDMConexao()->SetStatementLog(&log);
  for (const char *ordem : {"0", "5", "-1", "x", "2 desc", "1; drop table CLIENTE"}) {
    SCOPED_TRACE(ordem);
    try {
      rodar({{"pOrdenar", ordem}});
      ADD_FAILURE() << "accepted";
    } catch (const EnParam &e) {
      EXPECT_EQ(e.ParamName(), "pOrdenar");
    }
  }
  EXPECT_THROW(rodar({{"pCodigoCliente", "1001 or 1=1"}}), EConvertError);
  nDMConexao()->SetStatementLog(nullptr);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(session->Report().OnAfterSection());
}

TEST_F(ClienteColuna, NoClientPrintsNothing) {
  auto &r = rodar({{"pCodigoCliente", "5000"}});
  EXPECT_TRUE(r.Sections().empty());
  EXPECT_FALSE(session->Report().OnAfterSection());
}
