// The our-number check list: one line per row of the definition's query,
// progress per row, a new page numbered from 1 at each change of office.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ReportFixture.h"
#include "data/ClientDataSet.h"
#include "rtl/Exceptions.h"

using namespace nrw;

namespace {

using K = TnrwRunEvent::Kind;
const char *const kNome = "nTesORConferNossoNumero";

class ConferNossoNumero : public test::ReportFixture {
protected:
  ConferNossoNumero() : ReportFixture(kNome) {}
  void SetUp() override {
    db.insert("PESSOAFINANCEIRO", "CODIGOPESSOAFIN, NOME", {{1, "Escritório Centro"}, {2, "Escritório Norte"}});
    db.insert("CAIXACONTA", "CODIGOCAIXACONTA, DESCRCAIXACONTA", {{3, "Itaú - 0456-7"}});
    db.insert("CLIENTE", "CODIGOCLIENTE, RAZAOSOCIALCLIENTE", {{10, "Alfa Ltda"}});
  }
  // office, document, our-number (nullptr: none)
  void titulos(std::initializer_list<DbRow> rows) {
    std::vector<DbRow> full;
    for (DbRow r : rows) {
      for (DbValue v : {DbValue(10), DbValue("2025-03-10"), DbValue(150.5), DbValue(3)})
        r.push_back(v);
      full.push_back(r);
    }
    db.insert("CONTARECEBER",
              "CODIGOESCRIT, NUMERODCTOCR, NOSSONUMERO, CODIGOCLIENTE, DATAVCTOCR, VALORCR, CODIGOCAIXACONTA", full);
  }

  // The run through the host's session, the definition's query included.
  TnrwRunRecord &run(bool parar = false) {
    if (parar)
      sessao().Report().SetProgressHandler([](int, int) { return true; });
    sessao().OpenQuery();
    sessao().Run();
    return session->Report().Record();
  }

  // A run with the definition changed by `mudar`.
  template <class F> TnrwRunRecord &runCom(F mudar) {
    TnrwDefinition def = LoadDefinition(host::DefinitionPath(test::PluginsDir(), kNome));
    mudar(def);
    db.close();
    nDMConexao()->Open(db.path());
    session = std::make_unique<host::ReportSession>(host::PluginPath(test::PluginsDir(), kNome), def);
    session->OpenQuery();
    session->Run();
    return session->Report().Record();
  }
};

// The record as short lines: "<page>/<pageNo> <our-number> <document>",
// page ends and numbering restarts.
std::vector<std::string> Eventos(const TnrwRunRecord &r) {
  std::vector<std::string> out;
  for (const TnrwRunEvent &e : r.events) {
    if (e.kind == K::Section && e.section == 8)
      out.push_back(std::to_string(e.page) + "/" + std::to_string(e.pageNo) + " " +
                    TnrwRunRecord::RowValueOf(e, "NOSSONUMERO") + " " + TnrwRunRecord::RowValueOf(e, "NUMERODCTOCR"));
    else if (e.kind == K::PageEnd)
      out.push_back("page end (" + e.detail + ")");
    else if (e.kind == K::PageNoReset)
      out.push_back("page number " + std::to_string(e.position));
  }
  return out;
}

std::vector<std::string> Progresso(const TnrwRunRecord &r) {
  std::vector<std::string> out;
  for (const TnrwRunEvent *e : r.Of(K::Progress))
    out.push_back(std::to_string(e->position) + "/" + std::to_string(e->total));
  return out;
}

} // namespace

// A client's name longer than its column ends at a word's end, without a
// mark left hanging.
TEST_F(ConferNossoNumero, ANameLongerThanItsColumnEndsAtAWordsEnd) {
  db.exec("update CLIENTE set RAZAOSOCIALCLIENTE = 'Cardoso & Martins Mercado Ltda - EPP' where CODIGOCLIENTE = 10");
  titulos({{1, "A1", 1}});
  const TnrwRunEvent &linha = *run().Sections().at(1);
  EXPECT_EQ(linha.section, 8);
  EXPECT_NE(linha.lines.at(0).find(" 0010 Cardoso & Martins Mercado Ltda      10/03/2025"), std::string::npos)
      << linha.lines.at(0);
}

TEST_F(ConferNossoNumero, AnEmptyQueryShowsNothing) {
  titulos({{1, "A1", nullptr}});
  auto &r = run();
  EXPECT_TRUE(r.Sections().empty());
  EXPECT_TRUE(r.Of(K::Progress).empty());
  EXPECT_EQ(r.pages, 0);
}

TEST_F(ConferNossoNumero, OneOfficeRunsWithoutBreaks) {
  titulos({{1, "A2", 8}, {1, "A1", 7}, {1, "A3", nullptr}});
  auto &r = run();
  EXPECT_EQ(Eventos(r), (std::vector<std::string>{"1/1 7 A1", "1/1 8 A2"}));
  EXPECT_EQ(Progresso(r), (std::vector<std::string>{"1/2", "2/2"}));
  const TnrwRunEvent &linha = *r.Sections()[1];
  EXPECT_EQ(linha.lines[0],
            "           7  0003 Itaú - 0456-7                A1           0010 Alfa Ltda                           "
            "10/03/2025         150,50");
  const TnrwRunEvent &cabecalho = *r.Sections()[0];
  EXPECT_EQ(cabecalho.section, 1);
  EXPECT_EQ(cabecalho.lines[1], "Escritório: 0001 Escritório Centro");
}

// Offices A, B, A (the query's order is the definition's; rows out of office
// order, as a caller's own query might give them, break at each change).
TEST_F(ConferNossoNumero, EachChangeOfOfficeStartsAPageNumberedFromOne) {
  titulos({{1, "C1", 1}, {2, "B1", 1}, {1, "A1", 2}});
  auto &r = runCom([](TnrwDefinition &def) {
    def.query.sql = def.query.sql.substr(0, def.query.sql.find("order by")) + "order by cr.NUMERODCTOCR desc";
  });
  EXPECT_EQ(Eventos(r), (std::vector<std::string>{"1/1 1 C1", "page number 1", "page end (pending)", "2/1 1 B1",
                                                  "page number 1", "page end (pending)", "3/1 2 A1"}));
  std::vector<std::string> offices;
  for (const TnrwRunEvent *e : r.Sections())
    if (e->section == 1)
      offices.push_back(e->lines[1]);
  EXPECT_EQ(offices,
            (std::vector<std::string>{"Escritório: 0001 Escritório Centro", "Escritório: 0002 Escritório Norte",
                                      "Escritório: 0001 Escritório Centro"}));
}

TEST_F(ConferNossoNumero, AStopIsIgnored) {
  titulos({{1, "A1", 1}, {1, "A2", 2}, {2, "B1", 3}});
  auto &r = run(true);
  EXPECT_EQ(Eventos(r),
            (std::vector<std::string>{"1/1 1 A1", "1/1 2 A2", "page number 1", "page end (pending)", "2/1 3 B1"}));
  for (const TnrwRunEvent *e : r.Of(K::Progress))
    EXPECT_TRUE(e->answer);
}

TEST_F(ConferNossoNumero, AQueryWithoutTheOfficeColumnFails) {
  titulos({{1, "A1", 1}});
  EXPECT_THROW(runCom([](TnrwDefinition &def) {
                 def.query.sql = "select NUMERODCTOCR from CONTARECEBER";
                 def.sections.clear();
               }),
               EDatabaseError);
}
