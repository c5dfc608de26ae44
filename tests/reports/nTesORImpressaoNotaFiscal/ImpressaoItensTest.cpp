// The body of a printed invoice over small invoices that the test hands the
// printer through the provider double: which items print in which block,
// group captions and subtotals, one or two amount columns, hidden
// reimbursements, the overflow onto a new form and the blank lines that
// fill the body.
#include "ImpressaoFixture.h"

#include <algorithm>

#include "ImpNotaFiscalDouble.h"

using namespace nrw;
using namespace impressao;

namespace {

using Row = test::ImpNotaFiscalDouble::Row;
using test::Com;

// type, description, amount, of invoice A/1 unless told
Row Item(int tipo, const std::string &descr, double valor, const std::string &serie = "A", int numero = 1) {
  return {{"CodigoEscrit", 1},
          {"SerieNS", serie.c_str()},
          {"NumeroNS", numero},
          {"TipoServico", tipo},
          {"DescrServicoEscrit", descr.c_str()},
          {"QtdadeServNotaItem", 1.0},
          {"ValorUnitServNotaItem", valor},
          {"ValorTotalServNotaItem", valor},
          {"CodigoServicoEscrit", tipo},
          {"CodigoMunicipServico", ("17" + std::to_string(tipo)).c_str()}};
}

std::vector<Row> Repetir(int n, const Row &row) { return std::vector<Row>(static_cast<size_t>(n), row); }

const char *const kRodapeCheio[] = {
    "pBaseISS",  "pAliqISS", "pValorISSRetido", "pValorISS", "pValorLiquidoRodape", "pValorBrutoRodape",   "pAliqIRRF",
    "pAliqCSLL", "pAliqPIS", "pAliqCOFINS",     "pAliqINSS", "pAliqPISCOFINSCSLL",  "pValorLiquidoExtenso"};

// A printed section as a line: "9 description=amount", "12 description=col1|col2",
// "10 gross" (with the running column totals when there are any), "10 *** date"
// for the footer of a full form, "11" (with the description a blank line
// kept), "11-" the spacer, "|" a page end the report asked for.
Lines Corpo(const TnrwRunRecord &r) {
  Lines out;
  for (const TnrwRunEvent &e : r.events) {
    if (e.kind == TnrwRunEvent::Kind::PageEnd && e.detail != "overflow")
      out.push_back("|");
    if (e.kind != TnrwRunEvent::Kind::Section || e.section == 1)
      continue;
    const std::string descr = V(e, "pDescrServicoEscrit");
    switch (e.section) {
    case 9:
      out.push_back("9 " + descr + "=" + V(e, "pValorTotalServNotaItem"));
      break;
    case 12:
      out.push_back("12 " + descr + "=" + V(e, "pValorTotalServNotaItemCol1") + "|" +
                    V(e, "pValorTotalServNotaItemCol2"));
      break;
    case 10: {
      bool cheio = true;
      for (const char *nome : kRodapeCheio)
        cheio = cheio && V(e, nome) == "***";
      std::string linha = cheio ? "10 *** " + V(e, "pData") : "10 " + V(e, "pValorBrutoRodape");
      if (!V(e, "pSubTotalRodapeCol1").empty())
        linha += " (" + V(e, "pSubTotalRodapeCol1") + "|" + V(e, "pSubTotalRodapeCol2") + ")";
      out.push_back(linha);
      break;
    }
    case 11: {
      bool visivel = true;
      for (const auto &o : e.objects)
        visivel = visivel && o.visible;
      out.push_back((visivel ? "11" : "11-") + (descr.empty() ? "" : " " + descr));
      break;
    }
    default:
      out.push_back(std::to_string(e.section));
    }
  }
  return out;
}

Lines operator+(Lines a, const Lines &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
Lines Brancos(int n) { return Lines(static_cast<size_t>(n), "11"); }
Lines Repetir(int n, const std::string &linha) { return Lines(static_cast<size_t>(n), linha); }
// A copy: header, body, footer with the gross amount, spacer.
Lines Via(const Lines &corpo, const std::string &bruto = "100,00") {
  return Lines{"8"} + corpo + Lines{"10 " + bruto, "11-"};
}

class Itens : public Impressao {
protected:
  test::ImpNotaFiscalDouble provedor;

  void SetUp() override { CriarEscritorios({1}); }

  void Nota(std::vector<Row> itens, double bruto = 100) {
    provedor.offices[1].invoices = {{{"SerieNS", "A"},
                                     {"NumeroNS", 1},
                                     {"ValorBruto", bruto},
                                     {"DataEmissaoNS", Variant::FromDate(EncodeDate(2025, 3, 3))}}};
    provedor.offices[1].items = std::move(itens);
  }
};

TEST_F(Itens, TheBodyOfAForm) {
  const Row servico = Item(1, "Serviço", 1);
  const std::vector<Row> tipos113 = {Item(1, "Honorários", 100), Item(1, "Folha", 50), Item(3, "Desconto", 20)};
  const std::vector<Row> quatroTipos = {Item(1, "Honorários", 100), Item(1, "Folha", 50), Item(2, "Correio", 30),
                                        Item(3, "Desconto", 20), Item(4, "Crédito", 10)};
  const Params grupos = {{"pSepararTipoServ", "1"}};
  struct Caso {
    const char *nome;
    std::vector<Row> itens;
    Params params;
    Lines esperado;
    double bruto = 100;
  } casos[] = {
      {"13 lines in a body of 12: the footer of the full form, a page end, the header again",
       Repetir(13, servico),
       {},
       Lines{"8"} + Repetir(12, "9 Serviço =1,00") + Lines{"10 *** 03/03/2025", "|", "8", "9 Serviço =1,00"} +
           Brancos(11) + Lines{"10 100,00", "11-"}},
      {"without the issue date the full form's footer leaves it to fill in",
       Repetir(3, servico),
       {{"pQuantItensNota", "2"}, {"pImprimirData", "0"}},
       Lines{"8", "9 Serviço =1,00", "9 Serviço =1,00", "10 *** _____/______/______", "|", "8", "9 Serviço =1,00", "11",
             "10 100,00", "11-"}},
      {"types 1, 1, 3 grouped: seven lines", tipos113, grupos,
       Via(Lines{"9 Serviços prestados=", "9 Honorários =100,00", "9 Folha =50,00", "9 SubTotal=150,00",
                 "9 Descontos e bonificações=", "9 Desconto =-20,00", "9 SubTotal=-20,00"} +
           Brancos(5))},
      {"a blank caption: that type without caption and subtotal", tipos113, Com(grupos, {{"pDescrTipoServ3", "  "}}),
       Via(Lines{"9 Serviços prestados=", "9 Honorários =100,00", "9 Folha =50,00", "9 SubTotal=150,00",
                 "9 Desconto =-20,00"} +
           Brancos(7))},
      {"grouped in two columns: captions in one, a zero subtotal left blank", quatroTipos,
       Com(grupos, {{"pColunas", "2"}, {"pPriCol", "1;3"}, {"pQuantItensNota", "16"}}),
       Lines{"8", "9 Serviços prestados=", "12 Honorários =100,00|", "12 Folha =50,00|", "12 SubTotal=150,00|",
             "9 Reembolso de despesas=", "12 Correio =|30,00", "12 SubTotal=|30,00",
             "9 Descontos e bonificações=", "12 Desconto =-20,00|", "12 SubTotal=-20,00|",
             "9 Créditos do mês anterior=", "12 Crédito =|-10,00", "12 SubTotal=|-10,00"} +
           Brancos(3) + Lines{"10 100,00 (0,00|-10,00)", "11-"}},
      {"two columns: running column totals",
       quatroTipos,
       {{"pColunas", "2"}, {"pPriCol", "1;3"}},
       Lines{"8", "12 Honorários =100,00|", "12 Folha =50,00|", "12 Correio =|30,00", "12 Desconto =-20,00|",
             "12 Crédito =|-10,00"} +
           Brancos(7) + Lines{"10 100,00 (130,00|20,00)", "11-"}},
      {"two columns not named \"2\": no running totals",
       tipos113,
       {{"pColunas", "3"}, {"pPriCol", "3"}},
       Via(Lines{"12 Honorários =|100,00", "12 Folha =|50,00", "12 Desconto =-20,00|"} + Brancos(9))},
      {"columns blank: one column",
       tipos113,
       {{"pColunas", ""}, {"pPriCol", "1;3"}},
       Via(Lines{"9 Honorários =100,00", "9 Folha =50,00", "9 Desconto =-20,00"} + Brancos(9))},
      {"hidden reimbursements: 15.00 off the gross, no caption nor subtotal for them",
       {Item(1, "Honorários", 100), Item(2, "Cartório", 10.004), Item(2, "Correio", 5.004)},
       Com(grupos, {{"pOcultarRessarcimento", "1"}}),
       Via(Lines{"9 Serviços prestados=", "9 Honorários =100,00", "9 SubTotal=100,00"} + Brancos(9), "200,01"),
       215.01},
      {"reimbursements in a second block of three lines",
       {Item(1, "Honorários", 100), Item(2, "Cartório", 10), Item(3, "Desconto", 20), Item(2, "Correio", 5)},
       {{"pTipoServicoSegundaColula", "2"}, {"pQtdItensSegundaColuna", "3"}},
       Via(Lines{"9 Honorários =100,00", "9 Desconto =-20,00"} + Brancos(10) +
           Lines{"9 Cartório =10,00", "9 Correio =5,00", "11"})},
      {"every type in the second block: the first selects none",
       {Item(1, "Honorários", 100), Item(2, "Cartório", 10)},
       {{"pTipoServicoSegundaColula", "-2..2"}},
       Via(Brancos(12) + Lines{"9 Honorários =100,00", "9 Cartório =10,00", "11"})},
      {"group and column totals carry into the second block",
       {Item(1, "Honorários", 100), Item(2, "Cartório", 10)},
       {{"pTipoServicoSegundaColula", "2"}, {"pColunas", "2"}, {"pPriCol", "1"}, {"pQtdItensSegundaColuna", "1"}},
       Lines{"8", "12 Honorários =100,00|"} + Brancos(11) +
           Lines{"12 Cartório =|10,00", "10 100,00 (100,00|10,00)", "11-"}},
      {"a second block longer than the body goes on on a new form",
       Repetir(3, Item(2, "Cartório", 10)),
       {{"pTipoServicoSegundaColula", "2"}, {"pQuantItensNota", "2"}, {"pQtdItensSegundaColuna", "1"}},
       Lines{"8", "11", "11", "9 Cartório =10,00", "9 Cartório =10,00", "10 *** 03/03/2025", "|", "8",
             "9 Cartório =10,00", "10 100,00", "11-"}},
      {"a second-block list that does not read: one block",
       {Item(1, "Honorários", 100), Item(2, "Cartório", 10)},
       {{"pTipoServicoSegundaColula", "2;x"}, {"pQtdItensSegundaColuna", "5"}},
       Via(Lines{"9 Honorários =100,00", "9 Cartório =10,00"} + Brancos(10))},
      {"second-block lines that are no number: three",
       {Item(2, "Cartório", 10)},
       {{"pTipoServicoSegundaColula", "2"}, {"pQtdItensSegundaColuna", "três"}},
       Via(Brancos(12) + Lines{"9 Cartório =10,00", "11", "11"})},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nome);
    session.reset(); // variables of the case before do not carry over
    Nota(c.itens, c.bruto);
    Params params = c.params;
    params.emplace("pQuantItensNota", "12");
    EXPECT_EQ(Corpo(Run(params)), c.esperado);
  }
}

// A bonus or a credit is stored as a positive amount and prints subtracted,
// unit and total, in one column or two, and so do its group's subtotal and
// its column's running total: the lines add up to the invoice's value.
TEST_F(Itens, DeductionsPrintSubtracted) {
  provedor.offices[1].invoices = {{{"SerieNS", "A"},
                                   {"NumeroNS", 1},
                                   {"ValorBruto", 1962.39},
                                   {"ValorLiquido", 1766.15},
                                   {"DataEmissaoNS", Variant::FromDate(EncodeDate(2025, 12, 1))}}};
  provedor.offices[1].items = {Item(1, "Honorários contábeis", 1962.39), Item(3, "Bonificação contratual", 196.24),
                               Item(4, "Crédito", 0.01), Item(1, "Folha", 0.01)};
  const struct {
    const char *nome;
    Params params;
    Lines esperado;
  } casos[] = {
      {"one column",
       {},
       {"9 Honorários contábeis =1.962,39", "9 Bonificação contratual =-196,24", "9 Crédito =-0,01", "9 Folha =0,01"}},
      {"grouped",
       {{"pSepararTipoServ", "1"}},
       {"9 Serviços prestados=", "9 Honorários contábeis =1.962,39", "9 SubTotal=1.962,39",
        "9 Descontos e bonificações=", "9 Bonificação contratual =-196,24", "9 SubTotal=-196,24",
        "9 Créditos do mês anterior=", "9 Crédito =-0,01", "9 SubTotal=-0,01", "9 Serviços prestados=", "9 Folha =0,01",
        "9 SubTotal=0,01"}},
      {"two columns",
       {{"pColunas", "2"}, {"pPriCol", "1"}},
       {"12 Honorários contábeis =1.962,39|", "12 Bonificação contratual =|-196,24", "12 Crédito =|-0,01",
        "12 Folha =0,01|", "10 1.962,39 (1.962,40|-196,25)"}},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.nome);
    session.reset();
    Params params = c.params;
    params.emplace("pQuantItensNota", "12");
    const auto &r = Run(params);
    Lines linhas;
    for (const std::string &l : Corpo(r))
      if (l.rfind("9 ", 0) == 0 || l.rfind("12 ", 0) == 0 || (l.rfind("10 ", 0) == 0 && l.find('(') != l.npos))
        linhas.push_back(l); // item lines, and the footer with the running column totals
    EXPECT_EQ(linhas, c.esperado);
    for (const TnrwRunEvent *e : r.Sections()) {
      if (e->section == 8) {
        EXPECT_EQ(V(*e, "pValorLiquidoCabecalho"), "1.766,15");
      }
      if (V(*e, "pDescrServicoEscrit") == "Bonificação contratual ") {
        EXPECT_EQ(V(*e, "pValorUnitServNotaItem"), "-196,24");
      }
    }
  }
}

// A body of no lines (or fewer) is a body of one line: the first item prints
// on the first form, not after an empty one.
TEST_F(Itens, ABodyOfNoLinesHasOneLine) {
  Nota(Repetir(2, Item(1, "Serviço", 1)));
  const Lines umaLinha = Corpo(Run({{"pQuantItensNota", "1"}}));
  EXPECT_EQ(umaLinha,
            (Lines{"8", "9 Serviço =1,00", "10 *** 03/03/2025", "|", "8", "9 Serviço =1,00", "10 100,00", "11-"}));
  for (const char *linhas : {"0", "-3"}) {
    session.reset();
    EXPECT_EQ(Corpo(Run({{"pQuantItensNota", linhas}})), umaLinha) << linhas;
  }
}

// The continuous form neither ends the page at an overflow nor clears the
// item values before a blank line.
TEST_F(Itens, TheContinuousFormKeepsGoing) {
  ajustarDefinicao = [](TnrwDefinition &d) { d.name = "nTesRRReciboNotaFiscalCont"; };
  Nota(Repetir(3, Item(1, "Serviço", 1)));
  EXPECT_EQ(Corpo(Run({{"pQuantItensNota", "2"}})),
            (Lines{"8", "9 Serviço =1,00", "9 Serviço =1,00", "10 *** 03/03/2025", "8", "9 Serviço =1,00",
                   "11 Serviço ", "10 100,00", "11- Serviço "}));
}

// The full form of the second invoice shows no amount in words: not the
// first invoice's, which its own footer showed.
TEST_F(Itens, AFullFormShowsNoAmountInWords) {
  provedor.offices[1].invoices = {{{"SerieNS", "A"}, {"NumeroNS", 1}, {"ValorLiquido", 100.0}},
                                  {{"SerieNS", "A"}, {"NumeroNS", 2}, {"ValorLiquido", 30.0}}};
  provedor.offices[1].items = {Item(1, "Honorários", 100), Item(1, "Folha", 10, "A", 2), Item(1, "Folha", 20, "A", 2)};
  Lines rodapes;
  for (const TnrwRunEvent *e : Run({{"pQuantItensNota", "1"}}).Sections())
    if (e->section == 10)
      rodapes.push_back(V(*e, "pValorLiquidoRodape") + " " + V(*e, "pValorLiquidoExtenso"));
  const std::string asteriscos = "* * * * * * * * * * *";
  EXPECT_EQ(rodapes, (Lines{"100,00 cem reais" + asteriscos, "*** ***", "30,00 trinta reais" + asteriscos}));
}

// Each invoice prints its own items; a quote in the series is text. Every
// copy starts its groups afresh.
TEST_F(Itens, EachInvoiceAndCopyItsOwnItems) {
  provedor.offices[1].invoices = {{{"SerieNS", "A"}, {"NumeroNS", 1}, {"ValorBruto", 100.0}},
                                  {{"SerieNS", "O'B"}, {"NumeroNS", 1}, {"ValorBruto", 30.0}}};
  provedor.offices[1].items = {Item(1, "Honorários", 100), Item(1, "Folha", 30, "O'B")};
  const Lines esperado =
      Via(Lines{"9 Serviços prestados=", "9 Honorários =100,00", "9 SubTotal=100,00"} + Brancos(1)) +
      Via(Lines{"9 Serviços prestados=", "9 Honorários =100,00", "9 SubTotal=100,00"} + Brancos(1)) +
      Via(Lines{"9 Serviços prestados=", "9 Folha =30,00", "9 SubTotal=30,00"} + Brancos(1), "30,00") +
      Via(Lines{"9 Serviços prestados=", "9 Folha =30,00", "9 SubTotal=30,00"} + Brancos(1), "30,00");
  EXPECT_EQ(Corpo(Run({{"pQuantItensNota", "4"}, {"pSepararTipoServ", "1"}, {"pQuantCopias", "2"}})), esperado);
}

// The municipal code of the service heads the first block: the invoice's
// first item, or its last one after the walk for hidden reimbursements; it
// is blank from the end of that block.
TEST_F(Itens, MunicipalServiceCodeOfTheFirstBlock) {
  Nota({Item(1, "Honorários", 100), Item(2, "Cartório", 10), Item(3, "Desconto", 20)});
  struct Caso {
    const char *ocultar;
    Lines esperado; // the first block's lines, the second block's, the footer
  } casos[] = {{"0", {"171", "171", "", ""}}, {"1", {"172", "", ""}}};
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.ocultar);
    const auto &r = Run({{"pQuantItensNota", "3"},
                         {"pOcultarRessarcimento", c.ocultar},
                         {"pTipoServicoSegundaColula", "-1"},
                         {"pQtdItensSegundaColuna", "1"}});
    Lines codigos;
    for (const auto *e : r.Sections())
      if (e->section == 9 || e->section == 10)
        codigos.push_back(V(*e, "pCodigoMunicipServico"));
    EXPECT_EQ(codigos, c.esperado);
  }
}

// The series reaches both blocks' filters as text, quote and all.
TEST_F(Itens, AQuoteInTheSeriesSelectsBothBlocks) {
  provedor.offices[1].invoices = {{{"SerieNS", "O'B"}, {"NumeroNS", 1}, {"ValorBruto", 100.0}}};
  provedor.offices[1].items = {Item(1, "Honorários", 100, "O'B"), Item(2, "Cartório", 10, "O'B"),
                               Item(2, "Outra série", 10)};
  EXPECT_EQ(Corpo(Run({{"pQuantItensNota", "2"}, {"pTipoServicoSegundaColula", "2"}, {"pQtdItensSegundaColuna", "2"}})),
            Via(Lines{"9 Honorários =100,00", "11", "9 Cartório =10,00", "11"}));
}

// A blank line of the simple form clears five item values; the others keep
// those of the line before, but for the codes, cleared after the item block.
TEST_F(Itens, ABlankLineClearsFiveItemValues) {
  Row item = Item(1, "Honorários", 100);
  item["UnidServicoEscrit"] = "MÊS";
  Nota({item});
  const auto &r = Run({{"pQuantItensNota", "2"}, {"pColunas", "2"}});
  const auto secoes = r.Sections();
  const auto branco = std::find_if(secoes.begin(), secoes.end(), [](auto *e) { return e->section == 11; });
  ASSERT_NE(branco, secoes.end());
  for (const char *nome : {"pQuantServNotaItem", "pDescrServicoEscrit", "pValorUnitServNotaItem",
                           "pValorTotalServNotaItemCol1", "pValorTotalServNotaItemCol2"})
    EXPECT_EQ(V(**branco, nome), "") << nome;
  EXPECT_EQ(V(**branco, "pCodigoServicoEscrit"), "");
  EXPECT_EQ(V(**branco, "pUnidServNotaItem"), "MÊS");
}

} // namespace
