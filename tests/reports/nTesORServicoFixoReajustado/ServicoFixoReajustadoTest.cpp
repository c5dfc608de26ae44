// The adjusted services, run through the plug-in on its definition's query:
// the factor per line, the masks, the totals per office or for the period,
// the contract lines switched on by the parameter's presence, and a stop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReportFixture.h"
#include "rtl/Rtl.h"

using namespace nrw;

namespace {

using test::Com;
using test::Params;
using test::V;
using K = TnrwRunEvent::Kind;
using Lista = std::vector<std::string>;

// Office 1: a fee from 100 to 105, an unchanged one and a new contract;
// office 2: an indexed service, then a local one. One service adjusted in
// 2024 stays out of January 2025.
class ServicoFixoReajustado : public test::ReportFixture {
protected:
  ServicoFixoReajustado() : ReportFixture("nTesORServicoFixoReajustado") {}
  void SetUp() override {
    db.insert("PESSOAFINANCEIRO", "CODIGOPESSOAFIN, NOME", {{1, "Escritório Centro"}, {2, "Escritório Norte"}});
    db.insert("CLIENTE", "CODIGOCLIENTE, RAZAOSOCIALCLIENTE", {{10, "Alfa Ltda"}, {20, "Beta SA"}});
    db.insert("SERVICOESCRIT", "CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT",
              {{1, "Honorários"}, {2, "Folha"}, {3, "Consultoria"}});
    db.insert("MOEDA", "CODIGOMOEDA, NOMEMOEDA, NUMERODECIMAL, TIPOCOTACAO", {{3, "Índice anual", 6, 7}});
    // office, client, service, currency, new, previous, start, last adjustment
    db.insert("SERVICOFIXO",
              "CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, CODIGOMOEDA, VALORSERVICOFIXO, VALORANTERIORSERVICO, "
              "COMPETINICIALVALID, COMPETULTIMOREAJUSTE",
              {{1, 10, 1, 0, 105.0, 100.0, "2024-01-01", "2025-01-01"},
               {1, 10, 2, 0, 200.0, 200.0, "2024-01-01", "2025-01-01"},
               {1, 20, 1, 0, 300.0, nullptr, "2025-01-01", nullptr},
               {1, 20, 3, 0, 70.0, 60.0, "2023-01-01", "2024-01-01"},
               {2, 10, 1, 3, 12.345678, 12.0, "2024-01-01", "2025-01-01"},
               {2, 20, 2, 0, 50.0, 40.0, "2024-01-01", "2025-01-01"}});
  }
  TnrwDefinition semTotaisSeparados() const {
    TnrwDefinition def = definicao();
    std::erase_if(def.parameters, [](const TnrwParamDef &p) { return p.name == "pExibirTotalNovoSeparado"; });
    return def;
  }
};

const Params kJaneiro = {{"pDataInicial", "01/01/2025"}, {"pDataFinal", "31/01/2025"}};

// Pages, lines (L: office, factor, new, previous), totals (T) and contract lines (C).
Lista Linhas(const TnrwRunRecord &r) {
  Lista out;
  for (const TnrwRunEvent &e : r.events) {
    if (e.kind == K::PageEnd)
      out.push_back("page end");
    if (e.kind != K::Section)
      continue;
    switch (e.section) {
    case 1:
      out.push_back("page " + std::to_string(e.page) + " no " + std::to_string(e.pageNo) + " " + V(e, "pNomeEscrit"));
      break;
    case 8:
      out.push_back("L " + V(e, "pNomeEscrit") + "|" + V(e, "pPercentReaj") + "|" + V(e, "pValorServicoFixo") + "|" +
                    V(e, "pValorAnteriorServico"));
      break;
    case 9:
    case 10:
      out.push_back((e.section == 9 ? "T " : "C ") + V(e, "pDescricao") + "|" + V(e, "R1") + "|" + V(e, "R2") + "|" +
                    V(e, "R3"));
      break;
    default:
      out.push_back(std::to_string(e.section));
      break;
    }
  }
  return out;
}

} // namespace

// One block per office: the factor is new / previous (0 for a new contract or
// an unchanged value); each office ends with its totals and the two contract
// lines, then a page end without renumbering; the indexed value keeps six
// decimals, the totals take the mask of the office's last row.
TEST_F(ServicoFixoReajustado, OneBlockPerOffice) {
  auto &r = run(Com(kJaneiro, {{"pQuebraPag", "2"}}));
  EXPECT_EQ(Linhas(r),
            (Lista{"page 1 no 1 0001 Escritório Centro", "L 0001 Escritório Centro|1,0500|105,00|100,00",
                   "L 0001 Escritório Centro|0,0000|200,00|200,00", "L 0001 Escritório Centro|0,0000|300,00|0,00",
                   "T Total Escritório|605,00|300,00|305,00", "C Total Contratos Novos|300,00|0,00|300,00",
                   "C Total Contratos Reajustados|305,00|300,00|5,00", "page end", "page 2 no 2 0002 Escritório Norte",
                   "L 0002 Escritório Norte|1,0288|12,345678|12,000000", "L 0002 Escritório Norte|1,2500|50,00|40,00",
                   "T Total Escritório|62,35|52,00|10,35", "C Total Contratos Novos|0,00|0,00|0,00",
                   "C Total Contratos Reajustados|62,35|52,00|10,35", "page end"}));
  EXPECT_EQ(r.Of(K::PageNoReset).size(), 0u);
  EXPECT_EQ(r.Of(K::Progress).size(), 5u);
}

// One block: "Financeiro" on every line, one "Total Período" after the last
// row, currencies summed as they stand.
TEST_F(ServicoFixoReajustado, OneBlockForThePeriod) {
  for (const char *quebra : {"1", "", "x"}) {
    SCOPED_TRACE(quebra);
    const Lista linhas = Linhas(run(Com(kJaneiro, {{"pQuebraPag", quebra}})));
    EXPECT_EQ(linhas, (Lista{"page 1 no 1 Financeiro", "L Financeiro|1,0500|105,00|100,00",
                             "L Financeiro|0,0000|200,00|200,00", "L Financeiro|0,0000|300,00|0,00",
                             "L Financeiro|1,0288|12,345678|12,000000", "L Financeiro|1,2500|50,00|40,00",
                             "T Total Período|667,35|352,00|315,35", "C Total Contratos Novos|300,00|0,00|300,00",
                             "C Total Contratos Reajustados|367,35|352,00|15,35"}));
  }
}

// The totals print with the mask of the row printed last: six decimals when
// it is indexed.
TEST_F(ServicoFixoReajustado, TotalsTakeTheLastRowsMask) {
  db.exec("delete from SERVICOFIXO where CODIGOESCRIT = 2 and CODIGOCLIENTE = 20");
  const Lista linhas = Linhas(run(Com(kJaneiro, {{"pQuebraPag", "1"}})));
  ASSERT_GE(linhas.size(), 3u);
  EXPECT_EQ(
      Lista(linhas.end() - 3, linhas.end()),
      (Lista{"T Total Período|617,345678|312,000000|305,345678", "C Total Contratos Novos|300,000000|0,00|300,000000",
             "C Total Contratos Reajustados|317,345678|312,000000|5,345678"}));
}

// The contract lines follow the parameter's presence, not its value.
TEST_F(ServicoFixoReajustado, SeparateTotalsByPresence) {
  for (const char *valor : {"0", "", "1"}) {
    SCOPED_TRACE(valor);
    const Lista linhas = Linhas(run(Com(kJaneiro, {{"pQuebraPag", "1"}, {"pExibirTotalNovoSeparado", valor}})));
    EXPECT_EQ(linhas.back(), "C Total Contratos Reajustados|367,35|352,00|15,35");
  }
  session.reset();
  sessao(semTotaisSeparados());
  const Lista linhas = Linhas(run(Com(kJaneiro, {{"pQuebraPag", "2"}})));
  Lista totais;
  for (const std::string &l : linhas)
    if (l[0] != 'L')
      totais.push_back(l);
  EXPECT_EQ(totais, (Lista{"page 1 no 1 0001 Escritório Centro", "T Total Escritório|605,00|300,00|305,00", "page end",
                           "page 2 no 2 0002 Escritório Norte", "T Total Escritório|62,35|52,00|10,35", "page end"}));
}

// Every line keeps to the list's 132 columns; a client's name, a service's
// description and a currency's name too long for their fields end at a
// word's end.
TEST_F(ServicoFixoReajustado, EveryLineKeepsToItsPageAndNamesEndAtAWordsEnd) {
  db.exec("update CLIENTE set RAZAOSOCIALCLIENTE = 'Teixeira & Nunes Clínica Odontológica Ltda - EPP' where "
          "CODIGOCLIENTE = 10");
  db.exec("update SERVICOESCRIT set DESCRSERVICOESCRIT = 'Departamento pessoal e folha de pagamento' where "
          "CODIGOSERVICOESCRIT = 2");
  db.exec("update MOEDA set NOMEMOEDA = 'Índice de reajuste anual' where CODIGOMOEDA = 3");
  auto &r = run(Com(kJaneiro, {{"pQuebraPag", "2"}}));
  Lista linhas;
  for (const TnrwRunEvent *e : r.Sections()) {
    for (const std::string &linha : e->lines)
      EXPECT_LE(Length(linha), 132) << linha;
    if (e->section == 8)
      linhas.push_back(TrimRight(Copy(e->lines.at(0), 1, 84)));
  }
  EXPECT_EQ(linhas, (Lista{"0010 Teixeira & Nunes Clínica        0001 Honorários               Real",
                           "0010 Teixeira & Nunes Clínica        0002 Departamento pessoal e   Real",
                           "0020 Beta SA                         0001 Honorários               Real",
                           "0010 Teixeira & Nunes Clínica        0001 Honorários               Índice de",
                           "0020 Beta SA                         0002 Departamento pessoal e   Real"}));
}

// A stop ends the run after the current line, without any total.
TEST_F(ServicoFixoReajustado, AStopEndsTheRunWithoutTotals) {
  sessao().Report().SetProgressHandler([](int posicao, int) { return posicao == 4; });
  const Lista linhas = Linhas(run(Com(kJaneiro, {{"pQuebraPag", "2"}})));
  EXPECT_EQ(linhas,
            (Lista{"page 1 no 1 0001 Escritório Centro", "L 0001 Escritório Centro|1,0500|105,00|100,00",
                   "L 0001 Escritório Centro|0,0000|200,00|200,00", "L 0001 Escritório Centro|0,0000|300,00|0,00",
                   "T Total Escritório|605,00|300,00|305,00", "C Total Contratos Novos|300,00|0,00|300,00",
                   "C Total Contratos Reajustados|305,00|300,00|5,00", "page end", "page 2 no 2 0002 Escritório Norte",
                   "L 0002 Escritório Norte|1,0288|12,345678|12,000000"}));
}

// The query: services adjusted in the period or, never adjusted, started in
// it; a blank bound leaves that side open; nothing: nothing printed.
TEST_F(ServicoFixoReajustado, ThePeriodSelectsTheRows) {
  auto contar = [this](const Params &p) {
    int n = 0;
    for (const std::string &l : Linhas(run(Com(p, {{"pQuebraPag", "1"}}))))
      n += l[0] == 'L';
    return n;
  };
  EXPECT_EQ(contar({{"pDataInicial", "01/01/2024"}, {"pDataFinal", "31/12/2024"}}), 1);
  EXPECT_EQ(contar({{"pDataInicial", ""}, {"pDataFinal", ""}}), 6);
  EXPECT_EQ(contar({{"pDataInicial", "02/01/2025"}, {"pDataFinal", ""}}), 0);
  EXPECT_TRUE(session->Report().Record().Sections().empty());
}
