// Variable services, run through the plug-in as the host runs it: with the
// dialog open, so that the column headings print through the handler of the
// dialog's instance. The three modes and the due dates, the sign rule of an
// integrated base, the breaks, the group head repeated near a page end, the
// cancel, the order, the dialog's option lists, the handler chain and the
// faults it avoids.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ErroDe.h"
#include "PluginLibrary.h"
#include "ReportFixture.h"
#include "app/Conexao.h"
#include "data/ClientDataSet.h"
#include "engine/Dialog.h"
#include "engine/Report.h"
#include "suite/IntegracaoClientesOutrosSistemas.h"

using namespace nrw;

namespace {

using Lista = std::vector<std::string>;
using K = TnrwRunEvent::Kind;
using test::Com;
using test::V;

const char *const kNome = "nTesORServicoVariavel";

const test::Params kMarco = {{"pDataInicial", "01/03/2025"},
                             {"pDataFinal", "31/03/2025"},
                             {"pImprimirGerado", "0"},
                             {"pQuebraOrdenacao", "1"},
                             {"pQuebra", ""},
                             {"pOrdenar", "1"},
                             {"pCodigoEscrit", ""},
                             {"pCodigoCliente", ""},
                             {"pCodigoServicoEscrit", ""}};

class ServicoVariavelTest : public test::ReportFixture {
protected:
  ServicoVariavelTest() : ReportFixture(kNome) {}

  // Offices 1 and 2; clients 10, 20, 30; services 4 and 6 (billing), 9 (a
  // discount, type -1) and 11 (a credit, type -2).
  void SetUp() override {
    db.insert("PESSOAFINANCEIRO", "CODIGOPESSOAFIN, NOME", {{1, "Centro"}, {2, "Norte"}});
    db.insert("CLIENTE", "CODIGOCLIENTE, RAZAOSOCIALCLIENTE", {{10, "Alfa"}, {20, "Beta"}, {30, "Gama"}});
    db.insert("SERVICOESCRIT", "CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, TIPOSERVICO",
              {{4, "Consultoria", 1}, {6, "Horas", 1}, {9, "Desconto", -1}, {11, "Crédito", -2}});
  }

  // A variable service; with a series and number, the invoice it went into.
  void servico(int escrit, int cliente, int servico, const char *data, double unitario, double total,
               DbValue serie = nullptr, DbValue numero = nullptr) {
    db.insert("SERVICOVARIAVEL",
              "CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, DATASERVVAR, VALORUNITSERVVAR, QTDADESERVVAR, "
              "VALORTOTALSERVVAR, SERIENS, NUMERONS",
              {{escrit, cliente, servico, data, unitario, total / unitario, total, serie, numero}});
  }
  // An invoice of series "A" with two items (the join repeats its receivable).
  void nota(int escrit, int numero, int cliente, const char *emissao, int vistaPrazo) {
    db.insert("SERVICONOTA", "CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, VISTAPRAZO",
              {{escrit, "A", numero, cliente, emissao, vistaPrazo}});
    db.insert("SERVICONOTAITEM", "CODIGOESCRIT, SERIENS, NUMERONS, CODIGOSERVICOESCRIT, VALORTOTALSERVNOTAITEM",
              {{escrit, "A", numero, 4, 1.0}, {escrit, "A", numero, 6, 1.0}});
  }
  void receber(int escrit, const char *documento, int cliente, const char *emissao, const char *vencimento) {
    db.insert("CONTARECEBER", "CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAEMISSAOCR, DATAVCTOCR",
              {{escrit, documento, cliente, emissao, vencimento}});
  }

  // Rows of client 10 (office 1, services 4 and 6), client 20 (office 1) and
  // client 10 again in office 2.
  void quatroLinhas() {
    servico(1, 10, 4, "2025-03-03", 100, 100);
    servico(1, 10, 6, "2025-03-04", 25, 50);
    servico(1, 20, 4, "2025-03-05", 30, 30);
    servico(2, 10, 4, "2025-03-06", 7, 7);
  }

  // As the host: the dialog opens before the run.
  TnrwRunRecord &rodar(const test::Params &params) {
    if (!sessao().Report().Dialog())
      session->OpenDialog();
    return run(Com(kMarco, params));
  }
};

// The run as short lines: "8 <code> <name> p<page>/<number>" a group head,
// "9 <code> <unit> <total>" or "12 <code> <due date> <unit> <total>" a line,
// "10 <caption> <sum>" a total, "#1" the numbering restarted, "--" a
// requested page end, "~~" a page end for want of room. Page headers are
// left out.
Lista Linhas(const TnrwRunRecord &r) {
  Lista out;
  for (const TnrwRunEvent &e : r.events) {
    if (e.kind == K::PageEnd)
      out.push_back(e.detail == "pending" ? "--" : e.detail == "overflow" ? "~~" : "!!");
    else if (e.kind == K::PageNoReset)
      out.push_back("#" + std::to_string(e.position));
    if (e.kind != K::Section)
      continue;
    const std::string n = std::to_string(e.section);
    switch (e.section) {
    case 8:
      out.push_back("8 " + V(e, "pCodigoD0") + " " + V(e, "pDescD0") + " p" + std::to_string(e.page) + "/" +
                    std::to_string(e.pageNo));
      break;
    case 9:
      out.push_back("9 " + V(e, "pCodigoD1") + " " + V(e, "C1") + " " + V(e, "C2"));
      break;
    case 12:
      out.push_back("12 " + V(e, "pCodigoD1") + " " + V(e, "C4") + " " + V(e, "C1") + " " + V(e, "C2"));
      break;
    case 10:
    case 13:
      out.push_back(n + " " + V(e, "C1") + " " + V(e, "C2"));
      break;
    default:
      break;
    }
  }
  return out;
}

// The office caption each page's header showed.
Lista Escritorios(const TnrwRunRecord &r) {
  Lista out;
  for (const TnrwRunEvent *e : r.Sections())
    if (e->section == 1)
      out.push_back(V(*e, "C3"));
  return out;
}

// A statement log for the run's queries.
struct Instrucoes {
  std::vector<StatementLogEntry> log;
  Instrucoes() { nDMConexao()->SetStatementLog(&log); }
  ~Instrucoes() { nDMConexao()->SetStatementLog(nullptr); }
};

} // namespace

TEST_F(ServicoVariavelTest, AnEmptyDataSetPrintsNothingAndQueriesNothingMore) {
  servico(1, 10, 4, "2025-04-01", 100, 100, "A", 1);
  Instrucoes q;
  auto &r = rodar({{"pImprimirGerado", "1"}});
  EXPECT_TRUE(r.Sections().empty());
  EXPECT_TRUE(r.Of(K::Progress).empty());
  EXPECT_EQ(q.log.size(), 1u) << "the definition's query only";
}

// Pending (0): the rows without an invoice; generated (1): every row with
// sections 12, 13, 15 and the due date of its invoice (a term invoice's
// receivable, a cash invoice's issue, nothing for an invoice split into
// installments or whose receivable was issued before the period); 2: every
// row in the pending layout.
TEST_F(ServicoVariavelTest, ThePendingTheGeneratedAndEveryRow) {
  servico(1, 10, 4, "2025-03-03", 100, 100);
  servico(1, 10, 6, "2025-03-04", 25, 50, "A", 1);
  servico(1, 20, 4, "2025-03-05", 30, 30, "A", 2);
  servico(1, 20, 6, "2025-03-06", 10, 10, "A", 3);
  servico(1, 30, 4, "2025-03-07", 5, 5, "A", 4);
  servico(1, 10, 4, "2025-04-01", 9, 9);
  nota(1, 1, 10, "2025-03-04", 2);
  receber(1, "A1", 10, "2025-03-04", "2025-04-10");
  nota(1, 2, 20, "2025-03-05", 1);
  receber(1, "A2", 20, "2025-03-05", "2025-03-20");
  nota(1, 3, 20, "2025-03-06", 2);
  receber(1, "A3-1", 20, "2025-03-06", "2025-04-06");
  receber(1, "A3-2", 20, "2025-03-06", "2025-05-06");
  nota(1, 4, 30, "2025-02-27", 2);
  receber(1, "A4", 30, "2025-02-27", "2025-03-27");
  struct Caso {
    const char *modo;
    int cabecalho;
    size_t instrucoes;
    Lista linhas;
  } casos[] = {
      {"0",
       14,
       1,
       {"8 10 Alfa p1/1", "9 4 100,00 100,00", "10 Total do Cliente 100,00", "10 Total do Escritório 100,00", "#1",
        "--"}},
      {"1",
       15,
       2,
       {"8 10 Alfa p1/1", "12 4  100,00 100,00", "12 6 10/04/2025 25,00 50,00", "13 Total do Cliente 150,00",
        "8 20 Beta p1/1", "12 4 05/03/2025 30,00 30,00", "12 6  10,00 10,00", "13 Total do Cliente 40,00",
        "8 30 Gama p1/1", "12 4  5,00 5,00", "13 Total do Cliente 5,00", "13 Total do Escritório 195,00", "#1", "--"}},
      {"2",
       14,
       1,
       {"8 10 Alfa p1/1", "9 4 100,00 100,00", "9 6 25,00 50,00", "10 Total do Cliente 150,00", "8 20 Beta p1/1",
        "9 4 30,00 30,00", "9 6 10,00 10,00", "10 Total do Cliente 40,00", "8 30 Gama p1/1", "9 4 5,00 5,00",
        "10 Total do Cliente 5,00", "10 Total do Escritório 195,00", "#1", "--"}},
  };
  for (const Caso &c : casos) {
    Instrucoes q;
    auto &r = rodar({{"pImprimirGerado", c.modo}});
    EXPECT_EQ(Linhas(r), c.linhas) << "mode " << c.modo;
    const std::vector<int> numeros = r.SectionNumbers();
    ASSERT_GE(numeros.size(), 2u);
    EXPECT_EQ(numeros[0], 1);
    EXPECT_EQ(numeros[1], c.cabecalho) << "mode " << c.modo << ": the headings after the page header";
    EXPECT_EQ(V(*r.Sections()[1], "pDescCP"), "Serviço");
    EXPECT_EQ(Escritorios(r), Lista{"Financeiro"});
    EXPECT_EQ(q.log.size(), c.instrucoes) << "mode " << c.modo << ": one query of its own when generated";
  }
}

// Without a dialog (the run goes through Imprimir, without the headings) the
// office list of the due dates is the parameter's own; every list reaches
// the due-date query.
TEST_F(ServicoVariavelTest, TheDueDatesWithoutADialogTakeTheListsFromTheParameters) {
  servico(1, 10, 6, "2025-03-04", 25, 50, "A", 1);
  nota(1, 1, 10, "2025-03-04", 2);
  receber(1, "A1", 10, "2025-03-04", "2025-04-10");
  Instrucoes q;
  auto &r = run(Com(kMarco, {{"pImprimirGerado", "1"},
                             {"pCodigoEscrit", "1"},
                             {"pCodigoCliente", "10;20"},
                             {"pCodigoServicoEscrit", "4-6"}}));
  EXPECT_EQ(Linhas(r), (Lista{"8 10 Alfa p1/1", "12 6 10/04/2025 25,00 50,00", "13 Total do Cliente 50,00",
                              "13 Total do Escritório 50,00", "#1", "--"}));
  EXPECT_EQ(r.SectionNumbers().at(1), 8) << "no headings without the dialog's handler";
  ASSERT_EQ(q.log.size(), 2u);
  const std::string &sql = q.log[1].sql;
  for (const char *condicao : {"CR.CODIGOESCRIT = 1", "CR.CODIGOCLIENTE = 10", "CR.CODIGOCLIENTE = 20",
                               "SNI.CODIGOSERVICOESCRIT >= 4", "SNI.CODIGOSERVICOESCRIT <= 6"})
    EXPECT_NE(sql.find(condicao), std::string::npos) << condicao << " in " << sql;
}

// An invoice number longer than the text the report casts it to stops the
// run, naming the row that holds it: the variable service that points to
// the invoice (a table without a key: by its first columns), else the
// invoice the due dates' statement reads.
TEST_F(ServicoVariavelTest, ANumberLongerThanItsTextNamesItsRow) {
  servico(1, 10, 6, "2025-03-04", 25, 50, "A", INT32_MIN);
  nota(1, INT32_MIN, 10, "2025-03-04", 2);
  receber(1, "A1", 10, "2025-03-04", "2025-04-10");
  sessao();
  EXPECT_EQ(test::ErroDe([this] {
              rodar({{"pImprimirGerado", "1"}});
            }),
            "erro: the report reads SERVICOVARIAVEL.NUMERONS in at most 10 characters, and the row CODIGOESCRIT 1, "
            "CODIGOCLIENTE 10, CODIGOSERVICOESCRIT 6 holds -2147483648 there");
  nDMConexao()->ExecuteCommand("update SERVICOVARIAVEL set NUMERONS = 1");
  EXPECT_EQ(test::ErroDe([this] {
              rodar({{"pImprimirGerado", "1"}});
            }),
            "erro: the report reads SERVICONOTA.NUMERONS in at most 10 characters, and the row CODIGOESCRIT 1, "
            "SERIENS 'A', NUMERONS -2147483648 holds -2147483648 there");
}

// Under an integrated base a discount (type -1) shows and counts negated;
// other deductions count as stored.
TEST_F(ServicoVariavelTest, TheSignRuleOfAnIntegratedBase) {
  servico(1, 10, 4, "2025-03-03", 100, 100);
  servico(1, 10, 9, "2025-03-04", 25, 50);
  servico(1, 10, 11, "2025-03-05", 20, 20);
  struct Integrada {
    explicit Integrada(bool v) { TnIntegracaoClientesOutrosSistemas::SetBaseIntegrada(v); }
    ~Integrada() { TnIntegracaoClientesOutrosSistemas::SetBaseIntegrada(false); }
  };
  struct Caso {
    bool integrada;
    Lista linhas;
  } casos[] = {
      {false,
       {"8 10 Alfa p1/1", "9 4 100,00 100,00", "9 9 25,00 50,00", "9 11 20,00 20,00", "10 Total do Cliente 170,00",
        "10 Total do Escritório 170,00", "#1", "--"}},
      {true,
       {"8 10 Alfa p1/1", "9 4 100,00 100,00", "9 9 -25,00 -50,00", "9 11 20,00 20,00", "10 Total do Cliente 70,00",
        "10 Total do Escritório 70,00", "#1", "--"}},
  };
  for (const Caso &c : casos) {
    Integrada integrada(c.integrada);
    EXPECT_EQ(Linhas(rodar({})), c.linhas) << "integrated " << c.integrada;
  }
}

// Breaks: none (blank) with one office total under "Financeiro"; by office,
// each office with its total on pages numbered from 1; by client, a page
// per client; both; none with a grand total.
TEST_F(ServicoVariavelTest, TheBreaks) {
  quatroLinhas();
  struct Caso {
    const char *quebra;
    Lista linhas, escritorios;
  } casos[] = {
      {"",
       {"8 10 Alfa p1/1", "9 4 100,00 100,00", "9 4 7,00 7,00", "9 6 25,00 50,00", "10 Total do Cliente 157,00",
        "8 20 Beta p1/1", "9 4 30,00 30,00", "10 Total do Cliente 30,00", "10 Total do Escritório 187,00", "#1", "--"},
       {"Financeiro"}},
      {"1",
       {"8 10 Alfa p1/1", "9 4 100,00 100,00", "9 6 25,00 50,00", "10 Total do Cliente 150,00", "8 20 Beta p1/1",
        "9 4 30,00 30,00", "10 Total do Cliente 30,00", "10 Total do Escritório 180,00", "#1", "--", "8 10 Alfa p2/1",
        "9 4 7,00 7,00", "10 Total do Cliente 7,00", "10 Total do Escritório 7,00", "#1", "--"},
       {"0001 Centro", "0002 Norte"}},
      {"2",
       {"8 10 Alfa p1/1", "9 4 100,00 100,00", "9 4 7,00 7,00", "9 6 25,00 50,00", "10 Total do Cliente 157,00", "--",
        "8 20 Beta p2/2", "9 4 30,00 30,00", "10 Total do Cliente 30,00", "#1", "--"},
       {"Financeiro", "Financeiro"}},
      {"3",
       {"8 10 Alfa p1/1", "9 4 100,00 100,00", "9 6 25,00 50,00", "10 Total do Cliente 150,00", "--", "8 20 Beta p2/2",
        "9 4 30,00 30,00", "10 Total do Cliente 30,00", "10 Total do Escritório 180,00", "#1", "--", "8 10 Alfa p3/1",
        "9 4 7,00 7,00", "10 Total do Cliente 7,00", "10 Total do Escritório 7,00", "#1", "--"},
       {"0001 Centro", "0001 Centro", "0002 Norte"}},
      {"4",
       {"8 10 Alfa p1/1", "9 4 100,00 100,00", "9 4 7,00 7,00", "9 6 25,00 50,00", "10 Total do Cliente 157,00",
        "8 20 Beta p1/1", "9 4 30,00 30,00", "10 Total do Cliente 30,00", "10 Total Geral 187,00", "#1", "--"},
       {"Financeiro"}},
  };
  for (const Caso &c : casos) {
    auto &r = rodar({{"pQuebra", c.quebra}});
    EXPECT_EQ(Linhas(r), c.linhas) << "pQuebra '" << c.quebra << "'";
    EXPECT_EQ(Escritorios(r), c.escritorios) << "pQuebra '" << c.quebra << "'";
  }
}

// By service the totals are the service's; the detail names the client.
TEST_F(ServicoVariavelTest, GroupedByServiceTheDetailIsTheClient) {
  quatroLinhas();
  auto &r = rodar({{"pQuebraOrdenacao", "4"}, {"pOrdenar", "2"}});
  EXPECT_EQ(Linhas(r), (Lista{"8 4 Consultoria p1/1", "9 10 100,00 100,00", "9 10 7,00 7,00", "9 20 30,00 30,00",
                              "10 Total do Serviço 137,00", "8 6 Horas p1/1", "9 10 25,00 50,00",
                              "10 Total do Serviço 50,00", "10 Total do Escritório 187,00", "#1", "--"}));
  EXPECT_EQ(V(*r.Sections()[1], "pDescCP"), "Cliente");
}

// Client 10 in office 1, then in office 2: the office break closes the group
// too, and the new office starts with the head again.
TEST_F(ServicoVariavelTest, AnOfficeBreakBetweenTwoRowsOfOneClient) {
  servico(1, 10, 4, "2025-03-03", 100, 100);
  servico(2, 10, 4, "2025-03-06", 7, 7);
  auto &r = rodar({{"pQuebra", "1"}});
  EXPECT_EQ(Linhas(r), (Lista{"8 10 Alfa p1/1", "9 4 100,00 100,00", "10 Total do Cliente 100,00",
                              "10 Total do Escritório 100,00", "#1", "--", "8 10 Alfa p2/1", "9 4 7,00 7,00",
                              "10 Total do Cliente 7,00", "10 Total do Escritório 7,00", "#1", "--"}));
  EXPECT_EQ(Escritorios(r), (Lista{"0001 Centro", "0002 Norte"}));
}

// Pages of 12 lines: headers take 7, the head 2, a line 1. Once section 11
// (as tall as the head) no longer fits, the head prints again, which starts
// the next page.
TEST_F(ServicoVariavelTest, TheGroupHeadRepeatsWhenSection11NoLongerFits) {
  for (const char *data : {"2025-03-03", "2025-03-04", "2025-03-05", "2025-03-06"})
    servico(1, 10, 4, data, 10, 10);
  TnrwDefinition def = definicao();
  def.pageLines = 12;
  sessao(def);
  auto &r = rodar({});
  EXPECT_EQ(Linhas(r), (Lista{"8 10 Alfa p1/1", "9 4 10,00 10,00", "9 4 10,00 10,00", "~~", "8 10 Alfa p2/2",
                              "9 4 10,00 10,00", "9 4 10,00 10,00", "~~", "8 10 Alfa p3/3", "10 Total do Cliente 40,00",
                              "10 Total do Escritório 40,00", "#1", "--"}));
  for (int pagina = 1; pagina <= 3; ++pagina) {
    std::vector<int> secoes;
    for (const TnrwRunEvent *e : r.Sections())
      if (e->page == pagina && secoes.size() < 3)
        secoes.push_back(e->section);
    EXPECT_EQ(secoes, (std::vector<int>{1, 14, 8})) << "page " << pagina;
  }
}

TEST_F(ServicoVariavelTest, AStopAfterTheFirstRowPrintsNoTotal) {
  quatroLinhas();
  sessao().Report().SetProgressHandler([](int, int) { return true; });
  auto &r = rodar({{"pQuebra", "1"}});
  EXPECT_EQ(r.SectionNumbers(), (std::vector<int>{1, 14, 8, 9}));
  EXPECT_EQ(r.Of(K::Progress).size(), 1u);
  EXPECT_TRUE(r.Of(K::PageNoReset).empty());
}

// The order of RepDataSet, left with the run's index and filter. Blank and
// non-numeric codes read as their defaults (1, 0, 1); grouping 5 groups by
// service without a key of its own; an order outside 1 to 3 leaves the ";".
TEST_F(ServicoVariavelTest, TheIndexTextsAndTheFilterLeftOnTheDataSet) {
  servico(1, 10, 4, "2025-03-03", 100, 100);
  servico(1, 10, 6, "2025-03-04", 25, 50, "A", 1);
  struct Caso {
    const char *agrupar, *quebra, *ordenar, *indice;
  } casos[] = {
      {"1", "", "1", "CodigoCliente;CodigoServicoEscrit;DataServVar"},
      {"2", "3", "1", "CodigoEscrit;RazaoSocialCliente;CodigoServicoEscrit;DataServVar"},
      {"1", "1", "2", "CodigoEscrit;CodigoCliente;DescrServicoEscrit;DataServVar"},
      {"2", "4", "3", "RazaoSocialCliente;DataServVar;CodigoServicoEscrit"},
      {"3", "", "1", "CodigoServicoEscrit;CodigoCliente;DataServVar"},
      {"4", "2", "2", "DescrServicoEscrit;RazaoSocialCliente;DataServVar"},
      {"3", "3", "3", "CodigoEscrit;CodigoServicoEscrit;DataServVar;CodigoCliente"},
      {"5", "", "1", "CodigoCliente;DataServVar"},
      {"1", "", "7", "CodigoCliente;"},
      {"x", " ", "?", "CodigoCliente;CodigoServicoEscrit;DataServVar"},
  };
  for (const Caso &c : casos) {
    rodar({{"pQuebraOrdenacao", c.agrupar}, {"pQuebra", c.quebra}, {"pOrdenar", c.ordenar}});
    EXPECT_EQ(session->DataSet()->IndexFieldNames(), c.indice) << c.agrupar << "/" << c.quebra << "/" << c.ordenar;
  }
  for (const char *modo : {"0", "1", "2"}) {
    rodar({{"pImprimirGerado", modo}});
    const TnClientDataSet &ds = *session->DataSet();
    const bool pendentes = std::string(modo) == "0";
    EXPECT_EQ(ds.Filter(), pendentes ? "SerieNS is null" : "") << modo;
    EXPECT_EQ(ds.Filtered(), pendentes) << modo;
  }
}

// pQuebraOrdenacao names the client or the service in the break and order
// options, keeping what they showed; any other parameter, or a grouping
// outside 1 to 4, changes nothing.
TEST_F(ServicoVariavelTest, TheDialogRenamesTheBreakAndOrderOptions) {
  sessao().OpenDialog();
  TnrwReport &report = session->Report();
  TnFraControle *quebra = report.EdFindFieldControl("pQuebra");
  TnFraControle *ordenar = report.EdFindFieldControl("pOrdenar");
  ASSERT_TRUE(quebra && ordenar);
  const Lista porCliente = {"Escritório", "Cliente", "Escritório e Cliente ", "Nenhum"};
  const Lista ordemCliente = {"Serviço", "Descrição Serviço        ", "Data"};
  const Lista porServico = {"Escritório", "Serviço", "Escritório e Serviço ", "Nenhum"};
  const Lista ordemServico = {"Cliente", "Nome Cliente           ", "Data"};
  EXPECT_EQ(quebra->Captions(), porCliente);
  session->SetParam("pQuebra", "3");
  session->SetParam("pOrdenar", "2");
  struct Passo {
    const char *nome, *valor;
    Lista quebras, ordens;
  } passos[] = {
      {"pQuebraOrdenacao", "3", porServico, ordemServico}, {"pQuebraOrdenacao", "5", porServico, ordemServico},
      {"pOrdenar", "2", porServico, ordemServico},         {"pQuebraOrdenacao", "2", porCliente, ordemCliente},
      {"pQuebra", "3", porCliente, ordemCliente},          {"pQuebraOrdenacao", "4", porServico, ordemServico},
  };
  for (const Passo &p : passos) {
    session->SetParam(p.nome, p.valor);
    EXPECT_EQ(quebra->Captions(), p.quebras) << p.nome << "=" << p.valor;
    EXPECT_EQ(ordenar->Captions(), p.ordens) << p.nome << "=" << p.valor;
    EXPECT_EQ(quebra->GetText(), "3") << "the text shown is put back";
    EXPECT_EQ(quebra->Opcao(), 2);
    EXPECT_EQ(ordenar->GetText(), "2");
    EXPECT_EQ(ordenar->Opcao(), 1);
  }
  size_t trocas = 0;
  for (const std::string &ev : quebra->Events())
    trocas += ev == "SetItensTexto";
  EXPECT_EQ(trocas, 5u) << "the definition's list, the grouping the dialog opens with, then groupings 3, 2 and 4";
}

namespace {

// A handler installed before the report's: it notes each section it hears of
// with the number of sections printed by then.
struct Anterior : TObject {
  explicit Anterior(TnrwReport &r) : report(r) {}
  TnrwReport &report;
  Lista vistos;
  void Depois(TObject *, int secao) {
    vistos.push_back(std::to_string(secao) + "@" + std::to_string(report.Record().Sections().size()));
  }
  TnOnAfterSection Evento() { return TnOnAfterSection::Of(this, &Anterior::Depois); }
};

} // namespace

// The earlier handler hears of every section after the report's own handler
// printed the headings. The dialog built again on the same instance installs
// nothing twice: the chain never calls itself.
TEST_F(ServicoVariavelTest, TheEarlierHandlerIsCalledAfterOurs) {
  servico(1, 10, 4, "2025-03-03", 100, 100);
  Anterior anterior(sessao().Report());
  session->Report().SetOnAfterSection(anterior.Evento());
  for (int vez = 1; vez <= 2; ++vez) {
    session->OpenDialog();
    anterior.vistos.clear();
    auto &r = rodar({});
    EXPECT_EQ(r.SectionNumbers(), (std::vector<int>{1, 14, 8, 9, 10, 10})) << "dialog " << vez;
    EXPECT_EQ(anterior.vistos, (Lista{"14@2", "1@2", "8@3", "9@4", "10@5", "10@6"})) << "dialog " << vez;
  }
}

// Destroy puts the earlier handler back while the instance's own is still
// installed, and leaves a handler installed over it alone. Before a first run
// the handler prints nothing and still calls the earlier one.
TEST_F(ServicoVariavelTest, DestroyPutsTheEarlierHandlerBack) {
  host::PluginLibrary lib(host::PluginPath(test::PluginsDir(), kNome));
  TnrwReport report(definicao());
  Anterior anterior(report);
  report.SetOnAfterSection(anterior.Evento());

  auto instancia = lib.ClassDll()->Create(&report);
  instancia->DepoisConfigurar(nullptr);
  EXPECT_EQ(report.OnAfterSection().Data(), static_cast<void *>(instancia.get()));
  report.BeginPass();
  report.RepPrintSection(8);
  report.EndPass();
  EXPECT_EQ(report.Record().SectionNumbers(), (std::vector<int>{1, 8})) << "no heading chosen yet";
  EXPECT_EQ(anterior.vistos, (Lista{"1@1", "8@2"}));
  instancia.reset();
  EXPECT_TRUE(report.OnAfterSection() == anterior.Evento());

  Anterior depois(report);
  instancia = lib.ClassDll()->Create(&report);
  instancia->DepoisConfigurar(nullptr);
  report.SetOnAfterSection(depois.Evento());
  instancia.reset();
  EXPECT_TRUE(report.OnAfterSection() == depois.Evento());
}
