// The fixed-service list run through its plug-in: the three layouts and their
// groups, the currency conversion by quote type, the selections, the pages
// per office, the read-only transaction and the quote-date dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "GruposNaPagina.h"
#include "ReportFixture.h"
#include "app/Conexao.h"
#include "engine/Dialog.h"
#include "rtl/Rtl.h"

using namespace nrw;

namespace {

using test::Com;
using test::Params;
using test::V;
using K = TnrwRunEvent::Kind;
using Lista = std::vector<std::string>;

const char *const kNome = "nTesORServicoFixoRelacao";

// Two offices (a third without services), three clients (Gama terminated),
// services of each kind and three currencies: daily, monthly, yearly.
class ServicoFixoRelacao : public test::ReportFixture {
protected:
  ServicoFixoRelacao() : ReportFixture(kNome) {}
  void SetUp() override {
    db.insert("PESSOAFINANCEIRO", "CODIGOPESSOAFIN, NOME",
              {{1, "Escritório Centro"}, {2, "Escritório Norte"}, {3, "Escritório Sul"}});
    db.insert("ESCRITORIO", "CODIGOESCRIT", {{1}, {2}, {3}});
    db.insert("CLIENTE", "CODIGOCLIENTE, RAZAOSOCIALCLIENTE, DATABAIXACLIENTE",
              {{10, "Alfa Ltda", nullptr}, {20, "Beta SA", nullptr}, {30, "Gama ME", "2025-06-30"}});
    db.insert("SERVICOESCRIT", "CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, TIPOSERVICO",
              {{1, "Honorários", 1},
               {2, "Folha", 1},
               {3, "Escrita fiscal", 1},
               {4, "Consultoria", 1},
               {5, "Auditoria", 1},
               {9, "Desconto", -1}});
    db.insert("MOEDA", "CODIGOMOEDA, NOMEMOEDA, NUMERODECIMAL, TIPOCOTACAO",
              {{1, "Dólar", 4, 1}, {2, "Salário mínimo", 2, 2}, {3, "Índice anual", 6, 7}});
  }
  // office, client, service, currency (nullptr: none), value, start, end (nullptr: open), interval
  void fixos(const std::vector<DbRow> &rows) {
    db.insert("SERVICOFIXO",
              "CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, CODIGOMOEDA, VALORSERVICOFIXO, "
              "COMPETINICIALVALID, COMPETFINALVALID, TEMPOREAJUSTE",
              rows);
  }
  // A service of office 1 valid through 2025, adjusted every 12 months.
  void fixo(int cliente, int servico, DbValue moeda, double valor) {
    fixos({{1, cliente, servico, moeda, valor, "2024-01-01", nullptr, 12}});
  }
  void cotacoes(const std::vector<DbRow> &rows) {
    db.insert("COTACAO", "CODIGOMOEDA, DATACOTACAO, VALORCOTACAO", rows);
  }
  std::vector<StatementLogEntry> log;
  void registrar() {
    sessao();
    nDMConexao()->SetStatementLog(&log);
  }
  // The layout queries the run executed.
  Lista Consultas() const {
    Lista out;
    for (const StatementLogEntry &e : log)
      if (e.sql.find("from ServicoFixo") != std::string::npos)
        out.push_back(e.sql);
    return out;
  }
};

const Params kBase = {{"pQuebra", "1"},
                      {"pOrdenacao", "1"},
                      {"pDataInicial", "01/01/2025"},
                      {"pDataFinal", "31/12/2025"},
                      {"pDataCotacao", "15/03/2025"},
                      {"pConsidBaixados", "0"},
                      {"pCodigoCliente", ""},
                      {"pCodigoServicoEscrit", ""}};

// The record as short lines: headers, details, footers and page events.
Lista Linhas(const TnrwRunRecord &r, bool paginas = false) {
  Lista out;
  for (const TnrwRunEvent &e : r.events) {
    if (paginas && e.kind == K::PageEnd)
      out.push_back("page end");
    if (e.kind != K::Section)
      continue;
    switch (e.section) {
    case 1:
      if (paginas)
        out.push_back("page " + std::to_string(e.page) + " no " + std::to_string(e.pageNo) + " " + e.lines[1]);
      break;
    case 8:
      if (paginas)
        out.push_back("titles " + V(e, "pTituloCodigoDetalhe"));
      break;
    case 9:
      out.push_back("H " + V(e, "pDescrCabecalho"));
      break;
    case 10:
      out.push_back("D " + V(e, "pDescrDetalhe") + "|" + V(e, "pValorQuantidade") + "|" + V(e, "pMoeda") + "|" +
                    V(e, "pCotacao") + "|" + V(e, "pValorServico") + "|" + V(e, "pDataIni") + "|" + V(e, "pDataFim") +
                    "|" + V(e, "pTempReaj"));
      break;
    case 13:
      out.push_back("-");
      break;
    case 11:
      out.push_back("T " + V(e, "pQtdTotal") + "|" + V(e, "pDescrTotal") + "|" + V(e, "pValorTotal"));
      break;
    case 12:
      out.push_back(".");
      break;
    default:
      break;
    }
  }
  return out;
}

// Only the detail lines' quote, currency and converted value.
Lista Conversoes(const TnrwRunRecord &r) {
  Lista out;
  for (const TnrwRunEvent *e : r.Sections())
    if (e->section == 10)
      out.push_back(V(*e, "pMoeda") + "|" + V(*e, "pCotacao") + "|" + V(*e, "pValorServico"));
  return out;
}

} // namespace

TEST_F(ServicoFixoRelacao, OneClientWithThreeServices) {
  fixos({{1, 10, 3, 0, 300.0, "2024-01-01", nullptr, 12},
         {1, 10, 1, 0, 1234.5, "2024-01-01", "2025-06-30", nullptr},
         {1, 10, 2, 0, 150.25, "2025-02-01", nullptr, 6}});
  auto &r = run(kBase);
  EXPECT_EQ(Linhas(r), (Lista{"H 10  Alfa Ltda", "D 1  Honorários|1.234,50|    -|-|1.234,50|01/01/2024|30/06/2025|0",
                              "D 2  Folha|150,25|    -|-|150,25|01/02/2025||6",
                              "D 3  Escrita fiscal|300,00|    -|-|300,00|01/01/2024||12", "-",
                              "T Total Cliente: 3|Serviços|1.684,75", ".", "T Total Geral: 3|Serviços|1.684,75"}));
}

TEST_F(ServicoFixoRelacao, OneLineGroupsUseTheSingular) {
  db.insert("SERVICOCONTRATO", "CODIGOESCRIT, CODIGOCLIENTE, DIAVCTO", {{1, 10, 5}, {1, 20, 10}});
  fixo(10, 1, 0, 100.0);
  fixo(20, 2, 0, 200.0);
  struct Caso {
    const char *quebra;
    Lista linhas;
  } casos[] = {
      {"1",
       {"H 10  Alfa Ltda", "D 1  Honorários|100,00|    -|-|100,00|01/01/2024||12", "-",
        "T Total Cliente: 1|Serviço|100,00", ".", "H 20  Beta SA", "D 2  Folha|200,00|    -|-|200,00|01/01/2024||12",
        "-", "T Total Cliente: 1|Serviço|200,00", ".", "T Total Geral: 2|Serviços|300,00"}},
      {"2",
       {"H 1  Honorários", "D 10  Alfa Ltda|100,00|    -|-|100,00|01/01/2024||12", "-",
        "T Total Serviço: 1|Cliente|100,00", ".", "H 2  Folha", "D 20  Beta SA|200,00|    -|-|200,00|01/01/2024||12",
        "-", "T Total Serviço: 1|Cliente|200,00", ".", "T Total Geral: 2|Clientes|300,00"}},
      {"3",
       {"H Dia Vencimento: 05", "D 10  Alfa Ltda|100,00|    -|-|100,00|01/01/2024||12", "-",
        "T Total Dia Vencimento: 1|Cliente|100,00", ".", "H Dia Vencimento: 10",
        "D 20  Beta SA|200,00|    -|-|200,00|01/01/2024||12", "-", "T Total Dia Vencimento: 1|Cliente|200,00", ".",
        "T Total Geral: 2|Clientes|300,00"}},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.quebra);
    EXPECT_EQ(Linhas(run(Com(kBase, {{"pQuebra", c.quebra}}))), c.linhas);
  }
}

TEST_F(ServicoFixoRelacao, ByServiceGroupsTheClientsOfEachService) {
  fixo(20, 1, 0, 100.0);
  fixo(10, 1, 0, 50.0);
  fixo(10, 2, 0, 70.0);
  auto &r = run(Com(kBase, {{"pQuebra", "2"}}));
  EXPECT_EQ(Linhas(r),
            (Lista{"H 1  Honorários", "D 10  Alfa Ltda|50,00|    -|-|50,00|01/01/2024||12",
                   "D 20  Beta SA|100,00|    -|-|100,00|01/01/2024||12", "-", "T Total Serviço: 2|Clientes|150,00", ".",
                   "H 2  Folha", "D 10  Alfa Ltda|70,00|    -|-|70,00|01/01/2024||12", "-",
                   "T Total Serviço: 1|Cliente|70,00", ".", "T Total Geral: 3|Clientes|220,00"}));
  EXPECT_EQ(V(*r.Sections()[1], "pTituloCodigoDetalhe"), "Cliente");
}

// Each due day heads one group, whatever the order: the day first, then the
// chosen order within it (by name in the reader's order), the day alone
// without one. A client without a contract is left out; a contract without a
// due day goes with day 0, both under "00".
TEST_F(ServicoFixoRelacao, EachDueDayIsOneGroup) {
  db.insert("CLIENTE", "CODIGOCLIENTE, RAZAOSOCIALCLIENTE",
            {{40, "Delta SA"}, {50, "Épsilon"}, {60, "Ábaco ME"}, {70, "Aurora SA"}});
  db.insert("SERVICOCONTRATO", "CODIGOESCRIT, CODIGOCLIENTE, DIAVCTO",
            {{1, 10, 5}, {1, 20, 10}, {1, 30, 5}, {1, 50, nullptr}, {1, 60, 5}, {1, 70, 0}});
  for (int cliente : {10, 20, 30, 40, 50, 60, 70})
    fixo(cliente, 1, 0, cliente);
  fixo(10, 2, 0, 1.0);
  struct Caso {
    const char *ordenacao;
    Lista grupos; // header: the clients of its lines, the footer's count and total
  } casos[] = {
      {"1",
       {"Dia Vencimento: 00: 50 70|2|120,00", "Dia Vencimento: 05: 10 10 30 60|4|101,00",
        "Dia Vencimento: 10: 20|1|20,00"}},
      {"2",
       {"Dia Vencimento: 00: 50 70|2|120,00", "Dia Vencimento: 05: 10 10 30 60|4|101,00",
        "Dia Vencimento: 10: 20|1|20,00"}},
      {"3",
       {"Dia Vencimento: 00: 70 50|2|120,00", "Dia Vencimento: 05: 60 10 10 30|4|101,00",
        "Dia Vencimento: 10: 20|1|20,00"}},
      {"4",
       {"Dia Vencimento: 00: 70 50|2|120,00", "Dia Vencimento: 05: 60 10 10 30|4|101,00",
        "Dia Vencimento: 10: 20|1|20,00"}},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.ordenacao);
    auto &r = run(Com(kBase, {{"pQuebra", "3"}, {"pConsidBaixados", "1"}, {"pOrdenacao", c.ordenacao}}));
    Lista grupos;
    for (const TnrwRunEvent *e : r.Sections()) {
      if (e->section == 9)
        grupos.push_back(V(*e, "pDescrCabecalho") + ":");
      else if (e->section == 10)
        grupos.back() += " " + V(*e, "pDescrDetalhe").substr(0, 2);
      else if (e->section == 11 && V(*e, "pQtdTotal").rfind("Total Dia", 0) == 0)
        grupos.back() += "|" + V(*e, "pQtdTotal").substr(22) + "|" + V(*e, "pValorTotal");
    }
    EXPECT_EQ(grupos, c.grupos);
    EXPECT_EQ(Linhas(r).back(), "T Total Geral: 7|Clientes|241,00");
  }
  // Without a chosen order the days still make one group each.
  Lista cabecalhos;
  for (const std::string &l :
       Linhas(run(Com(kBase, {{"pQuebra", "3"}, {"pConsidBaixados", "1"}, {"pOrdenacao", "0"}}))))
    if (l[0] == 'H' || l[0] == 'T')
      cabecalhos.push_back(l);
  EXPECT_EQ(cabecalhos,
            (Lista{"H Dia Vencimento: 00", "T Total Dia Vencimento: 2|Clientes|120,00", "H Dia Vencimento: 05",
                   "T Total Dia Vencimento: 4|Clientes|101,00", "H Dia Vencimento: 10",
                   "T Total Dia Vencimento: 1|Cliente|20,00", "T Total Geral: 7|Clientes|241,00"}));
}

// Two clients of one company name interleave by service under order 3, and
// every change of client code closes a group.
TEST_F(ServicoFixoRelacao, GroupsAreRunsOfEqualBreakValues) {
  db.exec("update CLIENTE set RAZAOSOCIALCLIENTE = 'Alfa Ltda' where CODIGOCLIENTE = 20");
  fixo(10, 1, 0, 1.0);
  fixo(20, 2, 0, 2.0);
  fixo(10, 3, 0, 3.0);
  Lista grupos;
  for (const std::string &l : Linhas(run(Com(kBase, {{"pOrdenacao", "3"}}))))
    if (l[0] == 'H' || l[0] == 'T')
      grupos.push_back(l);
  EXPECT_EQ(grupos, (Lista{"H 10  Alfa Ltda", "T Total Cliente: 1|Serviço|1,00", "H 20  Alfa Ltda",
                           "T Total Cliente: 1|Serviço|2,00", "H 10  Alfa Ltda", "T Total Cliente: 1|Serviço|3,00",
                           "T Total Geral: 3|Serviços|6,00"}));
}

TEST_F(ServicoFixoRelacao, OrderClausesByLayout) {
  fixo(10, 1, 0, 1.0);
  db.insert("SERVICOCONTRATO", "CODIGOESCRIT, CODIGOCLIENTE, DIAVCTO", {{1, 10, 5}});
  struct Caso {
    const char *quebra, *ordenacao, *fim; // "" = no order clause
  } casos[] = {
      {"1", "1", "order by s.CodigoCliente, s.CodigoServicoescrit"},
      {"1", "2", "order by c.CodigoCliente, se.DescrServicoEscrit"},
      {"1", "3", "order by c.RazaoSocialCliente, s.CodigoServicoescrit"},
      {"1", "4", "order by c.RazaoSocialCliente, se.DescrServicoEscrit"},
      {"1", "", "order by s.CodigoCliente, s.CodigoServicoescrit"},
      {"2", "1", "order by s.CodigoServicoescrit, s.CodigoCliente"},
      {"2", "2", "order by se.DescrServicoEscrit, s.CodigoServicoescrit, c.CodigoCliente"},
      {"2", "3", "order by s.CodigoServicoescrit, c.RazaoSocialCliente"},
      {"2", "4", "order by se.DescrServicoEscrit, s.CodigoServicoescrit, c.RazaoSocialCliente"},
      {"3", "1", "order by coalesce(sc.DiaVcto, 0), s.CodigoCliente, s.CodigoServicoescrit"},
      {"3", "2", "order by coalesce(sc.DiaVcto, 0), c.CodigoCliente, se.DescrServicoEscrit"},
      {"3", "3", "order by coalesce(sc.DiaVcto, 0), c.RazaoSocialCliente, s.CodigoServicoescrit"},
      {"3", "4", "order by coalesce(sc.DiaVcto, 0), c.RazaoSocialCliente, se.DescrServicoEscrit"},
      {"1", "0", ""},
      {"2", "5", ""},
      {"3", "0", "order by coalesce(sc.DiaVcto, 0)"},
      {"3", "x1", "order by coalesce(sc.DiaVcto, 0), s.CodigoCliente, s.CodigoServicoescrit"},
  };
  registrar();
  for (const Caso &c : casos) {
    SCOPED_TRACE(std::string(c.quebra) + "/" + c.ordenacao);
    log.clear();
    auto &r = run(Com(kBase, {{"pQuebra", c.quebra}, {"pOrdenacao", c.ordenacao}}));
    const Lista sql = Consultas();
    ASSERT_EQ(sql.size(), 3u) << "one query per office";
    const std::string &texto = sql[0];
    if (*c.fim) {
      EXPECT_EQ(texto.substr(texto.size() - std::string(c.fim).size()), c.fim);
    } else {
      EXPECT_EQ(texto.find("order by"), std::string::npos);
    }
    EXPECT_EQ(Linhas(r).size(), 6u) << "the office's one service";
  }
}

// Descriptions come in the order a reader expects, not in the database's
// order of bytes ("Zeladoria", "abertura de empresa", "Órgãos públicos"),
// whichever layout orders by them. Each service is worth its position in
// the reader's order.
TEST_F(ServicoFixoRelacao, DescriptionsInTheReadersOrder) {
  db.insert("SERVICOESCRIT", "CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, TIPOSERVICO",
            {{11, "Zeladoria", 1}, {12, "abertura de empresa", 1}, {13, "Órgãos públicos", 1}});
  fixo(10, 11, 0, 3.0);
  fixo(10, 12, 0, 1.0);
  fixo(10, 13, 0, 2.0);
  db.insert("SERVICOCONTRATO", "CODIGOESCRIT, CODIGOCLIENTE, DIAVCTO", {{1, 10, 5}});
  const Lista porCliente = {"H 10  Alfa Ltda", "D 12  abertura de empresa|1,00", "D 13  Órgãos públicos|2,00",
                            "D 11  Zeladoria|3,00"};
  struct Caso {
    const char *quebra, *ordenacao;
    Lista linhas; // headers, and details with their value
  } casos[] = {
      {"1", "2", porCliente},
      {"1", "4", porCliente},
      {"3", "2", {"H Dia Vencimento: 05", "D 10  Alfa Ltda|1,00", "D 10  Alfa Ltda|2,00", "D 10  Alfa Ltda|3,00"}},
      {"2",
       "2",
       {"H 12  abertura de empresa", "D 10  Alfa Ltda|1,00", "H 13  Órgãos públicos", "D 10  Alfa Ltda|2,00",
        "H 11  Zeladoria", "D 10  Alfa Ltda|3,00"}},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(std::string(c.quebra) + "/" + c.ordenacao);
    Lista linhas;
    for (const std::string &l : Linhas(run(Com(kBase, {{"pQuebra", c.quebra}, {"pOrdenacao", c.ordenacao}}))))
      if (l[0] == 'H' || l[0] == 'D')
        linhas.push_back(l.substr(0, l.find('|', l.find('|') + 1)));
    EXPECT_EQ(linhas, c.linhas);
  }
}

TEST_F(ServicoFixoRelacao, ADeductionPrintsNegativeAndReducesTheTotals) {
  fixo(10, 1, 0, 500.0);
  fixo(10, 9, 0, 100.0);
  EXPECT_EQ(Linhas(run(kBase)), (Lista{"H 10  Alfa Ltda", "D 1  Honorários|500,00|    -|-|500,00|01/01/2024||12",
                                       "D 9  Desconto|-100,00|    -|-|-100,00|01/01/2024||12", "-",
                                       "T Total Cliente: 2|Serviços|400,00", ".", "T Total Geral: 2|Serviços|400,00"}));
}

// 10 units of an index quoted 2,5 show with six decimals and convert to 25;
// six decimals survive storage.
TEST_F(ServicoFixoRelacao, IndexedValuesKeepSixDecimals) {
  cotacoes({{3, "2025-01-01", 2.5}});
  fixo(10, 1, 3, 10.0);
  fixo(10, 2, 3, 10.123456);
  fixo(10, 9, 3, 1.5);
  EXPECT_EQ(Linhas(run(kBase)),
            (Lista{"H 10  Alfa Ltda", "D 1  Honorários|10,000000|3 Índice anual|2,500000|25,00|01/01/2024||12",
                   "D 2  Folha|10,123456|3 Índice anual|2,500000|25,31|01/01/2024||12",
                   "D 9  Desconto|-1,500000|3 Índice anual|2,500000|-3,75|01/01/2024||12", "-",
                   "T Total Cliente: 3|Serviços|46,56", ".", "T Total Geral: 3|Serviços|46,56"}));
}

// Quotes of 15/03, 01/03 and 01/01 told apart by their value: a daily
// currency takes the reference day's, a monthly one the month's first, a
// yearly one 1 January's; a null quote type is a daily quote. A blank or
// invalid reference date is today.
TEST_F(ServicoFixoRelacao, TheQuoteDateFollowsTheQuoteType) {
  db.insert("MOEDA", "CODIGOMOEDA, NOMEMOEDA, NUMERODECIMAL, TIPOCOTACAO", {{4, "Sem tipo", 4, nullptr}});
  const TDateTime hoje = Date();
  const TDateTime mes = StartOfTheMonth(hoje), ano = StartOfTheYear(hoje);
  // Today's dates may coincide (the 1st of a month, 1 January): the later value wins.
  std::map<std::string, double> deHoje = {{FormatDateTime("yyyy-mm-dd", ano), 2.1}};
  deHoje[FormatDateTime("yyyy-mm-dd", mes)] = 2.3;
  deHoje[FormatDateTime("yyyy-mm-dd", hoje)] = 2.5;
  std::vector<DbRow> linhas;
  for (int moeda : {1, 2, 3, 4}) {
    for (const auto &[dia, valor] :
         std::map<std::string, double>{{"2024-03-15", 1.5}, {"2024-03-01", 1.3}, {"2024-01-01", 1.1}})
      linhas.push_back({moeda, dia, valor});
    for (const auto &[dia, valor] : deHoje)
      if (dia.substr(0, 4) != "2024")
        linhas.push_back({moeda, dia, valor});
  }
  cotacoes(linhas);
  fixo(10, 1, 1, 10.0);
  fixo(10, 2, 2, 10.0);
  fixo(10, 3, 3, 10.0);
  fixo(10, 4, 4, 10.0);
  auto quatro = [](double v) { return FormatFloat("0.0000", v); };
  const double diaHoje = deHoje[FormatDateTime("yyyy-mm-dd", hoje)];
  const double mesHoje = deHoje[FormatDateTime("yyyy-mm-dd", mes)];
  const double anoHoje = deHoje[FormatDateTime("yyyy-mm-dd", ano)];
  const Lista agora = {"1 Dólar|" + quatro(diaHoje) + "|" + FormatFloat("0.00", 10 * diaHoje),
                       "2 Salário mínimo|" + FormatFloat("0.00", mesHoje) + "|" + FormatFloat("0.00", 10 * mesHoje),
                       "3 Índice anual|" + FormatFloat("0.000000", anoHoje) + "|" + FormatFloat("0.00", 10 * anoHoje),
                       "4 Sem tipo|" + quatro(diaHoje) + "|" + FormatFloat("0.00", 10 * diaHoje)};
  struct Caso {
    const char *data;
    Lista esperado;
  } casos[] = {
      {"15/03/2024",
       {"1 Dólar|1,5000|15,00", "2 Salário mínimo|1,30|13,00", "3 Índice anual|1,100000|11,00",
        "4 Sem tipo|1,5000|15,00"}},
      {"", agora},
      {"31/02/2024", agora},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.data);
    EXPECT_EQ(Conversoes(run(Com(kBase, {{"pDataInicial", "01/01/2024"}, {"pDataCotacao", c.data}}))), c.esperado);
  }
}

TEST_F(ServicoFixoRelacao, TheQuoteMaskFollowsTheCurrencysDecimals) {
  db.insert("MOEDA", "CODIGOMOEDA, NOMEMOEDA, NUMERODECIMAL, TIPOCOTACAO",
            {{11, "Nula", nullptr, 1}, {12, "Quatro", 4, 1}, {13, "Seis", 6, 1}, {14, "Zero", 0, 1}});
  cotacoes({{11, "2025-03-15", 5.25}, {12, "2025-03-15", 5.25}, {13, "2025-03-15", 5.25}, {14, "2025-03-15", 5.5}});
  fixo(10, 1, 11, 2.0);
  fixo(10, 2, 12, 2.0);
  fixo(10, 3, 13, 2.0);
  fixo(10, 4, 14, 2.0);
  EXPECT_EQ(Conversoes(run(kBase)),
            (Lista{"11 Nula|5,25|10,50", "12 Quatro|5,2500|10,50", "13 Seis|5,250000|10,50", "14 Zero|5,5|11,00"}));
}

// Local currency: quote 1, "-" and "    -"; a null currency code reads as 0.
TEST_F(ServicoFixoRelacao, TheLocalCurrencyIsNotConverted) {
  fixos({{1, 10, 1, 0, 1234.56, "2024-01-01", nullptr, nullptr}, {1, 10, 2, nullptr, 99.99, "2024-01-01", nullptr, 3}});
  EXPECT_EQ(Linhas(run(kBase)),
            (Lista{"H 10  Alfa Ltda", "D 1  Honorários|1.234,56|    -|-|1.234,56|01/01/2024||0",
                   "D 2  Folha|99,99|    -|-|99,99|01/01/2024||3", "-", "T Total Cliente: 2|Serviços|1.334,55", ".",
                   "T Total Geral: 2|Serviços|1.334,55"}));
}

// No quote on the day (15/03/2025 is a Saturday): converted at 0, still counted.
TEST_F(ServicoFixoRelacao, ARowWithoutAQuoteConvertsToZero) {
  cotacoes({{1, "2025-03-14", 5.0}});
  fixo(10, 1, 1, 100.0);
  fixo(10, 2, 0, 50.0);
  EXPECT_EQ(Linhas(run(kBase)),
            (Lista{"H 10  Alfa Ltda", "D 1  Honorários|100,000000|1 Dólar|Sem cotação|0,00|01/01/2024||12",
                   "D 2  Folha|50,00|    -|-|50,00|01/01/2024||12", "-", "T Total Cliente: 2|Serviços|50,00", ".",
                   "T Total Geral: 2|Serviços|50,00"}));
}

// A currency code without a MOEDA row, or a MOEDA row of nulls, does not
// end the list: the first is listed without a quote, the second converts
// by its day's quote with two decimals and an empty name.
TEST_F(ServicoFixoRelacao, AnUnknownCurrencyOrNullCurrencyColumnsKeepTheListGoing) {
  db.insert("MOEDA", "CODIGOMOEDA, NOMEMOEDA, NUMERODECIMAL, TIPOCOTACAO", {{8, nullptr, nullptr, nullptr}});
  cotacoes({{7, "2025-03-15", 9.0}, {8, "2025-03-15", 3.0}});
  fixo(10, 1, 7, 10.0);
  fixo(10, 2, 8, 10.0);
  fixo(10, 3, 0, 5.0);
  EXPECT_EQ(Conversoes(run(kBase)), (Lista{"7 |Sem cotação|0,00", "8 |3,00|30,00", "    -|-|5,00"}));
}

// A currency's quote serves every row of a run, between rows of other
// currencies too; the next run reads the quote again.
TEST_F(ServicoFixoRelacao, EachRunReadsTheQuotesAgain) {
  cotacoes({{1, "2025-03-15", 5.0}, {2, "2025-03-01", 2.0}});
  fixo(10, 1, 1, 10.0);
  fixo(10, 2, 2, 10.0);
  fixo(20, 1, 1, 1.0);
  EXPECT_EQ(Conversoes(run(kBase)),
            (Lista{"1 Dólar|5,0000|50,00", "2 Salário mínimo|2,00|20,00", "1 Dólar|5,0000|5,00"}));
  db.exec("update COTACAO set VALORCOTACAO = 6 where CODIGOMOEDA = 1");
  EXPECT_EQ(Conversoes(run(kBase)),
            (Lista{"1 Dólar|6,0000|60,00", "2 Salário mínimo|2,00|20,00", "1 Dólar|6,0000|6,00"}));
}

TEST_F(ServicoFixoRelacao, TerminatedClientsOnlyWhenAsked) {
  fixo(10, 1, 0, 1.0);
  fixo(30, 1, 0, 3.0);
  struct Caso {
    const char *baixados;
    Lista grupos;
  } casos[] = {{"0", {"H 10  Alfa Ltda"}}, {"", {"H 10  Alfa Ltda"}}, {"1", {"H 10  Alfa Ltda", "H 30  Gama ME"}}};
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.baixados);
    Lista grupos;
    for (const std::string &l : Linhas(run(Com(kBase, {{"pConsidBaixados", c.baixados}}))))
      if (l[0] == 'H')
        grupos.push_back(l);
    EXPECT_EQ(grupos, c.grupos);
  }
}

// A service is listed when its validity starts by the end date and ends on
// or after the start date, or never; a blank end date is date 0.
TEST_F(ServicoFixoRelacao, ValidityAndSelections) {
  fixos({{1, 10, 1, 0, 1.0, "2024-01-01", nullptr, 12},
         {1, 10, 2, 0, 2.0, "2024-01-01", "2024-12-31", 12},
         {1, 10, 3, 0, 3.0, "2025-12-31", nullptr, 12},
         {1, 10, 4, 0, 4.0, "2026-01-01", nullptr, 12},
         {1, 10, 5, 0, 5.0, "2023-01-01", "2025-01-01", 12},
         {1, 20, 1, 0, 6.0, "2024-01-01", nullptr, 12}});
  struct Caso {
    Params params;
    const char *total; // "" when nothing prints
  } casos[] = {
      {{}, "T Total Geral: 4|Serviços|15,00"},
      {{{"pDataFinal", ""}}, ""},
      {{{"pDataFinal", "99/99/2025"}}, ""},
      {{{"pCodigoCliente", "   "}}, "T Total Geral: 4|Serviços|15,00"},
      {{{"pCodigoCliente", "10"}}, "T Total Geral: 3|Serviços|9,00"},
      {{{"pCodigoCliente", "11-30"}}, "T Total Geral: 1|Serviço|6,00"},
      {{{"pCodigoServicoEscrit", "1;5"}}, "T Total Geral: 3|Serviços|12,00"},
      {{{"pCodigoCliente", "10"}, {"pCodigoServicoEscrit", " 3 "}}, "T Total Geral: 1|Serviço|3,00"},
      {{{"pDataInicial", ""}}, "T Total Geral: 5|Serviços|17,00"},
  };
  for (const Caso &c : casos) {
    const Lista linhas = Linhas(run(Com(kBase, c.params)));
    SCOPED_TRACE(c.total);
    if (*c.total) {
      ASSERT_FALSE(linhas.empty());
      EXPECT_EQ(linhas.back(), c.total);
    } else {
      EXPECT_TRUE(linhas.empty());
    }
  }
}

// Every line keeps to the list's 132 columns in every layout, with the
// names at their columns' lengths; a description, a client or a currency
// too long for its field ends at a word's end, and a name the field holds
// prints whole.
TEST_F(ServicoFixoRelacao, EveryLineKeepsToItsPageAndNamesEndAtAWordsEnd) {
  auto texto = [](int n, const std::string &palavra) {
    std::string t;
    while (Length(t) + 1 + Length(palavra) <= n)
      t += (t.empty() ? "" : " ") + palavra;
    return t;
  };
  db.exec("update PESSOAFINANCEIRO set NOME = '" + texto(100, "Escritório") + "' where CODIGOPESSOAFIN = 1");
  db.exec("update CLIENTE set RAZAOSOCIALCLIENTE = 'Teixeira & Nunes Clínica Odontológica Ltda - EPP' where "
          "CODIGOCLIENTE = 10");
  db.exec("update CLIENTE set RAZAOSOCIALCLIENTE = '" + texto(100, "Distribuidora") + "' where CODIGOCLIENTE = 20");
  db.exec("update SERVICOESCRIT set DESCRSERVICOESCRIT = 'Departamento pessoal e folha de pagamento' where "
          "CODIGOSERVICOESCRIT = 2");
  db.exec("update SERVICOESCRIT set DESCRSERVICOESCRIT = '" + texto(100, "Declaração") +
          "' where CODIGOSERVICOESCRIT = 5");
  db.exec("update MOEDA set NOMEMOEDA = 'Índice de reajuste anual' where CODIGOMOEDA = 3");
  db.insert("SERVICOCONTRATO", "CODIGOESCRIT, CODIGOCLIENTE, DIAVCTO", {{1, 10, 5}, {1, 20, 10}});
  cotacoes({{3, "2025-01-01", 1.5}});
  fixo(10, 2, 0, 100.0);
  fixo(10, 5, 3, 10.0);
  fixo(20, 1, 0, 30.0);
  const std::string folha =
                        "  2  Departamento pessoal e folha de                100,00     -                          -  "
                        "      100,00",
                    declaracao = "  5  Declaração Declaração Declaração            10,000000 3 Índice de reajuste    "
                                 "1,500000         15,00",
                    honorarios =
                        "  1  Honorários                                      30,00     -                          "
                        "-         30,00",
                    distribuidora =
                        "  20  Distribuidora Distribuidora                    30,00     -                   "
                        "       -         30,00",
                    teixeira =
                        "  10  Teixeira & Nunes Clínica Odontológica         100,00     -                          "
                        "-        100,00",
                    teixeiraIndice =
                        "  10  Teixeira & Nunes Clínica Odontológica      10,000000 3 Índice de reajuste   "
                        " 1,500000         15,00";
  struct Caso {
    const char *quebra;
    Lista detalhes; // each detail line up to its converted value
  } casos[] = {
      {"1", {folha, declaracao, honorarios}},
      {"2", {distribuidora, teixeira, teixeiraIndice}},
      {"3", {teixeira, teixeiraIndice, distribuidora}},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.quebra);
    auto &r = run(Com(kBase, {{"pQuebra", c.quebra}}));
    Lista detalhes;
    int linhas = 0;
    for (const TnrwRunEvent *e : r.Sections()) {
      for (const std::string &linha : e->lines) {
        EXPECT_LE(Length(linha), 132) << linha;
        ++linhas;
      }
      if (e->section == 10)
        detalhes.push_back(TrimRight(Copy(e->lines.at(0), 1, 105)));
    }
    EXPECT_EQ(detalhes, c.detalhes);
    EXPECT_GT(linhas, 10);
  }
}

// A quote keeps to its column: one of a currency with 10 decimals (or 300)
// gives up the zeros at its end that the column has no room for; a quote,
// a value or a converted amount wider than its column still puts the line's
// amounts on a second line, each ending where its column's title ends (the
// converted value, last, goes on to the right). Every line keeps to the
// list's 132 columns.
TEST_F(ServicoFixoRelacao, WideAmountsKeepToThePage) {
  db.insert("MOEDA", "CODIGOMOEDA, NOMEMOEDA, NUMERODECIMAL, TIPOCOTACAO",
            {{21, "Dez", 10, 1}, {22, "Trezentas", 300, 1}, {23, "Grande", 6, 1}});
  cotacoes({{21, "2025-03-15", 1.039795}, {22, "2025-03-15", 1518}, {23, "2025-03-15", 123456789.123456}});
  fixo(10, 1, 21, 1.0);
  fixo(10, 2, 22, 1.0);
  fixo(10, 3, 23, 1.0);
  fixo(10, 4, 0, 999999999999.99);
  struct Caso {
    const char *valor, *cotacao, *convertido;
    size_t linhas;
  } casos[] = {
      {"1,000000", "1,039795000", "1,04", 1},
      {"1,000000", "1.518,00000", "1.518,00", 1},
      {"1,000000", "123.456.789,123456", "123.456.789,12", 2},
      {"999.999.999.999,99", "-", "999.999.999.999,99", 2},
  };
  const TnrwRunRecord &r = run(kBase);
  std::string titulos;
  std::vector<const TnrwRunEvent *> detalhes;
  for (const TnrwRunEvent *e : r.Sections()) {
    for (const std::string &linha : e->lines)
      EXPECT_LE(Length(linha), 132) << linha;
    if (e->section == 8)
      titulos = e->lines.at(0);
    if (e->section == 10)
      detalhes.push_back(e);
  }
  // The column a text ends at in a line (its last time there), 0 when it is not there.
  auto fim = [](const std::string &linha, const std::string &texto, bool ultimo = false) {
    const size_t p = ultimo ? linha.rfind(texto) : linha.find(texto);
    return p == std::string::npos ? 0 : Length(linha.substr(0, p + texto.size()));
  };
  ASSERT_EQ(detalhes.size(), std::size(casos));
  for (size_t i = 0; i < detalhes.size(); ++i) {
    const Caso &c = casos[i];
    const TnrwRunEvent &e = *detalhes[i];
    SCOPED_TRACE(c.cotacao);
    EXPECT_EQ(V(e, "pValorQuantidade") + " " + V(e, "pCotacao") + " " + V(e, "pValorServico"),
              std::string(c.valor) + " " + c.cotacao + " " + c.convertido);
    ASSERT_EQ(e.lines.size(), c.linhas);
    const std::string &valores = e.lines.back();
    EXPECT_EQ(fim(valores, c.valor), fim(titulos, "Valor na moeda"));
    EXPECT_EQ(fim(valores, std::string(" ") + c.cotacao), fim(titulos, "Cotação"));
    // The converted value, last on its line, goes on to the right when wider.
    EXPECT_EQ(fim(valores, c.convertido, true),
              std::max(fim(titulos, "Valor em R$"), fim(titulos, "Cotação") + 1 + Length(c.convertido)));
    EXPECT_EQ(fim(e.lines.front(), "01/01/2024"), fim(titulos, "Início") + 4);
  }
}

// The totals add the converted values as their lines print them: three
// services of 1,00 in a currency quoted 1,004 print 1,00 each and total
// 3,00, not 3,01, in each layout's groups and in the office's total.
TEST_F(ServicoFixoRelacao, TotalsAddTheConvertedValuesAsPrinted) {
  cotacoes({{1, "2025-03-15", 1.004}});
  db.insert("SERVICOCONTRATO", "CODIGOESCRIT, CODIGOCLIENTE, DIAVCTO", {{1, 10, 5}});
  fixo(10, 1, 1, 1.0);
  fixo(10, 2, 1, 1.0);
  fixo(10, 3, 1, 1.0);
  // The totals of each layout.
  const std::map<std::string, Lista> porQuebra = {
      {"1", {"T Total Cliente: 3|Serviços|3,00", "T Total Geral: 3|Serviços|3,00"}},
      {"2",
       {"T Total Serviço: 1|Cliente|1,00", "T Total Serviço: 1|Cliente|1,00", "T Total Serviço: 1|Cliente|1,00",
        "T Total Geral: 3|Clientes|3,00"}},
      {"3", {"T Total Dia Vencimento: 3|Clientes|3,00", "T Total Geral: 3|Clientes|3,00"}},
  };
  for (const auto &[quebra, esperado] : porQuebra) {
    SCOPED_TRACE(quebra);
    Lista totais;
    for (const std::string &l : Linhas(run(Com(kBase, {{"pQuebra", quebra}}))))
      if (l.rfind("T ", 0) == 0)
        totais.push_back(l);
    EXPECT_EQ(totais, esperado);
  }
}

// Each office on its own pages, numbered on; an office without services
// prints nothing; the column titles follow every page header.
TEST_F(ServicoFixoRelacao, EachOfficeStartsANewPage) {
  fixos({{1, 10, 1, 0, 1.0, "2024-01-01", nullptr, 12}, {3, 20, 1, 0, 2.0, "2024-01-01", nullptr, 12}});
  auto &r = run(kBase);
  EXPECT_EQ(Linhas(r, true),
            (Lista{"page 1 no 1 Escritório: 0001 Escritório Centro", "titles Serviço", "H 10  Alfa Ltda",
                   "D 1  Honorários|1,00|    -|-|1,00|01/01/2024||12", "-", "T Total Cliente: 1|Serviço|1,00", ".",
                   "T Total Geral: 1|Serviço|1,00", "page end", "page 2 no 2 Escritório: 0003 Escritório Sul",
                   "titles Serviço", "H 20  Beta SA", "D 1  Honorários|2,00|    -|-|2,00|01/01/2024||12", "-",
                   "T Total Cliente: 1|Serviço|2,00", ".", "T Total Geral: 1|Serviço|2,00", "page end"}))
      << "a page end is asked after the last office too";
}

TEST_F(ServicoFixoRelacao, TitlesFollowEveryPageHeaderOfALongList) {
  std::vector<DbRow> linhas;
  for (int s = 1; s <= 5; ++s)
    for (int dia = 1; dia <= 6; ++dia)
      linhas.push_back(
          {1, 10, s, 0, 1.0, "2024-01-" + std::string(dia < 10 ? "0" : "") + std::to_string(dia), nullptr, 12});
  fixos(linhas);
  TnrwDefinition def = definicao();
  def.pageLines = 20;
  sessao(def);
  auto &r = run(kBase);
  const std::vector<int> secoes = r.SectionNumbers();
  int cabecalhos = 0;
  for (size_t i = 0; i < secoes.size(); ++i)
    if (secoes[i] == 1) {
      ++cabecalhos;
      ASSERT_LT(i + 1, secoes.size());
      EXPECT_EQ(secoes[i + 1], 8);
    }
  EXPECT_GE(cabecalhos, 3);
  EXPECT_EQ(std::count(secoes.begin(), secoes.end(), 8), cabecalhos);
  EXPECT_EQ(std::count(secoes.begin(), secoes.end(), 10), 30);
}

// A client's header stays with its first service, and a client whose
// services go on over a page end is named again atop the next page, below
// the titles, on pages of every height: the lines themselves are those of
// one long page.
TEST_F(ServicoFixoRelacao, AClientsHeaderStaysWithItsServicesOverPageEnds) {
  fixos({{1, 10, 1, 0, 100.0, "2024-01-01", nullptr, 12},
         {1, 10, 2, 0, 200.0, "2024-01-01", nullptr, 12},
         {1, 10, 3, 0, 300.0, "2024-01-01", nullptr, 12},
         {1, 20, 1, 0, 10.0, "2024-01-01", nullptr, 12},
         {1, 20, 2, 0, 20.0, "2024-01-01", nullptr, 12},
         {1, 20, 4, 0, 40.0, "2024-01-01", nullptr, 12},
         {1, 20, 5, 0, 50.0, "2024-01-01", nullptr, 12}});
  auto semCabecalhos = [](Lista linhas) {
    linhas.erase(std::remove_if(linhas.begin(), linhas.end(), [](const std::string &l) { return l[0] == 'H'; }),
                 linhas.end());
    return linhas;
  };
  const Lista inteiras = semCabecalhos(Linhas(run(kBase)));
  for (int linhas = 10; linhas <= 16; ++linhas) {
    SCOPED_TRACE(std::to_string(linhas) + " lines a page");
    sessao().Report().PageSetup()->Lines = linhas;
    auto &r = run(kBase);
    // From 11 lines a page takes the header shown again, a service, the rule and the total.
    EXPECT_EQ(test::GruposPartidos(r, 9, {10, 13, 11}, {8}, linhas >= 11 ? std::set<int>{13, 11} : std::set<int>{}),
              Lista{});
    EXPECT_EQ(semCabecalhos(Linhas(r)), inteiras);
  }
}

// pQuebra outside 1 to 3 prints nothing and shows no message.
TEST_F(ServicoFixoRelacao, AnUnknownLayoutPrintsNothing) {
  fixo(10, 1, 0, 1.0);
  for (const char *quebra : {"4", "0", "-1"}) {
    SCOPED_TRACE(quebra);
    auto &r = run(Com(kBase, {{"pQuebra", quebra}}));
    EXPECT_TRUE(r.Sections().empty());
    EXPECT_TRUE(r.Messages().empty());
    EXPECT_FALSE(nDMConexao()->InTransaction());
  }
}

// An open transaction of the caller shows whether the run committed one: an
// empty office list opens and commits nothing, a run with offices commits.
TEST_F(ServicoFixoRelacao, TheTransactionSpansARunWithOffices) {
  fixo(10, 1, 0, 1.0);
  sessao();
  nDMConexao()->StartTransaction(1);
  run(kBase);
  EXPECT_FALSE(nDMConexao()->InTransaction());
  EXPECT_FALSE(session->Report().OnAfterSection());

  db.close();
  db.exec("delete from ESCRITORIO");
  nDMConexao()->StartTransaction(1);
  auto &r = run(kBase);
  EXPECT_TRUE(nDMConexao()->InTransaction()) << "no transaction of its own";
  nDMConexao()->Rollback(1);
  EXPECT_TRUE(r.Sections().empty());
}

// An error ends the run with the handler cleared and the transaction
// committed: an office code that is no number after a printed office, and a
// client list that is no list (refused before anything runs).
TEST_F(ServicoFixoRelacao, AnErrorClearsTheHandlerAndCommits) {
  fixo(10, 1, 0, 1.0);
  TnrwDefinition def = definicao();
  def.query.sql = "select '1' CODIGOESCRIT, 'Centro' NOMEESCRIT from RDB$DATABASE union all "
                  "select 'x', 'Quebrado' from RDB$DATABASE";
  def.sections[0].lines[1].text = "Escritório";
  sessao(def);
  EXPECT_THROW(run(kBase), EConvertError);
  const std::vector<int> secoes = session->Report().Record().SectionNumbers();
  EXPECT_EQ(std::count(secoes.begin(), secoes.end(), 10), 1) << "the first office printed";
  EXPECT_FALSE(session->Report().OnAfterSection());
  EXPECT_FALSE(nDMConexao()->InTransaction());

  for (const char *lista : {"1 or 1=1", "10; drop table CLIENTE"}) {
    SCOPED_TRACE(lista);
    EXPECT_THROW(run(Com(kBase, {{"pCodigoCliente", lista}})), EConvertError);
    EXPECT_FALSE(session->Report().OnAfterSection());
    EXPECT_FALSE(nDMConexao()->InTransaction());
  }
}

// Entering the quote date proposes today only in a blank field.
TEST_F(ServicoFixoRelacao, EnteringTheQuoteDateKeepsATypedDate) {
  host::ReportSession &s = sessao();
  s.Report().GetParams()->SetValues("pDataCotacao", "");
  s.OpenDialog();
  TnrwDialogSession &d = s.Dialog();
  TnFraControle *ed = s.Report().EdFindFieldControl("pDataCotacao");
  d.Enter("pDataCotacao");
  EXPECT_EQ(ed->GetAsString(), DateToStr(Date()));
  d.Change("pDataCotacao", "15/03/2024");
  d.Exit("pDataCotacao");
  d.Enter("pDataCotacao");
  EXPECT_EQ(ed->GetAsString(), "15/03/2024");
  d.Change("pDataCotacao", "  ");
  d.Enter("pDataCotacao");
  EXPECT_EQ(ed->GetAsString(), DateToStr(Date()));
  d.Change("pDataInicial", "");
  d.Enter("pDataInicial");
  EXPECT_EQ(s.Report().EdFindFieldControl("pDataInicial")->GetAsString(), "") << "other fields are left alone";
}
