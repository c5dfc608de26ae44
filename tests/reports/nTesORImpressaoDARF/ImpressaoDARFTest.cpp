// DARF slips from rows handed over by reference: the fifteen variables, the
// copies two to a page, the stop, and the references and rows it refuses.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ReportFixture.h"
#include "data/ClientDataSet.h"
#include "rtl/Exceptions.h"
#include "rtl/Reference.h"

using namespace nrw;
using namespace nrw::test;

namespace {

using K = TnrwRunEvent::Kind;

// String columns of the slip's data set; `guias` defines each as ftString unless it is the one
// left out.
const char *const kTextos[] = {"Nome",       "Telefone",   "Inscricao", "CodigoReceita", "NumeroReferencia",
                               "Observacao", "TipoImposto"};
// Date columns, defined as ftDate and filled through Variant::FromDate.
const char *const kDatas[] = {"PeriodoApuracao", "DataVcto"};
// Amount columns, defined as ftFloat.
const char *const kValores[] = {"ValorPrincipal", "ValorMulta",  "ValorJurosEncargos",
                                "ValorTotal",     "BaseCalculo", "ValorMinimo"};

// One slip's values with defaults, so a test sets only the fields it checks; with these defaults
// the principal and the total are both 465.
struct Guia {
  std::string nome = "Alfa Ltda", telefone = "(11) 3333-4444", inscricao = "11222333000181", receita = "5952",
              referencia = "0", observacao = "Retenção de março", tipo = "PIS/COFINS/CSLL";
  TDateTime periodo = EncodeDate(2025, 3, 31), vencimento = EncodeDate(2025, 4, 18);
  double principal = 465.0, multa = 0, juros = 0, total = 465.0, base = 10000.0, minimo = 10.0;
};

// Runs the report "nTesORImpressaoDARF" through the shared ReportFixture.
class ImpressaoDARF : public ReportFixture {
protected:
  ImpressaoDARF() : ReportFixture("nTesORImpressaoDARF") {}

  // The slips as the starting process hands them over; `sem` names a column left out.
  void guias(const std::vector<Guia> &lista, const std::string &sem = "") {
    // Each call replaces the data set and destroys the one before, so a reference text taken
    // earlier then points to a freed object.
    dados = std::make_unique<TnClientDataSet>();
    TFieldDefs &defs = dados->FieldDefs();
    // The three loops skip the column named by `sem`, so a test can build a set that lacks exactly
    // one column.
    for (const char *c : kTextos)
      if (sem != c)
        defs.Add(c, ftString);
    for (const char *c : kDatas)
      if (sem != c)
        defs.Add(c, ftDate);
    for (const char *c : kValores)
      if (sem != c)
        defs.Add(c, ftFloat);
    // The fields are defined first and the set is then created, so every Append below has those
    // columns.
    dados->CreateDataSet();
    for (const Guia &g : lista) {
      dados->Append();
      const std::pair<const char *, Variant> valores[] = {{"Nome", g.nome},
                                                          {"Telefone", g.telefone},
                                                          {"Inscricao", g.inscricao},
                                                          {"CodigoReceita", g.receita},
                                                          {"NumeroReferencia", g.referencia},
                                                          {"Observacao", g.observacao},
                                                          {"TipoImposto", g.tipo},
                                                          {"PeriodoApuracao", Variant::FromDate(g.periodo)},
                                                          {"DataVcto", Variant::FromDate(g.vencimento)},
                                                          {"ValorPrincipal", g.principal},
                                                          {"ValorMulta", g.multa},
                                                          {"ValorJurosEncargos", g.juros},
                                                          {"ValorTotal", g.total},
                                                          {"BaseCalculo", g.base},
                                                          {"ValorMinimo", g.minimo}};
      for (const auto &[coluna, valor] : valores)
        if (TField *f = dados->FindField(coluna))
          f->SetValue(valor);
      dados->Post();
    }
  }
  // Builds n default slips that differ only in name, "Cliente 1" to "Cliente n", so a test can
  // tell which rows printed.
  std::vector<Guia> varias(int n) {
    std::vector<Guia> out(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
      out[static_cast<size_t>(i)].nome = "Cliente " + std::to_string(i + 1);
    return out;
  }

  // The data set's reference text is passed only when the test has not set pReferClientDataSet
  // itself, so the reference tests can supply bad texts.
  TnrwRunRecord &imprimir(Params p = {}) {
    if (!p.count("pReferClientDataSet"))
      p["pReferClientDataSet"] = ReferenceText(dados.get());
    return run(p);
  }

  // h page header, 8 a slip, / a requested page end, ~ a full page, pN progress.
  static std::string trilha(const TnrwRunRecord &r) {
    std::string t;
    for (const auto &e : r.events) {
      if (e.kind == K::Section)
        t += e.section == 1 ? "h" : std::to_string(e.section);
      else if (e.kind == K::PageEnd)
        t += e.detail == "pending" ? "/" : e.detail == "overflow" ? "~" : "!";
      else if (e.kind == K::Progress)
        t += " p" + std::to_string(e.position) + " ";
    }
    return t;
  }

  // Held by the fixture and not by the run, so a test can check its position after the report is
  // done.
  std::unique_ptr<TnClientDataSet> dados;
};

// Runs the same three slips once for each pQtdPaginas value.
TEST_F(ImpressaoDARF, CopiesComeTwoToAPageAndTheCountRestartsPerSlip) {
  guias(varias(3));
  struct Case {
    // Empty, non-numeric, negative and "1" all give one copy: two slips fill a page and the third
    // overflows ("~"). "0" and "-2" print nothing but still report progress for each row.
    const char *copias, *trilha;
  } cases[] = {
      {"", "h8 p1 8 p2 ~h8 p3 "},
      {"abc", "h8 p1 8 p2 ~h8 p3 "},
      {"-1", "h8 p1 8 p2 ~h8 p3 "},
      {"1", "h8 p1 8 p2 ~h8 p3 "},
      {"2", "h88 p1 /h88 p2 /h88 p3 /"},
      // the third copy shares its page with the next slip's first
      {"3", "h88/h8 p1 8~h8/h8 p2 8~h8/h8 p3 "},
      {"0", " p1  p2  p3 "},
      {"-2", " p1  p2  p3 "},
  };
  // The failure message names the pQtdPaginas value being tested.
  for (const auto &c : cases)
    EXPECT_EQ(trilha(imprimir({{"pQtdPaginas", c.copias}})), c.trilha) << "pQtdPaginas '" << c.copias << "'";
}

// The name and the tax's name print whole, going on under themselves inside
// the box (its column divider kept) on the lines the slip leaves free: two
// slips of a page still fit it.
TEST_F(ImpressaoDARF, NamesGoOnUnderThemselvesInsideTheBox) {
  // Both texts are too long for one line of the box, so each wraps onto a second line.
  Guia g;
  g.nome = "Rodrigues & Martins Escola de Idiomas EIRELI";
  g.tipo = "IRRF - Remuneração de serviços profissionais";
  guias({g});
  const TnrwRunRecord &r = imprimir({{"pQtdPaginas", "2"}});
  // Even with the wrapped lines, both copies fit on one page before the requested page end.
  EXPECT_EQ(trilha(r), "h88 p1 /");
  // Index 0 is the page header, so index 1 is the first copy of the slip.
  const std::vector<std::string> &linhas = r.Sections().at(1)->lines;
  const std::vector<std::string> esperadas[] = {
      {"| Rodrigues & Martins Escola de Idiomas       |                                |",
       "| EIRELI                                      |                                |"},
      {"| IRRF - Remuneração de serviços              |                         465,00 |",
       "| profissionais                               |                                |"},
  };
  // Each pair is a wrapped line and the line directly below it.
  for (const auto &par : esperadas) {
    const auto em = std::find(linhas.begin(), linhas.end(), par[0]);
    ASSERT_NE(em, linhas.end()) << par[0];
    ASSERT_NE(em + 1, linhas.end());
    EXPECT_EQ(*(em + 1), par[1]);
  }
  // The slip keeps its 26 lines, because the wrapped text uses lines that would otherwise stay
  // free.
  EXPECT_EQ(linhas.size(), 26u);
}

// Checks the text of each of the fifteen variables on one slip.
TEST_F(ImpressaoDARF, TheFifteenVariablesOfASlip) {
  Guia g;
  g.referencia = "0001234";
  g.multa = 12.5;
  g.juros = 3.25;
  g.total = 12345678901.5;
  guias({g});
  // pImpValorTotal "1" makes the total print.
  const TnrwRunRecord &r = imprimir({{"pImpValorTotal", "1"}});
  // Only a page header (1) and a single slip (8) are printed.
  ASSERT_EQ(r.SectionNumbers(), (std::vector<int>{1, 8}));
  const TnrwRunEvent &e = *r.Sections()[1];
  // Dates print as dd/mm/yyyy and amounts with "." for thousands and "," for decimals; the
  // reference keeps its leading zeros. The total, 12345678901.5, is larger than a 32-bit integer
  // and still prints in full.
  const std::pair<const char *, const char *> esperado[] = {
      {"pNome", "Alfa Ltda"},
      {"pTelefone", "(11) 3333-4444"},
      {"pPeriodoApuracao", "31/03/2025"},
      {"pInscrFederalCliente", "11222333000181"},
      {"pCodigoReceita", "5952"},
      {"pNumeroRefer", "0001234"},
      {"pDataVcto", "18/04/2025"},
      {"pValorPrincipal", "465,00"},
      {"pValorMulta", "12,50"},
      {"pValorJurosEncargos", "3,25"},
      {"pValorTotal", "12.345.678.901,50"},
      {"pObservacao", "Retenção de março"},
      {"pTipoImposto", "PIS/COFINS/CSLL"},
      {"pBaseCalculo", "10.000,00"},
      {"pValorMinimo", "10,00"},
  };
  for (const auto &[nome, valor] : esperado)
    EXPECT_EQ(V(e, nome), valor) << nome;
}

// A zero fine, zero interest, zero base and the reference "0" all print empty. The total prints
// only when pImpValorTotal is "1"; "2", "0", empty and "x" hide it.
TEST_F(ImpressaoDARF, ZerosPrintEmptyAndTheTotalOnlyWhenAsked) {
  Guia g;
  g.multa = 0;
  g.juros = 0;
  g.referencia = "0";
  g.base = 0;
  guias({g});
  struct Case {
    const char *impTotal, *total;
  } cases[] = {{"1", "465,00"}, {"2", ""}, {"0", ""}, {"", ""}, {"x", ""}};
  for (const auto &c : cases) {
    const TnrwRunEvent &e = *imprimir({{"pImpValorTotal", c.impTotal}}).Sections()[1];
    EXPECT_EQ(V(e, "pValorTotal"), c.total) << "pImpValorTotal '" << c.impTotal << "'";
    EXPECT_EQ(V(e, "pValorMulta"), "");
    EXPECT_EQ(V(e, "pValorJurosEncargos"), "");
    EXPECT_EQ(V(e, "pNumeroRefer"), "");
    EXPECT_EQ(V(e, "pBaseCalculo"), "");
    EXPECT_EQ(V(e, "pValorPrincipal"), "465,00");
  }
}

// The handler returns true at position 3 of 10, which stops the run.
TEST_F(ImpressaoDARF, AStopEndsTheRunAtOnceAndTheRowsStayWhereTheRunLeftThem) {
  guias(varias(10));
  sessao().Report().SetProgressHandler([](int posicao, int total) { return posicao == 3 && total == 10; });
  const TnrwRunRecord &r = imprimir({{"pQtdPaginas", "1"}});
  // The run stops right after the third row: three progress events, and only the first three
  // clients are printed.
  EXPECT_EQ(r.Count(K::Progress), 3u);
  std::vector<std::string> nomes;
  for (const TnrwRunEvent *e : r.Sections())
    if (e->section == 8)
      nomes.push_back(V(*e, "pNome"));
  EXPECT_EQ(nomes, (std::vector<std::string>{"Cliente 1", "Cliente 2", "Cliente 3"}));
  // A stop adds no message to the run.
  EXPECT_TRUE(r.Messages().empty());
  // The data set stays on the third row where the stop left it.
  EXPECT_EQ(dados->RecNo(), 3);

  // With no handler, the second run goes through to the end of the data.
  sessao().Report().SetProgressHandler(nullptr);
  imprimir();
  EXPECT_TRUE(dados->Eof()) << "not rewound, not freed";
}

// Covers one text column, the reference column, a date column and an amount column.
TEST_F(ImpressaoDARF, AMissingColumnFailsBeforeAnythingPrints) {
  for (const char *coluna : {"Nome", "NumeroReferencia", "DataVcto", "ValorMinimo"}) {
    guias(varias(2), coluna);
    try {
      imprimir();
      // Reached only if the run did not throw.
      ADD_FAILURE() << coluna;
    } catch (const EDatabaseError &e) {
      EXPECT_EQ(std::string(e.what()), std::string("Field '") + coluna + "' not found");
    }
    // Nothing was printed before the error.
    EXPECT_TRUE(sessao().Report().Record().Sections().empty()) << coluna;
  }
}

// An empty data set and the reference "0" both print nothing and do not throw.
TEST_F(ImpressaoDARF, ReferencesThatHoldNoSlips) {
  guias({});
  EXPECT_TRUE(imprimir().Sections().empty()) << "an empty data set";
  EXPECT_TRUE(imprimir({{"pReferClientDataSet", "0"}}).Sections().empty());
  // Texts that are not numbers fail to convert and throw EConvertError.
  for (const char *texto : {"", "abc", "12x"}) {
    EXPECT_THROW(imprimir({{"pReferClientDataSet", texto}}), EConvertError) << "'" << texto << "'";
    EXPECT_TRUE(sessao().Report().Record().Sections().empty());
  }
  guias(varias(1));
  // Three bad references: an object of another class, a freed data set, and a number that is not
  // an object. Each must throw some Exception without printing anything.
  const std::string outraClasse = ReferenceText(&sessao().Report());
  const std::string liberado = ReferenceText(dados.get());
  // Frees the data set, so `liberado` now refers to a freed object.
  dados.reset();
  for (const std::string &texto : {outraClasse, liberado, std::string("2000000000")}) {
    EXPECT_THROW(imprimir({{"pReferClientDataSet", texto}}), Exception) << texto;
    EXPECT_TRUE(sessao().Report().Record().Sections().empty());
  }
}

} // namespace
