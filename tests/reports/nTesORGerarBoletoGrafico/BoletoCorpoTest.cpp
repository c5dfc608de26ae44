// The body in detail mode: the invoice's items and totals or blank lines
// between the slip's upper part (8) and its lower part (10), the line counts
// of each bank and of the parameters, the invoice layout with its summary
// (11), and the area shortened to the logo.
#include "BoletoFixture.h"

#include <array>
#include <cstdio>

#include "app/Conexao.h"
#include "app/Queries.h"

using namespace boleto;

namespace {

// IRRF, CSLL, PIS, COFINS, INSS, ISS retained.
using Impostos = std::array<double, 6>;

// An invoice of office 1, series A: its number, how many items of 100,00 it gets, and its six
// retained taxes in the order of Impostos. SetUp turns each one into a SERVICONOTA row with gross
// = 100 × items and net = gross minus the sum of the taxes.
struct Nota {
  int numero, itens;
  // Value-initialized to six zeros, so a row that gives only number and items, such as {2, 3},
  // retains nothing and its net equals its gross.
  Impostos impostos{};
};

// Items of 100,00 each (services 1, 2, ...), in office 1, series "A".
const Nota kNotas[] = {
    {1, 3, {15, 0, 0, 0, 0, 0}},
    {2, 3},
    {18, 18},
    {19, 19},
    {30, 30},
    {40, 3, {0.40, 0, 0, 0, 0, 0}},
    {50, 3, {0, 0, 0, 0, 0, 0.50}},
    {51, 3, {0.51, 0, 0, 0, 0, 0}},
    {60, 3, {0.10, 0.10, 0.10, 0.10, 0.10, 0.10}},
};

// The body as a line: "8", "10", "11"; a detail line as "T" (titles), "i" (an
// item), "_" (blank), or a totals line "B=", "R=", "L=" with its amount.
std::string Corpo(const TnrwRunRecord &r) {
  // Linha folds consecutive repeats into one token with a count, so 17 blank detail lines come out
  // as "_*17".
  Linha out;
  for (const TnrwRunEvent *e : r.Sections()) {
    // Events of other reports and the page header (section 1) are dropped, so only the slip's own
    // body sections make up the line.
    if (e->report != kNome || e->section == 1)
      continue;
    // Any other section, such as 8, 10 or 11, is recorded by its number alone.
    if (e->section != 9) {
      out += std::to_string(e->section);
      continue;
    }
    // The checks run in this order: titles by the header in D1, then totals by their label in D3,
    // with the amount from D4. A line matching none is blank only when all four fields, D2
    // included, are empty; otherwise it counts as an item.
    const std::string d1 = V(*e, "D1"), d3 = V(*e, "D3"), d4 = V(*e, "D4");
    if (d1 == "Descrição Serviço")
      out += "T";
    else if (d3 == "Valor Bruto")
      out += "B=" + d4;
    else if (d3 == "Impostos Retidos")
      out += "R=" + d4;
    else if (d3 == "Valor Líquido")
      out += "L=" + d4;
    else
      out += d1.empty() && V(*e, "D2").empty() && d3.empty() && d4.empty() ? "_" : "i";
  }
  // For example, "8 T i*3 L=300,00 _*17 10" for three items with nothing retained on bank 1.
  return out.str();
}

// Must equal, character for character, the statement the report prepares for an invoice's items,
// doubled blank before "order by" included. The query test compares each logged statement with
// PrepareSql of this text.
const char *const kSqlItens =
    "select sni.CODIGOSERVICOESCRIT, se.DESCRSERVICOESCRIT, sni.QTDADESERVNOTAITEM, sni.VALORUNITSERVNOTAITEM, "
    "sni.VALORTOTALSERVNOTAITEM, sni.CODIGOMUNICIPAL, sni.OBSSERVNOTAITEM from ServicoNotaItem sni join "
    "ServicoEscrit se on sni.CodigoServicoEscrit = se.CodigoServicoEscrit where sni.CodigoEscrit = :pCodigoEscrit "
    "and sni.SerieNS = :pSerieSN and sni.NumeroNS = :pNumeroNS  order by 1";
// Likewise the invoice statement, trailing blank included; both statements bind office, series and
// number.
const char *const kSqlNota =
    "select CODIGOESCRIT, CODIGOCLIENTE, DATAEMISSAONS, DATABASENS, VALORBRUTO, VALORIRRF, VALORCSLL, VALORPIS, "
    "VALORCOFINS, VALORINSS, VALORISSRETIDO, VALORLIQUIDO from ServicoNota where CodigoEscrit = :pCodigoEscrit and "
    "SerieNS = :pSerieNS and NumeroNS = :pNumeroNS ";

// Adds 30 services, the invoices of kNotas and invoice 7 to the base fixture, plus a helper that
// runs a chosen bank's slips in detail mode.
class CorpoTest : public BoletoTest {
protected:
  // The base SetUp runs first so the provider and offices are in place; the rows here are built in
  // memory and inserted in three batches at the end.
  void SetUp() override {
    BoletoTest::SetUp();
    std::vector<DbRow> servicos, notas, itens;
    // Thirty services, because invoice 30's items use service codes 1 to 30, one per item.
    for (int s = 1; s <= 30; ++s) {
      char nome[16];
      std::snprintf(nome, sizeof nome, "Serviço %02d", s);
      servicos.push_back({s, nome});
    }
    for (const Nota &n : kNotas) {
      double retido = 0;
      for (double v : n.impostos)
        retido += v;
      // Each item is quantity 1 at 100,00, so invoice 1 has gross 300 and net 300 − 15 = 285,
      // matching the case "B=300,00 R=15,00 L=285,00".
      const double bruto = 100.0 * n.itens;
      const Impostos &t = n.impostos;
      // Values follow the SERVICONOTA column list below; 10 is the client code.
      notas.push_back({1, "A", n.numero, 10, bruto, t[0], t[1], t[2], t[3], t[4], t[5], bruto - retido});
      // Item i uses service i and municipal code 1700 + i, with no observation.
      for (int i = 1; i <= n.itens; ++i)
        itens.push_back({1, "A", n.numero, i, 1700 + i, 1.0, 100.0, 100.0, nullptr});
    }
    // One invoice with every value its own: quantities with decimals, observations, amounts in thousands.
    notas.push_back({1, "A", 7, 10, 2484.0, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 2463.0});
    // Inserted before service 1; the items query orders by service code, so DetailLines still sees
    // service 01 first. Its 15,00 plus 2.469,00 makes the gross 2.484,00, and taxes 1 to 6 sum to
    // 21, leaving 2.463,00.
    itens.push_back({1, "A", 7, 2, 1702, 1.5, 10.0, 15.0, nullptr});
    // Quantity 2 at 1.234,50 gives 2.469,00; its observation follows the description on the item
    // line.
    itens.push_back({1, "A", 7, 1, 1701, 2.0, 1234.5, 2469.0, "jan/2025"});
    db.insert("SERVICOESCRIT", "CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT", servicos);
    db.insert("SERVICONOTA",
              "CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, VALORBRUTO, VALORIRRF, VALORCSLL, VALORPIS, "
              "VALORCOFINS, VALORINSS, VALORISSRETIDO, VALORLIQUIDO",
              notas);
    // Each row's values follow its column list, so the item rows give the municipal code before
    // the quantity.
    db.insert("SERVICONOTAITEM",
              "CODIGOESCRIT, SERIENS, NUMERONS, CODIGOSERVICOESCRIT, CODIGOMUNICIPAL, QTDADESERVNOTAITEM, "
              "VALORUNITSERVNOTAITEM, VALORTOTALSERVNOTAITEM, OBSSERVNOTAITEM",
              itens);
  }

  // A slip left at the Boleto defaults except for its invoice number and series; the cases use
  // number 0 for a slip without an invoice.
  static Boleto ComNota(int numero, const std::string &serie = "A") {
    Boleto b;
    b.numeroNS = numero;
    b.serieNS = serie;
    return b;
  }

  // Slips of bank `banco` in detail mode 1 (unless `mais` says otherwise).
  TnrwRunRecord &corpo(int banco, const std::vector<Boleto> &boletos, const Params &mais = {}) {
    // Provedor::conta is static state read by the replaced provider; the bank set here holds until
    // the next SetUp resets it.
    Provedor::conta->banco = banco;
    // The base is detail mode 1, the plain layout, blank numeric limits and the logo off; cases
    // change these through mais.
    return slips(boletos, test::Com({{"pDetalhaItens", "1"},
                                     {"pLayoutNotaFiscal", "0"},
                                     {"pMaxValorBrancoSemNF", ""},
                                     {"pMaxContRegistro", ""},
                                     {"pMaxItensSemImp", ""},
                                     {"pMinIntervalo", ""},
                                     {"pImagemLogoEmpresaConfig", "0"}},
                                    mais));
  }
};

// Sem leaves the logo parameter alone; Cabe turns it on with a 66-line page; NuncaCabe turns it on
// with a 30-line page.
enum class Logo { Sem, Cabe, NuncaCabe };

// On bank 1 the body is 22 lines: T, three items, B, R, L and 15 blanks, or T, three items, L and
// 17 blanks when nothing is retained.
TEST_F(CorpoTest, LineCountsByBankAndParameters) {
  // Each case runs one slip of bank banco with invoice nota in series serie and expects its body
  // in the notation of Corpo.
  struct Caso {
    const char *nome;
    int banco, nota;
    Params params;
    Logo logo;
    const char *corpo;
    const char *serie = "A";
  } casos[] = {
      {"3 items, retained taxes: 22 lines", 1, 1, {}, Logo::Sem, "8 T i*3 B=300,00 R=15,00 L=285,00 _*15 10"},
      {"3 items, no retained taxes: 22 lines", 1, 2, {}, Logo::Sem, "8 T i*3 L=300,00 _*17 10"},
      {"30 items: the first 21, no totals", 1, 30, {}, Logo::Sem, "8 T i*21 10"},
      {"19 items: filled up, no totals", 1, 19, {}, Logo::Sem, "8 T i*19 _*2 10"},
      {"18 items: totals right after, 20 lines", 1, 18, {}, Logo::Sem, "8 T i*18 L=1.800,00 10"},
      {"retained 0,40 rounds to 0", 1, 40, {}, Logo::Sem, "8 T i*3 L=299,60 _*17 10"},
      {"retained 0,50 rounds to the even 0", 1, 50, {}, Logo::Sem, "8 T i*3 L=299,50 _*17 10"},
      {"retained 0,51", 1, 51, {}, Logo::Sem, "8 T i*3 B=300,00 R=0,51 L=299,49 _*15 10"},
      {"retained: all six taxes, INSS too", 1, 60, {}, Logo::Sem, "8 T i*3 B=300,00 R=0,60 L=299,40 _*15 10"},
      {"pMinIntervalo blank: the bank's three numbers",
       1,
       2,
       {{"pMaxContRegistro", "2"}, {"pMaxItensSemImp", "5"}},
       Logo::Sem,
       "8 T i*3 L=300,00 _*17 10"},
      {"all three numbers given",
       1,
       2,
       {{"pMaxContRegistro", " 2 "}, {"pMaxItensSemImp", "5"}, {"pMinIntervalo", "3"}},
       Logo::Sem,
       "8 T i*3 _ 10"},
      {"a number that is not one counts 0",
       1,
       2,
       {{"pMaxContRegistro", "2"}, {"pMaxItensSemImp", "x"}, {"pMinIntervalo", "3"}},
       Logo::Sem,
       "8 T L=300,00 _ 10"},
      {"blank body, bank 341, 5 lines given",
       341,
       2,
       {{"pDetalhaItens", "0"}, {"pMaxValorBrancoSemNF", "5"}},
       Logo::Sem,
       "8 _*5 10"},
      {"blank body, bank 341: none in the table", 341, 2, {{"pDetalhaItens", "0"}}, Logo::Sem, "8 10"},
      {"blank body, bank 4", 4, 0, {}, Logo::Sem, "8 _*10 10"},
      {"blank body, lines not a number", 4, 0, {{"pMaxValorBrancoSemNF", "x"}}, Logo::Sem, "8 10"},
      {"detailed body, bank 4: no numbers", 4, 2, {}, Logo::Sem, "8 T L=300,00 10"},
      {"detailed body, bank 84", 84, 2, {}, Logo::Sem, "8 T i*3 L=300,00 _*6 10"},
      {"detailed body, bank 341", 341, 2, {}, Logo::Sem, "8 T i*3 L=300,00 _*13 10"},
      {"bank 422: 4 lines", 422, 2, {}, Logo::Sem, "8 T i*3 10"},
      {"unknown bank, detailed", 999, 2, {}, Logo::Sem, "8 T L=300,00 10"},
      {"unknown bank, blank", 999, 0, {}, Logo::Sem, "8 10"},
      {"invoice layout, 3 items", 1, 2, {{"pLayoutNotaFiscal", " 1"}}, Logo::Sem, "8 i*3 _*18 11 10"},
      {"invoice layout, 30 items", 1, 30, {{"pLayoutNotaFiscal", "1"}}, Logo::Sem, "8 i*21 11 10"},
      {"invoice layout, blank body of a slip with an invoice",
       1,
       2,
       {{"pLayoutNotaFiscal", "1"}, {"pDetalhaItens", "0"}},
       Logo::Sem,
       "8 _*22 11 10"},
      {"no invoice in mode 1", 1, 0, {}, Logo::Sem, "8 _*22 10"},
      {"no invoice, invoice layout: no summary", 1, 0, {{"pLayoutNotaFiscal", "1"}}, Logo::Sem, "8 _*22 10"},
      {"a blank series: no invoice", 1, 2, {}, Logo::Sem, "8 _*22 10", "  "},
      {"a missing invoice", 1, 99, {}, Logo::Sem, "8 T L=0,00 _*18 10"},
      {"a missing invoice, invoice layout: no summary", 1, 99, {{"pLayoutNotaFiscal", "1"}}, Logo::Sem, "8 _*21 10"},
      {"a quote in the series is only a value", 1, 2, {}, Logo::Sem, "8 T L=0,00 _*18 10", "A'"},
      {"logo, blank body, fits at once", 1, 0, {}, Logo::Cabe, "8 _*21 10"},
      {"logo, blank body, never fits", 1, 0, {}, Logo::NuncaCabe, "8 10"},
      {"logo, detailed body, fits at once", 1, 2, {}, Logo::Cabe, "8 T i*3 L=300,00 _*16 10"},
      {"logo, detailed body, never fits", 1, 2, {}, Logo::NuncaCabe, "8 T i*3 L=300,00 10"},
      {"logo, no lines: asked once all the same", 999, 0, {}, Logo::Cabe, "8 _ 10"},
      {"logo chosen off", 1, 0, {{"pImagemLogoEmpresaConfig", "0"}}, Logo::Sem, "8 _*22 10"},
  };
  // All cases share one session, so the page length is set again on each pass rather than left at
  // a previous case's 30.
  for (const Caso &c : casos) {
    sessao().Report().PageSetup()->Lines = c.logo == Logo::NuncaCabe ? 30 : 66;
    Params p = c.params;
    // Logo cases add the logo parameter on top of the case's own parameters.
    if (c.logo != Logo::Sem)
      p.emplace("pImagemLogoEmpresaConfig", "1");
    TnrwRunRecord &r = corpo(c.banco, {ComNota(c.nota, c.serie)}, p);
    EXPECT_EQ(Corpo(r), c.corpo) << c.nome;
  }
}

// The item lines, the totals (the municipal code of the last item kept),
// the titles in bold and blank lines that clear the code.
TEST_F(CorpoTest, DetailLines) {
  // Invoice 7 on bank 1: two items in service order, then all three totals, since it retains
  // 21,00.
  TnrwRunRecord &r = corpo(1, {ComNota(7)});
  // Gathers every section 9 event, whatever report printed it.
  std::vector<const TnrwRunEvent *> linhas;
  for (const TnrwRunEvent *e : r.Sections())
    if (e->section == 9)
      linhas.push_back(e);
  // T, two items, three totals and 16 blanks make bank 1's 22 lines; only the first seven are
  // checked below.
  ASSERT_EQ(linhas.size(), 22u);
  struct Linha {
    // The totals keep 1702, the last item's municipal code, and the first blank line has the code
    // cleared to empty.
    const char *d1, *d2, *d3, *d4, *municipio;
  } esperadas[] = {
      {"Descrição Serviço", "Quantidade", "Valor Unitário", "Valor Total", ""},
      {"Serviço 01 jan/2025", "2", "1.234,50", "2.469,00", "1701"},
      {"Serviço 02 ", "1,5", "10,00", "15,00", "1702"},
      {"", "", "Valor Bruto", "2.484,00", "1702"},
      {"", "", "Impostos Retidos", "21,00", "1702"},
      {"", "", "Valor Líquido", "2.463,00", "1702"},
      {"", "", "", "", ""},
  };
  for (size_t i = 0; i < std::size(esperadas); ++i) {
    SCOPED_TRACE(i);
    const Linha &l = esperadas[i];
    const TnrwRunEvent &e = *linhas[i];
    EXPECT_EQ(V(e, "D1"), l.d1);
    EXPECT_EQ(V(e, "D2"), l.d2);
    EXPECT_EQ(V(e, "D3"), l.d3);
    EXPECT_EQ(V(e, "D4"), l.d4);
    EXPECT_EQ(V(e, "pCodigoMunicipal"), l.municipio);
    // Counts the bold objects whose name starts with EtiD; only the title line has any, four of
    // them.
    int negrito = 0;
    for (const TnrwObjectState &o : e.objects)
      negrito += o.name.rfind("EtiD", 0) == 0 && o.bold;
    EXPECT_EQ(negrito, i == 0 ? 4 : 0);
  }
  // The printed text of the first item starts with its description and observation.
  EXPECT_EQ(linhas[1]->lines[0].rfind("Serviço 01 jan/2025", 0), 0u);
  // The net total's label and amount share one printed line, padded between.
  EXPECT_NE(linhas[5]->lines[0].find("Valor Líquido        2.463,00"), std::string::npos);
}

// A description longer than its column ends at a word's end, on its one line.
TEST_F(CorpoTest, ALongDescriptionEndsAtAWordsEnd) {
  // A description and an observation that together are too long for the column.
  db.exec("update SERVICOESCRIT set DESCRSERVICOESCRIT = 'Reembolso de despesas de cartório' "
          "where CODIGOSERVICOESCRIT = 1");
  db.exec("update SERVICONOTAITEM set OBSSERVNOTAITEM = 'Guias e taxas pagas pelo escritório' "
          "where NUMERONS = 7 and CODIGOSERVICOESCRIT = 1");
  TnrwRunRecord &r = corpo(1, {ComNota(7)});
  std::vector<std::string> itens;
  // Collects the printed lines of every detail event whose description starts with Reembolso.
  for (const TnrwRunEvent *e : r.Sections())
    if (e->section == 9 && V(*e, "D1").rfind("Reembolso", 0) == 0)
      itens.insert(itens.end(), e->lines.begin(), e->lines.end());
  // A single printed line: the text is cut, not wrapped.
  ASSERT_EQ(itens.size(), 1u);
  // The joined text is cut after the last word that fits, "Guias e", and municipal code 1701
  // follows on the same line.
  EXPECT_EQ(itens[0].rfind("Reembolso de despesas de cartório Guias e         1701", 0), 0u) << itens[0];
}

// One summary per invoice row; PIS, COFINS and CSLL together, INSS left out.
TEST_F(CorpoTest, InvoiceSummary) {
  // Invoice 7 in the invoice layout, where the amounts move into a summary section 11.
  TnrwRunRecord &r = corpo(1, {ComNota(7)}, {{"pLayoutNotaFiscal", "1"}});
  const TnrwRunEvent *resumo = nullptr;
  // If several summaries were printed, the last one is the one checked.
  for (const TnrwRunEvent *e : r.Sections())
    if (e->section == 11)
      resumo = e;
  ASSERT_NE(resumo, nullptr);
  EXPECT_EQ(V(*resumo, "pValorBruto"), "2.484,00");
  EXPECT_EQ(V(*resumo, "pValorLiquido"), "2.463,00");
  EXPECT_EQ(V(*resumo, "pValorIRRF"), "1,00");
  EXPECT_EQ(V(*resumo, "pValorISSRetido"), "6,00");
  // PCC is CSLL 2 + PIS 3 + COFINS 4 = 9.
  EXPECT_EQ(V(*resumo, "pValorPCC"), "9,00");
  // No titles and no totals lines in this layout: two items and 19 blanks fill the 21 lines before
  // the summary.
  EXPECT_EQ(Corpo(r), "8 i*2 _*19 11 10");
}

// Two statements for the run, opened by the first slip with an invoice and run
// again for the next; a slip without an invoice runs none.
TEST_F(CorpoTest, TheInvoiceQueriesRunOncePerSlipWithAnInvoice) {
  std::vector<StatementLogEntry> log;
  // The session is built before the log is attached, so its own statements stay out of the log.
  sessao();
  nDMConexao()->SetStatementLog(&log);
  // Invoice 7, then a slip without an invoice, then invoice 2.
  TnrwRunRecord &r = corpo(1, {ComNota(7), ComNota(0), ComNota(2)});
  nDMConexao()->SetStatementLog(nullptr);
  EXPECT_EQ(Corpo(r), "8 T i*2 B=2.484,00 R=21,00 L=2.463,00 _*16 10 "
                      "8 _*22 10 "
                      "8 T i*3 L=300,00 _*17 10");
  // The log holds the statements as prepared.
  const std::string itens = PrepareSql(kSqlItens).sql, nota = PrepareSql(kSqlNota).sql;
  std::vector<std::pair<std::string, std::vector<std::string>>> consultas;
  // Keeps only the two invoice statements, with their bound values as text.
  for (const StatementLogEntry &e : log)
    if (e.sql == itens || e.sql == nota) {
      std::vector<std::string> valores;
      for (const Variant &v : e.values)
        valores.push_back(VarToStr(v));
      consultas.emplace_back(e.sql == itens ? "itens" : "nota", valores);
    }
  using C = std::pair<std::string, std::vector<std::string>>;
  // Items then invoice for 7, nothing for the slip without one, then items then invoice for 2:
  // four statements in all.
  EXPECT_EQ(consultas, (std::vector<C>{{"itens", {"1", "A", "7"}},
                                       {"nota", {"1", "A", "7"}},
                                       {"itens", {"1", "A", "2"}},
                                       {"nota", {"1", "A", "2"}}}));
}

// A definition without the logo's image never shortens the area.
TEST_F(CorpoTest, NoLogoImageNoFit) {
  // The stock definition with every image object removed.
  TnrwDefinition def = definicao();
  std::erase_if(def.objects, [](const TnrwObjectDef &o) { return o.kind == "image"; });
  sessao(std::move(def));
  TnrwRunRecord &r = corpo(1, {ComNota(0)}, {{"pImagemLogoEmpresaConfig", "1"}});
  // With the logo parameter on, the blank body keeps all 22 lines, the same as with the logo off.
  EXPECT_EQ(Corpo(r), "8 _*22 10");
}

} // namespace
