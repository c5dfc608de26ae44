// Billed services per month in columns, run through the plug-in on small
// databases: the header lines, lines of six months, the three kinds of
// figure, the models, the cancel, the dialog and the faults it avoids.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InvoiceFixture.h"
#include "app/Conexao.h"
#include "engine/Dialog.h"
#include "engine/Modules.h"
#include "engine/Report.h"
#include "rtl/Rtl.h"

using namespace nrw;

namespace {

using Lista = std::vector<std::string>;
using K = TnrwRunEvent::Kind;
using test::Com;
using test::V;

class ColunasTest : public test::InvoiceFixture {
protected:
  ColunasTest() : InvoiceFixture("nTesORServicoNotaItemColunas") { openQuery = false; }

  // The report's own one-row query fills RepDataSet, as the host does.
  TnrwRunRecord &rodar(const test::Params &params) {
    sessao();
    if (!session->DataSet())
      session->OpenQuery();
    return run(params);
  }
};

// A section as one short line: its number and its variables joined by "|".
std::string Secao(const TnrwRunEvent &e) {
  const char *prefixo = e.section == 8 ? "C" : "D";
  std::string out = std::to_string(e.section);
  if (e.section == 9)
    return out;
  for (int i = 1; i <= 8; ++i)
    out += "|" + V(e, prefixo + std::to_string(i));
  return out;
}

Lista Linhas(const TnrwRunRecord &r) {
  Lista out;
  for (const TnrwRunEvent *e : r.Sections())
    if (e->section != 1)
      out.push_back(Secao(*e));
  return out;
}

const test::Params kAno = {
    {"pDataIni", "01/01/2025"}, {"pDataFim", "31/12/2025"}, {"pModelo", "1"}, {"pListar", "1"}, {"pOrdenar", "1"}};

} // namespace

// 13 months: three header lines ("Serviço" only on the first), then for each
// service lines of six, six and one month; a month without invoices shows 0.
TEST_F(ColunasTest, ThirteenMonthsTakeThreeLines) {
  nota(1, 1, 10, "2024-12-10", 1, 100.0);
  nota(1, 2, 10, "2025-06-10", 1, 1234.5);
  nota(2, 3, 20, "2025-12-31", 3, 40.0);
  auto &r = rodar(Com(kAno, {{"pDataIni", "01/12/2024"}}));
  EXPECT_EQ(Linhas(r), (Lista{
                           "8|Serviço||12/2024|01/2025|02/2025|03/2025|04/2025|05/2025",
                           "8|||06/2025|07/2025|08/2025|09/2025|10/2025|11/2025",
                           "8|||12/2025|||||",
                           "9",
                           "10|1|Honorários|100,00|0,00|0,00|0,00|0,00|0,00",
                           "10|||1.234,50|0,00|0,00|0,00|0,00|0,00",
                           "10|||0,00|||||",
                           "10|3|Desconto|0,00|0,00|0,00|0,00|0,00|0,00",
                           "10|||0,00|0,00|0,00|0,00|0,00|0,00",
                           "10|||(40,00)|||||",
                           "9",
                           "10||Totais|100,00|0,00|0,00|0,00|0,00|0,00",
                           "10|||1.234,50|0,00|0,00|0,00|0,00|0,00",
                           "10|||(40,00)|||||",
                       }));
  const TnrwRunEvent &cabecalho = *r.Sections()[0];
  EXPECT_EQ(V(cabecalho, "C9"), "Valor Total");
  EXPECT_EQ(V(cabecalho, "C10"), "Financeiro");
  EXPECT_FALSE(session->Report().OnAfterSection()) << "the handler is cleared";
}

// Value, average and quantity of two services in one month; the totals line
// of the averages adds them up.
TEST_F(ColunasTest, ValueAverageOrQuantity) {
  nota(1, 1, 10, "2025-01-10", 1, 100.0, 2);
  nota(1, 2, 20, "2025-01-20", 1, 50.0, 1);
  nota(1, 3, 10, "2025-01-15", 2, 30.0, 1.5);
  struct Caso {
    const char *listar, *titulo;
    Lista linhas;
  } casos[] = {
      {"1", "Valor Total", {"10|1|Honorários|150,00|||||", "10|2|Reembolso|30,00|||||", "10||Totais|180,00|||||"}},
      {"2", "Valor Médio", {"10|1|Honorários|50,00|||||", "10|2|Reembolso|20,00|||||", "10||Totais|70,00|||||"}},
      {"3", "Quantidade", {"10|1|Honorários|3|||||", "10|2|Reembolso|1,5|||||", "10||Totais|4,5|||||"}},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.listar);
    auto &r = rodar(Com(kAno, {{"pDataFim", "31/01/2025"}, {"pListar", c.listar}}));
    Lista linhas;
    for (const std::string &l : Linhas(r))
      if (l[0] == '1' && l[1] == '0')
        linhas.push_back(l);
    EXPECT_EQ(linhas, c.linhas);
    EXPECT_EQ(V(*r.Sections()[0], "C9"), c.titulo);
  }
}

// A service whose quantities sum to 0 has no average: its month shows 0 and
// the run goes on. A cancelled invoice does not count.
TEST_F(ColunasTest, NoQuantityAndCancelledInvoices) {
  nota(1, 1, 10, "2025-01-10", 1, 100.0, 0);
  nota(1, 2, 10, "2025-02-10", 1, 80.0, 2);
  nota(1, 3, 10, "2025-02-11", 1, 500.0, 1, "1"); // cancelled and issued again
  nota(1, 4, 10, "2025-02-11", 1, 500.0, 1);
  auto linhas = [&](const char *listar) {
    return Linhas(rodar(Com(kAno, {{"pDataFim", "28/02/2025"}, {"pListar", listar}})));
  };
  EXPECT_EQ(linhas("2"), (Lista{"8|Serviço||01/2025|02/2025||||", "9", "10|1|Honorários|0,00|193,33||||", "9",
                                "10||Totais|0,00|193,33||||"}));
  EXPECT_EQ(linhas("1")[2], "10|1|Honorários|100,00|580,00||||");
}

// Month figures cover whole months, the list of services the exact period:
// service 2, billed in March after the end, has no line and no share in the totals.
TEST_F(ColunasTest, WholeMonthsForTheExactPeriodsServices) {
  nota(1, 1, 10, "2025-01-05", 1, 10.0);
  nota(1, 2, 10, "2025-01-20", 1, 20.0);
  nota(1, 3, 10, "2025-03-12", 1, 40.0);
  nota(1, 4, 10, "2025-03-12", 2, 7.0);
  std::vector<StatementLogEntry> log;
  sessao();
  session->OpenQuery();
  nDMConexao()->SetStatementLog(&log);
  auto &r = rodar(Com(kAno, {{"pDataIni", "15/01/2025"}, {"pDataFim", "10/03/2025"}}));
  nDMConexao()->SetStatementLog(nullptr);
  EXPECT_EQ(Linhas(r), (Lista{"8|Serviço||01/2025|02/2025|03/2025|||", "9", "10|1|Honorários|30,00|0,00|40,00|||", "9",
                              "10||Totais|30,00|0,00|40,00|||"}));
  EXPECT_EQ(log.size(), 4u) << "the period, then one re-run per month";
}

// Model 2: the header and the totals under their own caption, no service lines.
TEST_F(ColunasTest, TotalsOnlyModel) {
  nota(1, 1, 10, "2025-01-05", 1, 10.0);
  nota(1, 2, 10, "2025-02-05", 2, 5.0);
  EXPECT_EQ(Linhas(rodar(Com(kAno, {{"pDataFim", "28/02/2025"}, {"pModelo", "2"}}))),
            (Lista{"8|Serviço||01/2025|02/2025||||", "9", "10||Serviços Prestados Período|10,00|5,00||||"}));
}

// A stop after the first service ends the listing; the totals of what was
// listed still print and the handler is cleared.
TEST_F(ColunasTest, ACancelStillPrintsTheTotals) {
  nota(1, 1, 10, "2025-01-05", 1, 10.0);
  nota(1, 2, 10, "2025-01-05", 2, 5.0);
  nota(1, 3, 10, "2025-01-05", 3, 1.0);
  sessao().Report().SetProgressHandler([](int position, int) { return position >= 1; });
  auto &r = rodar(Com(kAno, {{"pDataFim", "31/01/2025"}}));
  EXPECT_EQ(Linhas(r),
            (Lista{"8|Serviço||01/2025|||||", "9", "10|1|Honorários|10,00|||||", "9", "10||Totais|10,00|||||"}));
  EXPECT_EQ(r.Of(K::Progress).size(), 1u);
  EXPECT_FALSE(session->Report().OnAfterSection());
}

TEST_F(ColunasTest, OrderTypesOfficesAndServices) {
  nota(1, 1, 10, "2025-01-05", 1, 10.0); // Honorários
  nota(2, 2, 10, "2025-01-05", 2, 5.0);  // Reembolso
  nota(1, 3, 10, "2025-01-05", 3, 1.0);  // Desconto
  auto servicos = [&](const test::Params &p) {
    Lista out;
    for (const TnrwRunEvent *e : rodar(Com(kAno, Com({{"pDataFim", "31/01/2025"},
                                                      {"pOrdenar", "1"},
                                                      {"pTipoServico", ""},
                                                      {"pCodigoEscrit", ""},
                                                      {"pCodigoServicoEscrit", ""}},
                                                     p)))
                                     .Sections())
      if (e->section == 10 && !V(*e, "D1").empty())
        out.push_back(V(*e, "D1"));
    return out;
  };
  EXPECT_EQ(servicos({}), (Lista{"1", "2", "3"}));
  EXPECT_EQ(servicos({{"pOrdenar", "2"}}), (Lista{"3", "1", "2"})) << "by description";
  EXPECT_EQ(servicos({{"pOrdenar", ""}}), (Lista{"3", "1", "2"}));
  EXPECT_EQ(servicos({{"pTipoServico", " 2 ; -1 "}}), (Lista{"2", "3"}));
  EXPECT_EQ(servicos({{"pCodigoEscrit", "2"}}), (Lista{"2"}));
  EXPECT_EQ(servicos({{"pCodigoServicoEscrit", "1;3"}}), (Lista{"1", "3"}));
}

// Nothing runs without a row in the definition's own query or without a
// month; a pListar outside 1 to 3 is refused before any query; dates convert strictly.
TEST_F(ColunasTest, WhatEndsTheRunBeforeAnything) {
  nota(1, 1, 10, "2025-01-05", 1, 10.0);
  sessao();
  EXPECT_TRUE(run(kAno).Sections().empty()) << "no data set at all";

  session->OpenQuery();
  std::vector<StatementLogEntry> log;
  nDMConexao()->SetStatementLog(&log);
  EXPECT_TRUE(run(Com(kAno, {{"pDataIni", "01/02/2025"}, {"pDataFim", "31/01/2025"}})).Sections().empty());
  try {
    run(Com(kAno, {{"pListar", "4"}}));
    ADD_FAILURE() << "pListar 4 accepted";
  } catch (const EnParam &e) {
    EXPECT_EQ(e.ParamName(), "pListar");
  }
  EXPECT_THROW(run(Com(kAno, {{"pListar", "1"}, {"pDataFim", "31/13/2025"}})), EConvertError);
  EXPECT_THROW(run(Com(kAno, {{"pDataFim", ""}})), EConvertError);
  nDMConexao()->SetStatementLog(nullptr);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(session->Report().Record().Sections().empty());
  EXPECT_FALSE(session->Report().OnAfterSection());
}

TEST_F(ColunasTest, AnEmptyOwnQueryPrintsNothing) {
  nota(1, 1, 10, "2025-01-05", 1, 10.0);
  TnrwDefinition def = definicao();
  def.query.sql = "select 1 as UM from RDB$DATABASE where 1 = 0";
  sessao(def).OpenQuery();
  EXPECT_TRUE(run(kAno).Sections().empty());
}

// The service types apply only to the model that lists the services.
TEST_F(ColunasTest, DialogEnablesTheTypesForTheListingModelOnly) {
  host::ReportSession &s = sessao();
  s.OpenDialog();
  TnrwDialogSession &d = s.Dialog();
  TnFraControle *tipos = s.Report().EdFindFieldControl("pTipoServico");
  d.Change("pModelo", "2");
  EXPECT_FALSE(tipos->Enabled());
  d.Change("pModelo", "1");
  EXPECT_TRUE(tipos->Enabled());
  d.Change("pModelo", "2");
  d.Change("pListar", "1"); // another parameter changes nothing
  EXPECT_FALSE(tipos->Enabled());
  TnpqParamItem outraCaixa("PMODELO");
  s.Report().EdFindFieldControl("pModelo")->SetAsString("1");
  s.Instance().DoParamChange(nullptr, &outraCaixa);
  EXPECT_TRUE(tipos->Enabled());
}
