// The taxes-per-invoice report run through its plug-in on one small database:
// the office and client breaks in both page modes, the fit tests, the due
// date, the selection, the accumulated invoices, bad input and the dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "Render.h"
#include "ReportSession.h"
#include "TestDatabase.h"
#include "app/Conexao.h"
#include "engine/Definition.h"
#include "engine/Dialog.h"
#include "engine/Report.h"
#include "rtl/Exceptions.h"
#include "rtl/Rtl.h"

using namespace nrw;

namespace {

using Params = std::map<std::string, std::string>;
using Lista = std::vector<std::string>;
using K = TnrwRunEvent::Kind;

const char *const kNome = "nTesORServicoNotaImposto";
const std::string kPlugins = std::string(NRW_BINARY_DIR) + "/plugins";

// Two offices; clients 10 and 30 share a name, which sorts after client 20's.
// Every invoice of the main set has the same taxes (INSS 1, ISS 2, ISS
// withheld 3, IRRF 4, PIS 5, COFINS 6, CSLL 7) and a net value 25 below its
// gross value.
class ServicoNotaImpostoTest : public ::testing::Test {
protected:
  void SetUp() override {
    db.insert("PESSOAFINANCEIRO", "CODIGOPESSOAFIN, NOME", {{1, "Escritório Centro"}, {2, "Escritório Norte"}});
    db.insert("CLIENTE", "CODIGOCLIENTE, RAZAOSOCIALCLIENTE",
              {{10, "Beta Comércio"}, {20, "Alfa Serviços"}, {30, "Beta Comércio"}});
  }
  void TearDown() override {
    nDMConexao()->SetStatementLog(nullptr);
    nDMConexao()->Close();
  }

  // office, series, number, client, issue date, gross value, cancelled flag
  void nota(int escrit, const char *serie, int numero, int cliente, const char *emissao, double bruto,
            const char *cancelada = "0") {
    db.insert("SERVICONOTA",
              "CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, PERIODONOTA, CANCELADANS, VALORBRUTO, "
              "VALORINSS, VALORISS, VALORISSRETIDO, VALORIRRF, VALORPIS, VALORCOFINS, VALORCSLL, VALORLIQUIDO, "
              "BASEIRRF, BASEPIS, BASECOFINS, BASECSLL",
              {{escrit, serie, numero, cliente, emissao, "02/2025",  cancelada, bruto, 1.0,   2.0,
                3.0,    4.0,   5.0,    6.0,     7.0,     bruto - 25, bruto,     bruto, bruto, bruto}});
  }
  // An invoice whose bases and withheld values tell its columns apart: IRRF
  // base and value, then a PIS base (COFINS and CSLL bases 1 and 2 above it)
  // and the PIS, COFINS and CSLL values.
  void notaBases(int escrit, const char *serie, int numero, const char *emissao, const char *cancelada, double baseIrrf,
                 double irrf, double basePcc, double pis, double cofins, double csll) {
    db.insert("SERVICONOTA",
              "CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, CANCELADANS, VALORBRUTO, VALORLIQUIDO, "
              "BASEIRRF, VALORIRRF, BASEPIS, VALORPIS, BASECOFINS, VALORCOFINS, BASECSLL, VALORCSLL",
              {{escrit, serie, numero, 10, emissao, cancelada, 50.0, 50.0, baseIrrf, irrf, basePcc, pis, basePcc + 1,
                cofins, basePcc + 2, csll}});
  }
  // office, series, number (the invoice that accumulates), series, number (accumulated), tax kind
  void acumuladas(std::initializer_list<DbRow> rows) {
    db.insert("SNBASEIMPDET", "CODIGOESCRIT, SERIENS, NUMERONS, SERIENSDET, NUMERONSDET, TIPOIMPOSTO", rows);
  }

  // The standard set: office 1 has invoices 1 and 3 of client 10 and 2 of
  // client 20; office 2 has invoice 1 of client 10.
  void notasPadrao() {
    nota(1, "A", 1, 10, "2025-03-03", 100);
    nota(1, "A", 2, 20, "2025-03-04", 200);
    nota(1, "A", 3, 10, "2025-03-05", 300);
    nota(2, "A", 1, 10, "2025-03-06", 400);
  }

  // A session on the report's definition; `linhas` shortens its pages.
  host::ReportSession &sessao(int linhas = 0) {
    if (session && linhas == linhas_)
      return *session;
    session.reset();
    db.close();
    if (!nDMConexao()->Connected())
      nDMConexao()->Open(db.path());
    TnrwDefinition def = LoadDefinition(host::DefinitionPath(kPlugins, kNome));
    if (linhas > 0)
      def.pageLines = linhas;
    linhas_ = linhas;
    session = std::make_unique<host::ReportSession>(host::PluginPath(kPlugins, kNome), def);
    session->Report().SetPrintDate(EncodeDate(2025, 4, 2));
    return *session;
  }

  TnrwRunRecord &run(const Params &params, int linhas = 0) {
    host::ReportSession &s = sessao(linhas);
    for (const auto &[name, value] : params)
      s.Report().GetParams()->SetValues(name, value);
    s.Report().Record().Clear();
    s.Run();
    return s.Report().Record();
  }

  test::TestDatabase db;
  std::unique_ptr<host::ReportSession> session;

private:
  int linhas_ = 0;
};

std::string V(const TnrwRunEvent &e, const char *name) { return TnrwRunRecord::ValueOf(e, name); }

// The record as short lines: headings, invoice lines, totals, separators,
// accumulated invoices and page events.
Lista Linhas(const TnrwRunRecord &r) {
  Lista out;
  for (const TnrwRunEvent &e : r.events) {
    if (e.kind == K::PageEnd)
      out.push_back("--- " + e.detail);
    else if (e.kind == K::PageNoReset)
      out.push_back("page number reset");
    if (e.kind != K::Section)
      continue;
    const std::string n = std::to_string(e.section);
    switch (e.section) {
    case 8:
      out.push_back(n + " " + V(e, "pNomeEscrit"));
      break;
    case 10:
      out.push_back(n + " " + V(e, "pDescTitulo") + "|" + V(e, "pDescVencimento") + "|" + V(e, "pINSS") + "|" +
                    V(e, "pTotal"));
      break;
    case 11:
      out.push_back(n + " " + V(e, "pNomeCliente"));
      break;
    case 12:
      out.push_back(n + " " + V(e, "pReferencia") + "|" + V(e, "pSerie") + "|" + V(e, "pNumeroNF") + "|" +
                    V(e, "pValorBruto") + "|" + V(e, "pIR") + "|" + V(e, "pTotal"));
      break;
    case 14:
      out.push_back(n + " " + V(e, "pDescTotal") + "|" + V(e, "pValorBruto") + "|" + V(e, "pINSS") + "|" +
                    V(e, "pTotal"));
      break;
    case 15:
      out.push_back(n + " " + V(e, "pNumeroNF") + "|" + V(e, "pNomeCliente") + "|" + V(e, "pIR") + "|" +
                    V(e, "pTotal"));
      break;
    case 18:
      out.push_back(n + " " + V(e, "pNFDet") + "|" + V(e, "pBIrrfDet") + "|" + V(e, "pVIrrfDet") + "|" +
                    V(e, "pBPisDet") + "|" + V(e, "pVPisDet") + "|" + V(e, "pBCofinsDet") + "|" + V(e, "pVCofinsDet") +
                    "|" + V(e, "pBCsllDet") + "|" + V(e, "pVCsllDet"));
      break;
    case 9:
    case 13:
    case 16:
    case 17:
    case 19:
      out.push_back(n);
      break;
    default:
      break;
    }
  }
  return out;
}

// Only the invoice lines and the accumulated lines.
Lista Notas(const TnrwRunRecord &r) {
  Lista out;
  for (const std::string &l : Linhas(r))
    if (l.rfind("12 ", 0) == 0 || l.rfind("15 ", 0) == 0 || l.rfind("18 ", 0) == 0 || l == "19")
      out.push_back(l);
  return out;
}

const Params kBase = {{"pDataInicial", "01/03/2025"}, {"pDataFinal", "31/03/2025"}, {"pQuebra", "1"},
                      {"pQuebraPagina", "2"},         {"pDatalhaNFAcum", "0"},      {"pCodigoEscrit", ""},
                      {"pCodigoCliente", ""}};

Lista Juntar(std::initializer_list<Lista> partes) {
  Lista out;
  for (const Lista &p : partes)
    out.insert(out.end(), p.begin(), p.end());
  return out;
}

Params Com(Params p, const Params &mais) {
  for (const auto &[k, v] : mais)
    p[k] = v;
  return p;
}

const char *const kCab10Escrit = "10 NF.   Cliente|Vencimento|INSS|Líquido";
const char *const kCab10Cliente = "10 Cliente|||";

// Each office on a page of its own, invoices by number, the office totals and
// the grand total after section 17; no page-number restart. A break outside
// 1 to 3 (or blank) is the office break. With pages of nine lines the page is
// full after office 1's last invoice: its total goes on a new page whose
// heading names office 1, and office 2 still starts on a page of its own.
TEST_F(ServicoNotaImpostoTest, OfficeBreak) {
  notasPadrao();
  const Lista cabecalho1 = {"8 0001 Escritório Centro", kCab10Escrit};
  const Lista notas1 = {"15 1|0010 Beta Comércio|4,00|75,00", "15 2|0020 Alfa Serviços|4,00|175,00",
                        "15 3|0010 Beta Comércio|4,00|275,00"};
  const Lista total1 = {"13", "14 Total do Escritório:||3,00|525,00"};
  const Lista escritorio2 = {"--- immediate",
                             "8 0002 Escritório Norte",
                             kCab10Escrit,
                             "15 1|0010 Beta Comércio|4,00|375,00",
                             "13",
                             "14 Total do Escritório:||1,00|375,00"};
  const Lista geral = {"17", "14 Total Geral:||4,00|900,00"};
  const Lista inteiro = Juntar({cabecalho1, notas1, total1, escritorio2, geral});
  const Lista curto =
      Juntar({cabecalho1, notas1, {"--- immediate"}, cabecalho1, total1, escritorio2, {"--- overflow"}, geral});
  struct Caso {
    const char *quebra;
    int linhas;
    const Lista &esperado;
  } casos[] = {{"1", 0, inteiro}, {" 1 ", 0, inteiro}, {"", 0, inteiro},   {"x", 0, inteiro},
               {"0", 0, inteiro}, {"4", 0, inteiro},   {"-2", 0, inteiro}, {"1", 9, curto}};
  for (const Caso &c : casos) {
    SCOPED_TRACE(std::string("pQuebra=") + c.quebra + " lines " + std::to_string(c.linhas));
    EXPECT_EQ(Linhas(run(Com(kBase, {{"pQuebra", c.quebra}}), c.linhas)), c.esperado);
  }
}

// Page mode 2 (and any mode but 1) runs the clients of an office on, apart
// by section 16, with office totals after section 17 and the grand total;
// page mode 1 puts every client on a page of its own with client totals only.
TEST_F(ServicoNotaImpostoTest, ClientBreaksInBothPageModes) {
  notasPadrao();
  auto cabecalho = [](const char *escritorio, const char *cliente) {
    return Lista{std::string("8 ") + escritorio, "9", kCab10Cliente, std::string("11 ") + cliente};
  };
  const Lista cliente10 = {"12 02/2025|A|1|100,00|4,00|75,00", "12 02/2025|A|3|300,00|4,00|275,00", "13",
                           "14 Total Cliente:|400,00|2,00|350,00"};
  const Lista cliente20 = {"12 02/2025|A|2|200,00|4,00|175,00", "13", "14 Total Cliente:|200,00|1,00|175,00"};
  const Lista escritorio2 = {"12 02/2025|A|1|400,00|4,00|375,00", "13", "14 Total Cliente:|400,00|1,00|375,00"};
  const Lista seguidos =
      Juntar({cabecalho("0001 Escritório Centro", "0010  Beta Comércio"),
              cliente10,
              {"16", "11 0020 Alfa Serviços"},
              cliente20,
              {"17", "14 Total do Escritório:|600,00|3,00|525,00", "--- immediate"},
              cabecalho("0002 Escritório Norte", "0010  Beta Comércio"),
              escritorio2,
              {"17", "14 Total do Escritório:|400,00|1,00|375,00", "17", "14 Total Geral:|1.000,00|4,00|900,00"}});
  // By name: Alfa Serviços comes first in office 1.
  const Lista porPagina = Juntar({cabecalho("0001 Escritório Centro", "0020  Alfa Serviços"),
                                  cliente20,
                                  {"--- immediate"},
                                  cabecalho("0001 Escritório Centro", "0010  Beta Comércio"),
                                  cliente10,
                                  {"--- immediate"},
                                  cabecalho("0002 Escritório Norte", "0010  Beta Comércio"),
                                  escritorio2,
                                  {"17"}});
  struct Caso {
    const char *quebra, *pagina;
    const Lista &esperado;
  } casos[] = {{"2", "2", seguidos}, {" 2", " 7 ", seguidos}, {"2", "", seguidos}, {"3", "1", porPagina}};
  for (const Caso &c : casos) {
    SCOPED_TRACE(std::string(c.quebra) + " / " + c.pagina);
    EXPECT_EQ(Linhas(run(Com(kBase, {{"pQuebra", c.quebra}, {"pQuebraPagina", c.pagina}}))), c.esperado);
  }
}

// Two clients of one name, under the break by name, each print as one block
// rather than interleaved by invoice number.
TEST_F(ServicoNotaImpostoTest, ClientsOfTheSameNameStayApart) {
  nota(1, "A", 1, 30, "2025-03-03", 100);
  nota(1, "A", 2, 10, "2025-03-04", 200);
  nota(1, "A", 3, 30, "2025-03-05", 300);
  Lista clientes;
  for (const std::string &l : Linhas(run(Com(kBase, {{"pQuebra", "3"}}))))
    if (l.rfind("11 ", 0) == 0 || l.rfind("12 ", 0) == 0 || l.rfind("14 ", 0) == 0)
      clientes.push_back(l);
  EXPECT_EQ(clientes,
            (Lista{"11 0010  Beta Comércio", "12 02/2025|A|2|200,00|4,00|175,00",
                   "14 Total Cliente:|200,00|1,00|175,00", "11 0030 Beta Comércio", "12 02/2025|A|1|100,00|4,00|75,00",
                   "12 02/2025|A|3|300,00|4,00|275,00", "14 Total Cliente:|400,00|2,00|350,00",
                   "14 Total do Escritório:|600,00|3,00|525,00", "14 Total Geral:|600,00|3,00|525,00"}));
}

// Pages of ten lines: a page header of three and a client heading of five
// leave room for two lines. The fit test fails before client 10's third
// invoice, before its total (whose heading names client 10, whose total
// follows, not client 20, where the walk already stands), before client 20's
// heading, and before each of the last totals.
TEST_F(ServicoNotaImpostoTest, ClientBreakFitTests) {
  nota(1, "A", 1, 10, "2025-03-03", 100);
  nota(1, "A", 3, 10, "2025-03-05", 300);
  nota(1, "A", 4, 10, "2025-03-06", 400);
  nota(1, "A", 2, 20, "2025-03-04", 200);
  const Lista cabecalho10 = {"--- immediate", "8 0001 Escritório Centro", "9", kCab10Cliente, "11 0010  Beta Comércio"};
  const Lista cabecalho20 = {"--- immediate", "8 0001 Escritório Centro", "9", kCab10Cliente, "11 0020  Alfa Serviços"};
  const Lista esperado = Juntar({{"8 0001 Escritório Centro", "9", kCab10Cliente, "11 0010  Beta Comércio",
                                  "12 02/2025|A|1|100,00|4,00|75,00", "12 02/2025|A|3|300,00|4,00|275,00"},
                                 cabecalho10, // before a line
                                 {"12 02/2025|A|4|400,00|4,00|375,00", "13"},
                                 cabecalho10, // before a total
                                 {"14 Total Cliente:|800,00|3,00|725,00", "16"},
                                 cabecalho20, // before a client heading
                                 {"12 02/2025|A|2|200,00|4,00|175,00", "13"},
                                 cabecalho20,
                                 {"14 Total Cliente:|200,00|1,00|175,00", "17"},
                                 cabecalho20,
                                 {"14 Total do Escritório:|1.000,00|4,00|900,00", "17"},
                                 cabecalho20,
                                 {"14 Total Geral:|1.000,00|4,00|900,00"}});
  EXPECT_EQ(Linhas(run(Com(kBase, {{"pQuebra", "2"}}), 10)), esperado);
}

// A page full right after a client's total (twelve lines): the page ends
// before section 16, the next heading names the next client, and that
// client's own heading follows it.
TEST_F(ServicoNotaImpostoTest, ClientBreakPageFullAfterATotal) {
  nota(1, "A", 1, 10, "2025-03-03", 100);
  nota(1, "A", 3, 10, "2025-03-05", 300);
  nota(1, "A", 2, 20, "2025-03-04", 200);
  const Lista l = Linhas(run(Com(kBase, {{"pQuebra", "2"}}), 12));
  const auto total10 = std::find(l.begin(), l.end(), "14 Total Cliente:|400,00|2,00|350,00");
  ASSERT_NE(total10, l.end());
  ASSERT_GE(l.end() - total10, 8);
  EXPECT_EQ(Lista(total10 + 1, total10 + 8),
            (Lista{"--- immediate", "8 0001 Escritório Centro", "9", kCab10Cliente, "11 0020  Alfa Serviços",
                   "11 0020 Alfa Serviços", "12 02/2025|A|2|200,00|4,00|175,00"}));
}

// The due date is the earliest due date of the invoice's receivables; an
// invoice without receivables (a cash invoice) falls due when issued.
// Cancelled invoices and those outside the period never appear; a blank end
// date selects nothing, a blank start date leaves the period open.
TEST_F(ServicoNotaImpostoTest, DueDatesAndSelection) {
  nota(1, "A", 1, 10, "2025-03-03", 100);
  nota(1, "A", 2, 10, "2025-03-04", 100);
  nota(1, "A", 3, 10, "2025-03-05", 100, "1");
  nota(1, "A", 4, 20, "2025-02-28", 100);
  nota(2, "A", 5, 20, "2025-03-10", 100);
  db.insert("CONTARECEBER", "CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, SERIENS, NUMERONS, DATAVCTOCR, VALORCR",
            {{1, "A1-2", 10, "A", 1, "2025-05-10", 50.0},
             {1, "A1-1", 10, "A", 1, "2025-04-10", 50.0},
             {2, "A1", 10, "A", 1, "2025-03-20", 50.0},
             {1, "X", 10, nullptr, nullptr, "2025-03-01", 50.0}});
  auto vencimentos = [](const TnrwRunRecord &r) {
    Lista out;
    for (const auto *e : r.Sections())
      if (e->section == 15)
        out.push_back(V(*e, "pNumeroNF") + " " + V(*e, "pEmissao") + " " + V(*e, "pVencimento"));
    return out;
  };
  struct Caso {
    Params params;
    Lista esperado;
  } casos[] = {
      {{}, {"1 03/03/2025 10/04/2025", "2 04/03/2025 04/03/2025", "5 10/03/2025 10/03/2025"}},
      {{{"pDataInicial", ""}},
       {"1 03/03/2025 10/04/2025", "2 04/03/2025 04/03/2025", "4 28/02/2025 28/02/2025", "5 10/03/2025 10/03/2025"}},
      {{{"pCodigoEscrit", "1"}, {"pCodigoCliente", "20;10"}}, {"1 03/03/2025 10/04/2025", "2 04/03/2025 04/03/2025"}},
      {{{"pCodigoCliente", " 20 "}}, {"5 10/03/2025 10/03/2025"}},
      {{{"pDataFinal", ""}}, {}},
      {{{"pDataFinal", "31/02/2025"}}, {}},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.params.empty() ? "" : c.params.begin()->first + "=" + c.params.begin()->second);
    const TnrwRunRecord &r = run(Com(kBase, c.params));
    EXPECT_EQ(vencimentos(r), c.esperado);
    if (c.esperado.empty()) {
      EXPECT_TRUE(r.Sections().empty() && r.Messages().empty()) << "nothing printed, no message";
    }
  }
}

// Invoice 1 of office 1 accumulated: 2 (IRRF only), 3 (PIS, COFINS and CSLL
// only), 4 (both, one line), 5 (issued before the period), 6 (cancelled) and
// 7 (not in the invoice table). Invoice 8 accumulated nothing; invoice 1 of
// office 2 has the same series and number as the first and accumulated 9.
TEST_F(ServicoNotaImpostoTest, AccumulatedInvoices) {
  nota(1, "A", 1, 10, "2025-03-20", 1000);
  notaBases(1, "A", 2, "2025-03-02", "0", 100, 1.5, 100, 0.65, 3, 1);
  notaBases(1, "A", 3, "2025-03-03", "0", 200, 3, 200, 1.3, 6, 2);
  notaBases(1, "A", 4, "2025-03-04", "0", 300, 4.5, 300, 1.95, 9, 3);
  notaBases(1, "A", 5, "2025-02-05", "0", 500, 7.5, 500, 3.25, 15, 5);
  notaBases(1, "A", 6, "2025-03-06", "1", 600, 9, 600, 3.9, 18, 6);
  nota(1, "A", 8, 10, "2025-03-21", 80);
  nota(2, "A", 1, 10, "2025-03-22", 90);
  notaBases(2, "A", 9, "2025-03-09", "0", 900, 13.5, 900, 5.85, 27, 9);
  acumuladas({{1, "A", 1, "A", 2, 3},
              {1, "A", 1, "A", 3, 4},
              {1, "A", 1, "A", 4, 3},
              {1, "A", 1, "A", 4, 4},
              {1, "A", 1, "A", 5, 3},
              {1, "A", 1, "A", 6, 4},
              {1, "A", 1, "A", 7, 3},
              {1, "A", 1, "A", 7, 4},
              {2, "A", 1, "A", 9, 5}});
  std::vector<StatementLogEntry> log;
  sessao();
  nDMConexao()->SetStatementLog(&log);
  const TnrwRunRecord &r = run(Com(kBase, {{"pDatalhaNFAcum", "1"}}));
  const Lista cabecalho = {
      "18 NFs Acum.|Base IRRF|Vlr. IRRF|Base PIS|Vlr. PIS|Base Cofins|Vlr. Cofins|Base CSLL|Vlr. CSLL"};
  Lista esperado = {"15 1|0010 Beta Comércio|4,00|975,00"};
  esperado.insert(esperado.end(), cabecalho.begin(), cabecalho.end());
  esperado.insert(esperado.end(), {"18 A 2|100,00|1,50|0,00|0,00|0,00|0,00|0,00|0,00",
                                   "18 A 3|0,00|0,00|200,00|1,30|201,00|6,00|202,00|2,00",
                                   "18 A 4|300,00|4,50|300,00|1,95|301,00|9,00|302,00|3,00",
                                   "18 A 5|500,00|7,50|0,00|0,00|0,00|0,00|0,00|0,00",
                                   "18 A 6|0,00|0,00|600,00|3,90|601,00|18,00|602,00|6,00",
                                   "18 A 7|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00", "19"});
  for (const char *linha : {"15 2|0010 Beta Comércio|1,50|50,00", "15 3|0010 Beta Comércio|3,00|50,00",
                            "15 4|0010 Beta Comércio|4,50|50,00", "15 8|0010 Beta Comércio|4,00|55,00",
                            "15 1|0010 Beta Comércio|4,00|65,00"})
    esperado.push_back(linha);
  esperado.insert(esperado.end(), cabecalho.begin(), cabecalho.end());
  esperado.insert(esperado.end(), {"18 A 9|0,00|0,00|900,00|5,85|901,00|27,00|902,00|9,00", "19"});
  for (const char *linha : {"15 9|0010 Beta Comércio|13,50|50,00"})
    esperado.push_back(linha);
  EXPECT_EQ(Notas(r), esperado);

  // One invoice statement, one for the accumulated bases, and one per row of
  // an accumulated invoice outside the selection (5, 6 and both rows of 7).
  ASSERT_EQ(log.size(), 6u);
  for (size_t i = 2; i < log.size(); ++i)
    EXPECT_NE(log[i].sql.find("from SERVICONOTA where CODIGOESCRIT = 1 and SERIENS = 'A' and NUMERONS = "),
              std::string::npos)
        << log[i].sql;

  // Without the detail the bases are still read, and nothing else.
  log.clear();
  EXPECT_EQ(Notas(run(kBase)).size(), 7u);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_NE(log[1].sql.find("from SNBASEIMPDET sn  order by 1,2,3,4,5"), std::string::npos) << log[1].sql;
}

// The accumulated bases follow the office list alone, as a bare condition;
// the client list applies to the invoices only.
TEST_F(ServicoNotaImpostoTest, AccumulatedBasesFollowTheOfficeListOnly) {
  nota(1, "A", 1, 10, "2025-03-20", 1000);
  std::vector<StatementLogEntry> log;
  sessao();
  nDMConexao()->SetStatementLog(&log);
  run(Com(kBase, {{"pCodigoEscrit", "1;3"}, {"pCodigoCliente", "10"}}));
  ASSERT_EQ(log.size(), 2u);
  EXPECT_NE(log[0].sql.find("CODIGOCLIENTE"), std::string::npos);
  const std::string &bases = log[1].sql;
  const size_t where = bases.find("from SNBASEIMPDET sn  where ");
  ASSERT_NE(where, std::string::npos) << bases;
  EXPECT_EQ(Trim(bases.substr(where + 27)).rfind("(sn.CODIGOESCRIT = 1 or sn.CODIGOESCRIT = 3)", 0), 0u) << bases;
  EXPECT_EQ(bases.find("CODIGOCLIENTE"), std::string::npos) << bases;
  EXPECT_NE(bases.find("sn.CODIGOESCRIT"), std::string::npos) << bases;
}

// A list that is no inclusion list stops the run before any statement; the
// instance kept nothing, so a good run afterwards prints as usual.
TEST_F(ServicoNotaImpostoTest, BadListsStopBeforeAnyStatement) {
  notasPadrao();
  std::vector<StatementLogEntry> log;
  sessao();
  nDMConexao()->SetStatementLog(&log);
  for (const Params &p :
       {Params{{"pCodigoEscrit", "1;x"}}, Params{{"pCodigoCliente", "10-"}}, Params{{"pCodigoEscrit", "1 or 1=1"}}}) {
    SCOPED_TRACE(p.begin()->second);
    EXPECT_THROW(run(Com(kBase, p)), EConvertError);
    EXPECT_TRUE(sessao().Report().Record().Sections().empty());
    EXPECT_TRUE(log.empty());
  }
  EXPECT_EQ(Notas(run(kBase)).size(), 4u);
}

// A query's error reaches the host after the run's release.
TEST_F(ServicoNotaImpostoTest, AQueryErrorReachesTheHost) {
  notasPadrao();
  db.exec("drop table SNBASEIMPDET");
  EXPECT_THROW(run(kBase), EDatabaseError);
  EXPECT_TRUE(sessao().Report().Record().Sections().empty());
}

// Progress after every invoice; a stop asked in it is ignored.
TEST_F(ServicoNotaImpostoTest, ProgressCannotStopTheRun) {
  notasPadrao();
  sessao().Report().SetProgressHandler([](int, int) { return true; });
  const TnrwRunRecord &r = run(kBase);
  Lista progresso;
  for (const auto *e : r.Of(K::Progress))
    progresso.push_back(std::to_string(e->position) + "/" + std::to_string(e->total));
  EXPECT_EQ(progresso, (Lista{"1/4", "2/4", "3/4", "4/4"}));
  EXPECT_EQ(Notas(r).size(), 4u);
}

// The definition lays the run out as a tax listing.
TEST_F(ServicoNotaImpostoTest, DefinitionReadsAsATaxListing) {
  notasPadrao();
  struct Caso {
    const char *quebra;
    Lista trechos;
  } casos[] = {
      {"1",
       {"Impostos por Nota Fiscal", "Período: 01/03/2025 a 31/03/2025", "Impresso em 02/04/2025", "Página    1",
        "Escritório: 0001 Escritório Centro",
        "\nNF.   Cliente                                        Emissão    Vencimento           INSS            ISS  "
        "       ISSRet           IRRF            PIS         COFINS           CSLL        Líquido\n",
        "\n    1 0010 Beta Comércio                             03/03/2025 03/03/2025           1,00           2,00 "
        "          3,00           4,00           5,00           6,00           7,00          75,00\n",
        "\n                                                      Total do Escritório:           3,00           6,00 "
        "          9,00          12,00          15,00          18,00          21,00         525,00\n"}},
      {"2",
       {"\nReferência      Série         NF.   Emissão     Vencimento     Valor Bruto           INSS            ISS  "
        "       ISSRet           IRRF            PIS         COFINS           CSLL        Líquido\n",
        "\n0010  Beta Comércio\n",
        "\n02/2025         A               1   03/03/2025  03/03/2025          100,00           1,00           2,00 "
        "          3,00           4,00           5,00           6,00           7,00          75,00\n",
        "\n                                             Total Cliente:         400,00           2,00           4,00 "
        "          6,00           8,00          10,00          12,00          14,00         350,00\n"}},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.quebra);
    const std::string texto = host::RenderText(run(Com(kBase, {{"pQuebra", c.quebra}})), kNome);
    for (const std::string &trecho : c.trechos)
      EXPECT_NE(texto.find(trecho), std::string::npos) << trecho << "\n" << texto;
  }
}

// Changing the break puts the page mode back to 2 and enables and requires it
// only for a client break; entering and leaving editors changes nothing.
TEST_F(ServicoNotaImpostoTest, DialogPageModeFollowsTheBreak) {
  host::ReportSession &s = sessao();
  s.OpenDialog();
  TnrwDialogSession &d = s.Dialog();
  TnFraControle *pagina = s.Report().EdFindFieldControl("pQuebraPagina");
  ASSERT_NE(pagina, nullptr);
  struct Caso {
    const char *quebra;
    bool ligado;
  } casos[] = {{"2", true}, {"1", false}, {"3", true}, {"", false}, {"4", false}};
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.quebra);
    d.Change("pQuebraPagina", "1");
    d.Change("pQuebra", c.quebra);
    EXPECT_EQ(pagina->GetAsString(), "2");
    EXPECT_EQ(pagina->Enabled(), c.ligado);
    EXPECT_EQ(pagina->Required(), c.ligado);
  }
  // The name is compared without regard to case; other parameters change nothing.
  s.Report().EdFindFieldControl("pQuebra")->SetAsString("3");
  TnpqParamItem outraCaixa("PQUEBRA");
  s.Instance().DoParamChange(nullptr, &outraCaixa);
  EXPECT_TRUE(pagina->Enabled() && pagina->Required());
  d.Change("pQuebraPagina", "1");
  d.Change("pDatalhaNFAcum", "1");
  d.Change("pQuebraPagina", "1");
  EXPECT_EQ(pagina->GetAsString(), "1");
  EXPECT_TRUE(pagina->Enabled());
}

} // namespace
