// Anniversaries and birthdays, run through the plug-in on a small database:
// the stretch of the calendar by day and month (over the year end too), a
// company printed through a partner only, the partners of establishment 1,
// both dates blank, and the closing band held back by a pending page end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReportFixture.h"
#include "app/Conexao.h"
#include "data/ClientDataSet.h"
#include "engine/Modules.h"
#include "engine/Report.h"
#include "rtl/Exceptions.h"

using namespace nrw;

namespace {

using Lista = std::vector<std::string>;
using K = TnrwRunEvent::Kind;
using test::V;

class Aniversariante : public test::ReportFixture {
protected:
  Aniversariante() : ReportFixture("nTesORClienteAniversariante") {}
  void SetUp() override {
    // company: client code, name, date (nullptr: none), establishments
    empresa(1, "Março", "2015-03-10", 2);
    empresa(2, "Julho", "2010-07-20", 1);
    empresa(3, "Dezembro", "2012-12-30", 1);
    empresa(4, "Janeiro", "2011-01-05", 1);
    empresa(5, "Sem Data", nullptr, 1);
    empresa(6, "Abril", "2016-04-05", 1);
    db.insert("SOCIO", "CODIGOEMPRESA, CODIGOSOCIO, NOMESOCIO, DATANASC, EMAIL",
              {{1, 1, "Ana", "1980-03-31", "ana@x.com"},
               {1, 2, "Bia", "1970-07-01", nullptr},
               {1, 3, "Caio", nullptr, nullptr},
               {2, 7, "Gil", "1960-12-30", nullptr},
               {2, 1, "Davi", "1990-03-01", "davi@x.com"},
               {4, 1, "Eva", "1985-12-25", nullptr},
               {6, 1, "Fábio", "1975-03-20", nullptr}});
  }
  void empresa(int codigo, const char *nome, DbValue data, int estabs) {
    db.insert("EMPRESA", "CODIGOEMPRESA, NOMEEMPRESA", {{codigo, nome}});
    db.insert("CLIENTE", "CODIGOCLIENTE, CODIGOEMPRESA, RAZAOSOCIALCLIENTE, DATAINICIOATIVCLIENTE",
              {{1000 + codigo, codigo, nome, data}});
    for (int e = 1; e <= estabs; ++e)
      db.insert("ESTAB", "CODIGOEMPRESA, CODIGOESTAB", {{codigo, e}});
  }
  TnrwRunRecord &rodar(const char *inicio, const char *fim) {
    return run({{"pDataInicial", inicio}, {"pDataFinal", fim}});
  }
  // A run whose partner statements go to `socios`, also when it fails.
  TnrwRunRecord &rodar(const char *inicio, const char *fim, Lista &socios) {
    sessao();
    struct Registro {
      std::vector<StatementLogEntry> log;
      Lista &socios;
      ~Registro() {
        nDMConexao()->SetStatementLog(nullptr);
        for (const auto &s : log)
          if (s.sql.find("from SOCIO") != std::string::npos)
            socios.push_back(s.sql);
      }
    } registro{{}, socios};
    nDMConexao()->SetStatementLog(&registro.log);
    return rodar(inicio, fim);
  }
};

// "<company>/<establishment, as printed> <pDiaMes>", "  <pNomeSocio> <pDataSocio> <pEmailSocio>", "--".
Lista Impresso(const TnrwRunRecord &r) {
  Lista out;
  for (const TnrwRunEvent *e : r.Sections()) {
    if (e->section == 8)
      out.push_back(TnrwRunRecord::RowValueOf(*e, "RAZAOSOCIALCLIENTE") + "/" +
                    TnrwRunRecord::RowValueOf(*e, "CODIGOESTAB") + " " + V(*e, "pDiaMes"));
    else if (e->section == 9)
      out.push_back("  " + V(*e, "pNomeSocio") + " " + V(*e, "pDataSocio") + " " + V(*e, "pEmailSocio"));
    else if (e->section == 10)
      out.push_back("--");
  }
  return out;
}

// Every company and every partner with a birth date.
Lista Todos() {
  return {"Março/001 10/03",
          "  0001 Ana 31/03 ana@x.com",
          "  0002 Bia 01/07 ",
          "--",
          "Março/002 10/03",
          "--",
          "Julho/001 20/07",
          "  0001 Davi 01/03 davi@x.com",
          "  0007 Gil 30/12 ",
          "--",
          "Dezembro/001 30/12",
          "--",
          "Janeiro/001 05/01",
          "  0001 Eva 25/12 ",
          "--",
          "Abril/001 05/04",
          "  0001 Fábio 20/03 ",
          "--"};
}

} // namespace

TEST_F(Aniversariante, StretchesOfTheCalendar) {
  struct Case {
    const char *inicio, *fim;
    Lista impresso;
  } cases[] = {
      // partners of any year; the second establishment by its own date, without partners
      {"01/03/2025",
       "31/03/2025",
       {"Março/001 10/03", "  0001 Ana 31/03 ana@x.com", "--", "Março/002 10/03", "--", "Julho/001 ",
        "  0001 Davi 01/03 davi@x.com", "--", "Abril/001 ", "  0001 Fábio 20/03 ", "--"}},
      {"05/01/2025", "05/01/2025", {"Janeiro/001 05/01", "--"}},
      // both blank: 30 December only
      {"", "", {"Julho/001 ", "  0007 Gil 30/12 ", "--", "Dezembro/001 30/12", "--"}},
      {"x", "31/02/2025", {"Julho/001 ", "  0007 Gil 30/12 ", "--", "Dezembro/001 30/12", "--"}},
      {"01/08/2025", "30/11/2025", {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.inicio) + " - " + c.fim);
    EXPECT_EQ(Impresso(rodar(c.inicio, c.fim)), c.impresso);
  }
}

// A date falls within the stretch when its (month, day) lies between the
// start's and the end's, in the partner query and for the companies alike:
// day and month are not tested apart. The stretch runs over the year end only
// into the next year, and holds every day from a year on.
TEST_F(Aniversariante, StretchOverTwoMonthsOrTheYearEnd) {
  struct Case {
    const char *inicio, *fim;
    Lista impresso;
  } cases[] = {
      // from the 15th of one month to the 10th of the next
      {"15/03/2024",
       "10/04/2024",
       {"Março/001 ", "  0001 Ana 31/03 ana@x.com", "--", "Abril/001 05/04", "  0001 Fábio 20/03 ", "--"}},
      // over the year end; a company without a date never matches
      {"20/12/2025",
       "10/01/2026",
       {"Julho/001 ", "  0007 Gil 30/12 ", "--", "Dezembro/001 30/12", "--", "Janeiro/001 05/01", "  0001 Eva 25/12 ",
        "--"}},
      {"31/12/2025", "01/01/2026", {}},
      // April to March of the next year: all but 16/03 to 09/04
      {"10/04/2025",
       "15/03/2026",
       {"Março/001 10/03", "  0002 Bia 01/07 ", "--", "Março/002 10/03", "--", "Julho/001 20/07",
        "  0001 Davi 01/03 davi@x.com", "  0007 Gil 30/12 ", "--", "Dezembro/001 30/12", "--", "Janeiro/001 05/01",
        "  0001 Eva 25/12 ", "--"}},
      // a year and more: every date
      {"10/04/2025", "10/04/2026", Todos()},
      {"10/04/2025", "15/03/2027", Todos()},
      {"", "01/01/2025", Todos()},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.inicio) + " - " + c.fim);
    EXPECT_EQ(Impresso(rodar(c.inicio, c.fim)), c.impresso);
  }
}

// A final date before the initial one is refused at the final date, before
// anything is read or printed.
TEST_F(Aniversariante, AFinalDateBeforeTheInitialOneIsRefused) {
  const char *cases[][2] = {{"10/04/2025", "15/03/2025"}, {"02/01/2026", "31/12/2025"}, {"01/03/2025", ""}};
  for (const auto &[inicio, fim] : cases) {
    SCOPED_TRACE(std::string(inicio) + " - " + fim);
    Lista socios;
    try {
      rodar(inicio, fim, socios);
      ADD_FAILURE() << "no error";
    } catch (const EnParam &e) {
      EXPECT_STREQ(e.what(), "A Data Final não pode ser anterior a Inicial, verifique!");
      EXPECT_EQ(e.ParamName(), "pDataFinal");
    }
    EXPECT_TRUE(socios.empty());
    EXPECT_TRUE(session->Report().Record().Sections().empty());
  }
}

// One partner query, its window in integer literals; progress for the
// companies printed only, against the query's row count.
TEST_F(Aniversariante, OnePartnerQueryAndProgress) {
  Lista socios;
  auto &r = rodar("15/03/2024", "10/04/2024", socios);
  ASSERT_EQ(socios.size(), 1u);
  EXPECT_NE(socios[0].find("EST.CODIGOESTAB = 1  and (EXTRACT(MONTH FROM SO.DATANASC) * 100 + EXTRACT(DAY FROM "
                           "SO.DATANASC)) between 315 and 410 order by"),
            std::string::npos)
      << socios[0];
  Lista progresso;
  for (const TnrwRunEvent *e : r.Of(K::Progress))
    progresso.push_back(std::to_string(e->position) + "/" + std::to_string(e->total));
  EXPECT_EQ(progresso, (Lista{"1/7", "2/7"}));
}

// The partner query reads the partners in their key's order instead of
// sorting the join: its rows, in their order, are those of the inner joins
// ordered by establishment, here with a company without establishment 1, one
// with two establishments and partners of a company the table lacks.
TEST_F(Aniversariante, PartnerQueryGivesTheRowsOfTheInnerJoinsInTheirOrder) {
  db.insert("EMPRESA", "CODIGOEMPRESA, NOMEEMPRESA", {{7, "Filial"}});
  db.insert("ESTAB", "CODIGOEMPRESA, CODIGOESTAB", {{7, 2}});
  db.insert("SOCIO", "CODIGOEMPRESA, CODIGOSOCIO, NOMESOCIO, DATANASC, EMAIL",
            {{7, 1, "Hugo", "1980-03-20", nullptr}, {9, 1, "Iris", "1981-03-21", nullptr}});
  auto linhas = [](const std::string &sql) {
    Lista out;
    auto ds = nDMConexao()->ExecuteQueryView(sql);
    for (ds->First(); !ds->Eof(); ds->Next()) {
      std::string linha;
      for (int i = 0; i < ds->FieldCount(); ++i)
        linha += ds->Fields(i)->AsString() + "|";
      out.push_back(linha);
    }
    return out;
  };
  const char *cases[][2] = {{"15/03/2024", "10/04/2024"}, {"20/12/2025", "10/01/2026"}, {"10/04/2025", "10/04/2026"}};
  for (const auto &[inicio, fim] : cases) {
    SCOPED_TRACE(std::string(inicio) + " - " + fim);
    Lista socios;
    rodar(inicio, fim, socios);
    ASSERT_EQ(socios.size(), 1u);
    const std::string &sql = socios[0];
    const size_t de = sql.find("EST.CODIGOESTAB = 1  and "), ate = sql.find(" order by");
    ASSERT_TRUE(de != sql.npos && ate != sql.npos) << sql;
    const std::string janela = sql.substr(de + 25, ate - de - 25);
    const std::string interna =
        "select EST.CODIGOEMPRESA ,  EST.CODIGOESTAB ,  SO.CODIGOSOCIO ,  SO.NOMESOCIO ,  SO.DATANASC,  SO.EMAIL from "
        "SOCIO SO join EMPRESA EMP on SO.CODIGOEMPRESA = EMP.CODIGOEMPRESA join ESTAB EST on EMP.CODIGOEMPRESA = "
        "EST.CODIGOEMPRESA where EST.CODIGOESTAB = 1  and " +
        janela + " order by EST.CODIGOEMPRESA , EST.CODIGOESTAB, SO.CODIGOSOCIO ";
    const Lista esperadas = linhas(interna);
    EXPECT_FALSE(esperadas.empty());
    EXPECT_EQ(linhas(sql), esperadas);
  }
}

TEST_F(Aniversariante, NoCompaniesNoPartnerQuery) {
  TnrwDefinition def = definicao();
  def.query.sql = "select * from (" + def.query.sql + ") where CODIGOEMPRESA < 0";
  sessao(def);
  std::vector<StatementLogEntry> log;
  nDMConexao()->SetStatementLog(&log);
  auto &r = rodar("01/01/2025", "31/12/2025");
  nDMConexao()->SetStatementLog(nullptr);
  EXPECT_TRUE(r.Sections().empty());
  for (const auto &s : log)
    EXPECT_EQ(s.sql.find("from SOCIO"), std::string::npos);
}

// A company without partners closes with section 10 only when no page end is
// pending; with partners it always closes.
TEST_F(Aniversariante, PendingPageEndHoldsBackTheClosingBand) {
  struct Pendente {
    TnrwReport *report;
    void Depois(TObject *, int secao) {
      if (secao == 8)
        report->SetCSLIsPageEnd(true);
    }
  } pendente{&sessao().Report()};
  session->Report().SetOnAfterSection(TnOnAfterSection::Of(&pendente, &Pendente::Depois));
  auto &r = rodar("20/12/2025", "10/01/2026");
  session->Report().SetOnAfterSection({});
  EXPECT_EQ(Impresso(r), (Lista{"Julho/001 ", "  0007 Gil 30/12 ", "--", "Dezembro/001 30/12", "Janeiro/001 05/01",
                                "  0001 Eva 25/12 ", "--"}));
}

TEST_F(Aniversariante, DefinitionLines) {
  auto &r = rodar("01/03/2025", "31/03/2025");
  const auto s = r.Sections();
  ASSERT_GE(s.size(), 4u);
  EXPECT_EQ(s[0]->lines[0].rfind("Aniversariantes", 0), 0u);
  EXPECT_NE(s[0]->lines[0].find("Impresso em 10/02/2026"), std::string::npos);
  EXPECT_EQ(s[0]->lines[1], "Datas de 01/03/2025 a 31/03/2025 (dia e mês, de qualquer ano)");
  EXPECT_EQ(s[1]->lines[0],
            "1001    Março                                                  001  10/03/2015           10/03");
  EXPECT_EQ(s[2]->lines[0].rfind("        Sócio 0001 Ana ", 0), 0u);
  EXPECT_NE(s[2]->lines[0].find("aniversário 31/03  ana@x.com"), std::string::npos);
}
