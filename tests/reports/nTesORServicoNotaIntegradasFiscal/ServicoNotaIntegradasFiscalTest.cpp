// The invoices integrated into the fiscal module, run through their plug-in
// on small databases: the office's adjustments, the standard description,
// both layouts, summaries, cancelled invoices, row order and office blocks,
// the definition's lists and the errors that end a run.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ErroDe.h"
#include "NotasServico.h"
#include "ReportSession.h"
#include "TestDatabase.h"
#include "app/Conexao.h"
#include "data/ClientDataSet.h"
#include "engine/Definition.h"
#include "engine/Report.h"
#include "rtl/Exceptions.h"
#include "rtl/StrUtils.h"

using namespace nrw;

namespace {

using Params = std::map<std::string, std::string>;
using Lista = std::vector<std::string>;
using K = TnrwRunEvent::Kind;

const char *const kNome = "nTesORServicoNotaIntegradasFiscal";
const std::string kPlugins = std::string(NRW_BINARY_DIR) + "/plugins";

// Office 1 deducts reimbursements and adds credits of the previous month,
// office 2 neither, office 3 hands its invoices over under one description.
// Client 10 is collected through account 1 in every office, client 20 through
// account 2.
class IntegradasTest : public ::testing::Test {
protected:
  void SetUp() override {
    db.insert("PESSOAFINANCEIRO", "CODIGOPESSOAFIN, NOME",
              {{1, "Escritório Centro"}, {2, "Escritório Norte"}, {3, "Escritório Sul"}});
    db.insert("CFGESCRITORIO", "CODIGOESCRIT, DEDUZIRRESSARCIMENTOS, SOMARDESCONTOS, DESCRPADRAOSERVICOS",
              {{1, 1, 1, nullptr}, {2, 0, 0, "   "}, {3, 1, 0, " Serviços do mês "}});
    db.insert("CLIENTE", "CODIGOCLIENTE, RAZAOSOCIALCLIENTE", {{10, "Alfa Ltda"}, {20, "Beta SA"}});
    db.insert("CAIXACONTA", "CODIGOCAIXACONTA, DESCRCAIXACONTA", {{1, "Banco A"}, {2, "Caixa"}});
    db.insert("SERVICOCONTRATO", "CODIGOESCRIT, CODIGOCLIENTE, CODIGOCAIXACONTA",
              {{1, 10, 1}, {2, 10, 1}, {3, 10, 1}, {1, 20, 2}, {2, 20, 2}});
    db.insert("SERVICOESCRIT", "CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, TIPOSERVICO",
              {{1, "Honorários", 1},
               {2, "Folha", 1},
               {3, "Escrituração", 1},
               {7, "Reembolso", 2},
               {9, "Desconto", -1},
               {10, "Bonificação", -1},
               {11, "Crédito", -2},
               {12, "Ajuste", 1}});
  }
  void TearDown() override {
    session.reset();
    nDMConexao()->Close();
  }

  void notas(std::initializer_list<test::Nota> ns) { test::InserirNotas(db, ns); }
  // office, series, number, service, quantity, total (the unit as stored: the total)
  void itens(std::initializer_list<DbRow> rows) {
    std::vector<DbRow> out;
    for (DbRow r : rows) {
      r.insert(r.end() - 1, r.back());
      out.push_back(r);
    }
    db.insert("SERVICONOTAITEM",
              "CODIGOESCRIT, SERIENS, NUMERONS, CODIGOSERVICOESCRIT, QTDADESERVNOTAITEM, VALORUNITSERVNOTAITEM, "
              "VALORTOTALSERVNOTAITEM",
              out);
  }

  host::ReportSession &sessao(std::optional<TnrwDefinition> definicao = std::nullopt) {
    if (!session) {
      db.close();
      nDMConexao()->Open(db.path());
      session = std::make_unique<host::ReportSession>(
          host::PluginPath(kPlugins, kNome),
          definicao ? std::move(definicao) : LoadDefinition(host::DefinitionPath(kPlugins, kNome)));
    }
    return *session;
  }

  // The query runs with `params`; `depois` changes parameters between the
  // query and the run.
  TnrwRunRecord &run(const Params &params, const Params &depois = {}) {
    host::ReportSession &s = sessao();
    for (const Params *p : {&kMarco, &params})
      for (const auto &[name, value] : *p)
        s.Report().GetParams()->SetValues(name, value);
    s.Report().Record().Clear();
    s.OpenQuery();
    for (const auto &[name, value] : depois)
      s.Report().GetParams()->SetValues(name, value);
    s.Run();
    return s.Report().Record();
  }

  static inline const Params kMarco = {{"pDataInicial", "01/03/2025"},  {"pDataFinal", "31/03/2025"},
                                       {"pCodigoEscritExibir", ""},     {"pCodigoClienteExibir", ""},
                                       {"pCodigoCaixaContaExibir", ""}, {"pTipo", "2"}};

  test::TestDatabase db;
  std::unique_ptr<host::ReportSession> session;
};

std::string V(const TnrwRunEvent &e, const char *name) { return TnrwRunRecord::ValueOf(e, name); }

// Invoice heads, item and value lines, invoice lines, summary lines and
// office totals; with `paginas` the headers and page events too.
Lista Linhas(const TnrwRunRecord &r, bool paginas = false) {
  Lista out;
  for (const TnrwRunEvent &e : r.events) {
    if (e.kind == K::PageEnd && paginas)
      out.push_back("page end (" + e.detail + ")");
    else if (e.kind == K::PageNoReset && paginas)
      out.push_back("page number " + std::to_string(e.position));
    if (e.kind != K::Section)
      continue;
    switch (e.section) {
    case 1:
    case 8:
    case 11:
    case 13:
      if (paginas)
        out.push_back("H" + std::to_string(e.section) + " p" + std::to_string(e.pageNo) + " " + V(e, "pCodigoEscrit"));
      break;
    case 9:
      out.push_back("N " + V(e, "pNumeroNS") + "|" + V(e, "pDataVcto"));
      break;
    case 10:
      out.push_back("I " + V(e, "pCodigoServicoEscrit") + "|" + V(e, "pDescrServicoEscrit") + "|" + V(e, "pQtd") + "|" +
                    V(e, "pValorUnit") + "|" + V(e, "pValorTotal"));
      break;
    case 12:
      out.push_back("L " + V(e, "pNumeroNS") + "|" + V(e, "pCodigoCliente") + "|" + V(e, "pRazaoSocialCliente") + "|" +
                    V(e, "pDataEmissaoNS") + "|" + V(e, "pDataVcto") + "|" + V(e, "pPeriodoNota") + "|" +
                    V(e, "pDescrCaixaConta") + "|" + V(e, "pValorLiquido"));
      break;
    case 14:
      out.push_back("S " + V(e, "pCodigoServicoEscrit") + "|" + V(e, "pDescrServicoEscrit") + "|" + V(e, "pQtd") + "|" +
                    V(e, "pValorTotal"));
      break;
    case 16:
      out.push_back("T " + V(e, "pCodigoEscrit") + "|" + V(e, "pValorTotal"));
      break;
    default:
      break;
    }
  }
  return out;
}

// Only the lines that start with one of `tipos` ("N", "I", "S", ...).
Lista Filtrar(const Lista &linhas, const std::string &tipos) {
  Lista out;
  for (const std::string &l : linhas)
    if (tipos.find(l[0]) != std::string::npos)
      out.push_back(l);
  return out;
}

// The office's rules in order: reimbursements out of the gross value, credits
// of the previous month into it (or taken as discounts), discounts taken from
// the items in order, unit values recomputed.
TEST_F(IntegradasTest, AdjustmentsAfterTheOfficesRules) {
  notas({{.numero = 1, .bruto = 120.0},
         {.numero = 2, .bruto = 110.0},
         {.numero = 3, .bruto = 80.0},
         {.numero = 4, .bruto = 50.0},
         {.numero = 5, .bruto = 100.0},
         {.numero = 6, .bruto = 100.0},
         {.numero = 7, .bruto = 50.0},
         {.numero = 9, .bruto = 5.0},
         {.escrit = 2, .numero = 8, .bruto = 100.0}});
  itens({// reimbursement deducted
         {1, "A", 1, 1, 1, 60.0},
         {1, "A", 1, 2, 1, 40.0},
         {1, "A", 1, 7, 1, 20.0},
         // discounts 30 on 20 and 50: the first goes, the second becomes 40, the third stays
         {1, "A", 2, 1, 1, 20.0},
         {1, "A", 2, 2, 1, 50.0},
         {1, "A", 2, 3, 1, 40.0},
         {1, "A", 2, 9, 1, 10.0},
         {1, "A", 2, 10, 1, 20.0},
         // a discount equal to an item's total leaves it at 0
         {1, "A", 3, 1, 1, 30.0},
         {1, "A", 3, 2, 1, 50.0},
         {1, "A", 3, 9, 1, 30.0},
         // discounts larger than every item together
         {1, "A", 4, 1, 1, 20.0},
         {1, "A", 4, 2, 1, 30.0},
         {1, "A", 4, 9, 1, 60.0},
         // a credit of the previous month joins the gross value where the office adds it
         {1, "A", 5, 1, 1, 100.0},
         {1, "A", 5, 11, 1, 15.0},
         // the unit value follows the discounted total
         {1, "A", 6, 1, 2, 100.0},
         {1, "A", 6, 9, 1, 10.0},
         // quantity 0: the unit is the total
         {1, "A", 7, 1, 0, 50.0},
         // elsewhere a credit is a discount like any other
         {2, "A", 8, 1, 1, 100.0},
         {2, "A", 8, 11, 1, 15.0}});
  EXPECT_EQ(
      Filtrar(Linhas(run({})), "NI"),
      (Lista{"N 1|", "I 1|Honorários|1|60,00|60,00", "I 2|Folha|1|40,00|40,00", "I Tota|Valor Bruto da Nota|||100,00",
             "N 2|", "I 2|Folha|1|40,00|40,00", "I 3|Escrituração|1|40,00|40,00", "I Tota|Valor Bruto da Nota|||110,00",
             "N 3|", "I 1|Honorários|1|0,00|0,00", "I 2|Folha|1|50,00|50,00", "I Tota|Valor Bruto da Nota|||80,00",
             "N 4|", "I Tota|Valor Bruto da Nota|||50,00", "N 5|", "I 1|Honorários|1|100,00|100,00",
             "I Tota|Valor Bruto da Nota|||115,00", "N 6|", "I 1|Honorários|2|45,00|90,00",
             "I Tota|Valor Bruto da Nota|||100,00", "N 7|", "I 1|Honorários|0|50,00|50,00",
             "I Tota|Valor Bruto da Nota|||50,00",
             // an invoice without items has no item line
             "N 9|", "I Tota|Valor Bruto da Nota|||5,00", "N 8|", "I 1|Honorários|1|85,00|85,00",
             "I Tota|Valor Bruto da Nota|||100,00"}));
}

// One item per invoice under the office's standard description, worth the
// adjusted gross value; its summary line counts the invoices.
TEST_F(IntegradasTest, StandardDescriptionReplacesTheItems) {
  notas({{.escrit = 3, .numero = 1, .bruto = 120.0}, {.escrit = 3, .numero = 2, .bruto = 50.0}});
  itens({{3, "A", 1, 1, 1, 100.0}, {3, "A", 1, 7, 1, 20.0}, {3, "A", 2, 1, 1, 30.0}, {3, "A", 2, 2, 1, 20.0}});
  EXPECT_EQ(Filtrar(Linhas(run({})), "IS"),
            (Lista{"I 0|Serviços do mês|1|100,00|100,00", "I Tota|Valor Bruto da Nota|||100,00",
                   "I 0|Serviços do mês|1|50,00|50,00", "I Tota|Valor Bruto da Nota|||50,00",
                   "S 0|Serviços do mês|2|150,00", "S TOT|Total Geral||150,00"}));
}

// Items of total 0 or below print but stay out of the summary; a tax of 0
// prints no line and no summary line; "Total Geral" is the services less
// the taxes, which the summary prints subtracted, so that its column adds up
// to it. The summary has a page of its own, without section 8, and the
// office ends with a page end that keeps the numbering.
TEST_F(IntegradasTest, DetailedLayoutAndItsSummary) {
  notas({{.escrit = 2, .numero = 1, .bruto = 130.0, .irrf = 10.0, .pis = 0.0, .iss = 3.0},
         {.escrit = 2, .numero = 2, .cliente = 20, .bruto = 40.0, .irrf = 1.0}});
  itens({{2, "A", 1, 1, 1, 100.0}, {2, "A", 1, 2, 1, -5.0}, {2, "A", 1, 12, 1, 0.0}, {2, "A", 2, 1, 1, 40.0}});
  EXPECT_EQ(Linhas(run({}), true), (Lista{"H1 p1 0002",
                                          "H8 p1 0002",
                                          "N 1|",
                                          "I 1|Honorários|1|100,00|100,00",
                                          "I 2|Folha|1|-5,00|-5,00",
                                          "I 12|Ajuste|1|0,00|0,00",
                                          "I IRRF|Valor do IRRF|||10,00",
                                          "I ISS |Valor do ISS Retido|||3,00",
                                          "I Tota|Valor Bruto da Nota|||130,00",
                                          "N 2|",
                                          "I 1|Honorários|1|40,00|40,00",
                                          "I IRRF|Valor do IRRF|||1,00",
                                          "I Tota|Valor Bruto da Nota|||40,00",
                                          "page end (pending)",
                                          "H1 p2 0002",
                                          "H13 p2 0002",
                                          "S 1|Honorários|2|140,00",
                                          "S IRRF|IRRF|2|-11,00",
                                          "S RET|ISS Retido|1|-3,00",
                                          "S TOT|Total Geral||126,00",
                                          "page end (pending)"}));
  EXPECT_FALSE(sessao().Report().OnAfterSection());
}

// Quantities past 2^31 (the column holds 11 integer digits) print whole, on
// the items and added up in the summary.
TEST_F(IntegradasTest, LargeQuantitiesPrintWhole) {
  notas({{.escrit = 2, .numero = 1, .bruto = 100.0}, {.escrit = 2, .numero = 2, .cliente = 20, .bruto = 40.0}});
  itens({{2, "A", 1, 1, 3000000035.0, 100.0}, {2, "A", 2, 1, 2000000000.0, 40.0}});
  EXPECT_EQ(Filtrar(Linhas(run({})), "IS"),
            (Lista{"I 1|Honorários|3000000035|0,00|100,00", "I Tota|Valor Bruto da Nota|||100,00",
                   "I 1|Honorários|2000000000|0,00|40,00", "I Tota|Valor Bruto da Nota|||40,00",
                   "S 1|Honorários|5000000035|140,00", "S TOT|Total Geral||140,00"}));
}

// A quantity with a fraction (hours, say) prints as it is and its unit value
// divides by it, after a discount too; the summary adds the quantities up.
// The invoice's last line is its gross value, and says so.
TEST_F(IntegradasTest, FractionalQuantitiesPrintAndDivideAsTheyAre) {
  notas({{.escrit = 2, .numero = 1, .bruto = 270.0}, {.escrit = 2, .numero = 2, .cliente = 20, .bruto = 250.0}});
  itens({{2, "A", 1, 1, 2.5, 220.0}, {2, "A", 1, 2, 0.5, 50.0}, {2, "A", 2, 1, 2.5, 250.0}, {2, "A", 2, 9, 1, 25.0}});
  EXPECT_EQ(Filtrar(Linhas(run({})), "NIS"),
            (Lista{"N 1|", "I 1|Honorários|2,5|88,00|220,00", "I 2|Folha|0,5|100,00|50,00",
                   "I Tota|Valor Bruto da Nota|||270,00", "N 2|", "I 1|Honorários|2,5|90,00|225,00",
                   "I Tota|Valor Bruto da Nota|||250,00", "S 1|Honorários|5|445,00", "S 2|Folha|0,5|50,00",
                   "S TOT|Total Geral||495,00"}));
}

// A cancelled invoice is worth nothing in either layout: its line shows 0,00
// and the office total leaves it out; in detail it prints only its notice.
TEST_F(IntegradasTest, CancelledInvoices) {
  notas({{.numero = 1, .bruto = 100.0, .irrf = 5.0}, {.numero = 2, .bruto = 70.0, .irrf = 2.0, .cancelada = "1"}});
  itens({{1, "A", 1, 1, 1, 100.0}, {1, "A", 2, 1, 1, 70.0}});
  EXPECT_EQ(Filtrar(Linhas(run({{"pTipo", "1"}})), "LT"),
            (Lista{"L 1|10|Alfa Ltda|05/03/2025||02/2025|Banco A|100,00",
                   "L 2|10|Alfa Ltda|05/03/2025||02/2025|Banco A|0,00", "T 0001|100,00"}));
  EXPECT_EQ(Filtrar(Linhas(run({{"pTipo", "2"}})), "NIS"),
            (Lista{"N 1|", "I 1|Honorários|1|100,00|100,00", "I IRRF|Valor do IRRF|||5,00",
                   "I Tota|Valor Bruto da Nota|||100,00", "N 2|", "I |Nota Cancelada|||0,00", "S 1|Honorários|1|100,00",
                   "S IRRF|IRRF|1|-5,00", "S TOT|Total Geral||95,00"}));
}

// A cancellation mark that is no number stops the run, naming the invoice
// that holds it.
TEST_F(IntegradasTest, AMarkThatIsNoNumberNamesItsInvoice) {
  notas({{.numero = 1, .bruto = 100.0}, {.numero = 2, .bruto = 70.0}});
  itens({{1, "A", 1, 1, 1, 100.0}, {1, "A", 2, 1, 1, 70.0}});
  sessao();
  for (const std::string mark : {"S", ""}) {
    nDMConexao()->ExecuteCommand("update SERVICONOTA set CANCELADANS = :m where NUMERONS = 2", {Variant(mark)});
    EXPECT_EQ(test::ErroDe([this] { run({}); }),
              "conversão: the report reads SERVICONOTA.CANCELADANS as a whole number, and the row CODIGOESCRIT 1, "
              "SERIENS 'A', NUMERONS 2 holds '" +
                  mark + "' there");
  }
}

// pTipo is trimmed: " 1 " is the one-line layout. Due dates: cash at issue,
// term at the earliest receivable, blank without one. An invoice without
// items is one row of the query.
TEST_F(IntegradasTest, OneLineLayoutWithDueDates) {
  notas({{.numero = 1, .vistaPrazo = 1, .bruto = 10.0},
         {.numero = 2, .cliente = 20, .bruto = 20.0},
         {.numero = 3, .emissao = "2025-03-31", .bruto = 30.0},
         {.escrit = 2, .numero = 1, .bruto = 5.0}});
  itens({{1, "A", 1, 1, 1, 10.0}, {1, "A", 2, 1, 1, 12.0}, {1, "A", 2, 2, 1, 8.0}});
  db.insert("CONTARECEBER", "CODIGOESCRIT, NUMERODCTOCR, SERIENS, NUMERONS, DATAVCTOCR",
            {{1, "A2-2", "A", 2, "2025-05-10"}, {1, "A2-1", "A", 2, "2025-04-10"}});
  EXPECT_EQ(
      Linhas(run({{"pTipo", " 1 "}}), true),
      (Lista{"H1 p1 0001", "H11 p1 0001", "L 1|10|Alfa Ltda|05/03/2025|05/03/2025|02/2025|Banco A|10,00",
             "L 2|20|Beta SA|05/03/2025|10/04/2025|02/2025|Caixa|20,00",
             "L 3|10|Alfa Ltda|31/03/2025||02/2025|Banco A|30,00", "T 0001|60,00", "page end (pending)", "H1 p2 0002",
             "H11 p2 0002", "L 1|10|Alfa Ltda|05/03/2025||02/2025|Banco A|5,00", "T 0002|5,00", "page end (pending)"}));
}

// The rows go into the model in the order of the data set's index fields
// that come from the invoice or the client, then series and number. Without
// the office among them, an office whose rows another office's split prints
// twice, each block with its own total. The index is given back empty.
TEST_F(IntegradasTest, OfficeBlocksFollowTheRowOrder) {
  notas({{.numero = 1, .bruto = 1.0}, {.escrit = 2, .numero = 2, .bruto = 2.0}, {.numero = 3, .bruto = 3.0}});
  struct Caso {
    const char *indice;
    Lista totais;
  } casos[] = {{"CODIGOESCRIT", {"T 0001|4,00", "T 0002|2,00"}},
               {"", {"T 0001|1,00", "T 0002|2,00", "T 0001|3,00"}},
               {"DESCRCAIXACONTA", {"T 0001|1,00", "T 0002|2,00", "T 0001|3,00"}}};
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.indice);
    session.reset();
    TnrwDefinition def = LoadDefinition(host::DefinitionPath(kPlugins, kNome));
    def.query.indexFieldNames = c.indice;
    sessao(def);
    EXPECT_EQ(Filtrar(Linhas(run({{"pTipo", "1"}})), "T"), c.totais);
    EXPECT_EQ(sessao().DataSet()->IndexFieldNames(), "");
  }
}

// The three lists of the dialog narrow the definition's query; one that does
// not parse stops everything before a statement runs.
TEST_F(IntegradasTest, ListsOfTheDefinitionsQuery) {
  notas({{.numero = 1, .bruto = 1.0},
         {.numero = 2, .cliente = 20, .bruto = 2.0},
         {.escrit = 2, .numero = 3, .bruto = 4.0}});
  struct Caso {
    const char *lista, *valor;
    Lista totais;
  } casos[] = {{"pCodigoEscritExibir", "2", {"T 0002|4,00"}},
               {"pCodigoClienteExibir", "20", {"T 0001|2,00"}},
               {"pCodigoCaixaContaExibir", "1", {"T 0001|1,00", "T 0002|4,00"}},
               {"pCodigoCaixaContaExibir", "", {"T 0001|3,00", "T 0002|4,00"}}};
  for (const Caso &c : casos) {
    SCOPED_TRACE(std::string(c.lista) + "=" + c.valor);
    EXPECT_EQ(Filtrar(Linhas(run({{"pTipo", "1"}, {c.lista, c.valor}})), "T"), c.totais);
  }
  std::vector<StatementLogEntry> log;
  nDMConexao()->SetStatementLog(&log);
  try {
    run({{"pCodigoCaixaContaExibir", "1; drop table CAIXACONTA"}});
    FAIL() << "no error";
  } catch (const EConvertError &e) {
    EXPECT_EQ(std::string(e.what()).rfind("pCodigoCaixaContaExibir: ", 0), 0u) << e.what();
  }
  nDMConexao()->SetStatementLog(nullptr);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(sessao().Report().Record().events.empty());
}

// Dates that are blank or no date, a definition without a query, or a query
// without a column the model reads: the error ends the run before anything
// prints, and the handler and the index are given back.
TEST_F(IntegradasTest, ErrorsEndTheRunBeforeAnythingPrints) {
  notas({{.numero = 1, .bruto = 1.0}});
  for (const Params &p :
       {Params{{"pDataInicial", ""}}, Params{{"pDataFinal", "31/02/2025"}}, Params{{"pDataInicial", " abc "}}}) {
    SCOPED_TRACE(p.begin()->first + "=" + p.begin()->second);
    EXPECT_THROW(run({}, p), EConvertError);
    EXPECT_TRUE(sessao().Report().Record().Sections().empty());
    EXPECT_FALSE(sessao().Report().OnAfterSection());
  }

  session.reset();
  TnrwDefinition semConsulta = LoadDefinition(host::DefinitionPath(kPlugins, kNome));
  semConsulta.query = {};
  sessao(semConsulta);
  EXPECT_THROW(run({}), EInvalidCast);

  session.reset();
  TnrwDefinition semColuna = LoadDefinition(host::DefinitionPath(kPlugins, kNome));
  semColuna.query.sql = StringReplace(semColuna.query.sql, ", cfg.SomarDescontos", "", 0);
  sessao(semColuna);
  try {
    run({});
    FAIL() << "no error";
  } catch (const EDatabaseError &e) {
    EXPECT_NE(std::string(e.what()).find("SomarDescontos"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(sessao().Report().Record().Sections().empty());
  EXPECT_FALSE(sessao().Report().OnAfterSection());
  EXPECT_EQ(sessao().DataSet()->IndexFieldNames(), "");
}

} // namespace
