// The invoice printer's run over small databases through its own data
// provider: offices, copies, the pair gap, page ends, the cash-account
// filter, the print models, the printed marks and the transaction on every
// way out, and the NFS-e variables of a copy.
#include "ImpressaoFixture.h"

#include <algorithm>

#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"

using namespace nrw;
using namespace impressao;

namespace {

using K = TnrwRunEvent::Kind;

std::vector<std::pair<int, int>> Progresso(const TnrwRunRecord &r) {
  std::vector<std::pair<int, int>> out;
  for (const auto *e : r.Of(K::Progress))
    out.emplace_back(e->position, e->total);
  return out;
}

// Offices 1 to 3; office 3 has no invoice of the day. Office 1: two invoices
// of the day, a cancelled one, one of another day and one printed before.
class Escritorios : public Impressao {
protected:
  void SetUp() override {
    CriarEscritorios({1, 2, 3});
    db.insert("CLIENTE", "CODIGOCLIENTE, CODIGOEMPRESA, RAZAOSOCIALCLIENTE, TIPOINSCR",
              {{10, 100, "Alfa Ltda", 2}, {20, 200, "Beta Ana", 1}});
    Notas({{1, "A", 1, 10, "2025-03-03", 0, "0"},
           {1, "A", 2, 20, "2025-03-03", 0, "0"},
           {1, "A", 3, 10, "2025-03-03", 0, "1"},
           {1, "A", 4, 10, "2025-03-04", 0, "0"},
           {1, "B", 1, 20, "2025-03-03", 1, "0"},
           {2, "A", 1, 10, "2025-03-03", 0, "0"},
           {3, "A", 1, 10, "2025-02-03", 0, "0"}});
  }
};

TEST_F(Escritorios, TwoCopiesOfEveryInvoiceOfTheDayAreMarkedAndCommitted) {
  const auto &r = Run({{"pDataEmissao", "03/03/2025"}, {"pQuantCopias", "2"}});
  EXPECT_EQ(Linhas(r), (Lines{"8 000001 1", "11", "10", "11-", "8 000001 2", "11", "10", "11-",    // office 1, A 1
                              "8 000002 1", "11", "10", "11-", "8 000002 2", "11", "10", "11-",    // A 2
                              "8 000001 1", "11", "10", "11-", "8 000001 2", "11", "10", "11-",    // B 1
                              "8 000001 1", "11", "10", "11-", "8 000001 2", "11", "10", "11-"})); // office 2
  // Offices with invoices count, against all offices.
  EXPECT_EQ(Progresso(r), (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}}));
  EXPECT_FALSE(nDMConexao()->InTransaction());
  EXPECT_EQ(Marcas(), "1/A/1=1 1/A/2=1 1/A/3=0 1/A/4=0 1/B/1=1 2/A/1=1 3/A/1=0");
}

TEST_F(Escritorios, EveryCopyOnAPageOfItsOwn) {
  const auto &r =
      Run({{"pDataEmissao", "03/03/2025"}, {"pQuantCopias", "2"}, {"pNota", "1"}, {"pCodigoClienteTela", "20"}});
  EXPECT_EQ(Linhas(r), (Lines{"8 000002 1", "11", "10", "11-", "|", "8 000002 2", "11", "10", "11-", "|",
                              "8 000001 1", "11", "10", "11-", "|", "8 000001 2", "11", "10", "11-", "|"}));
  EXPECT_EQ(Marcas(), "1/A/1=0 1/A/2=1 1/A/3=0 1/A/4=0 1/B/1=1 2/A/1=0 3/A/1=0");
}

TEST_F(Escritorios, FewerThanOneCopyPrintsOne) {
  for (const char *copias : {"0", "-3"}) {
    SCOPED_TRACE(copias);
    const auto &r = Run({{"pDataEmissao", "03/03/2025"}, {"pCodigoClienteTela", "10"}, {"pQuantCopias", copias}});
    EXPECT_EQ(Linhas(r), (Lines{"8 000001 1", "11", "10", "11-", "8 000001 1", "11", "10", "11-"}));
  }
}

TEST_F(Escritorios, CancelledInvoicesOnlyWhenAskedFor) {
  const auto &r = Run({{"pDataEmissao", "03/03/2025"},
                       {"pSerieNota", "A"},
                       {"pNotaInicial", "2"},
                       {"pNotaFinal", "3"},
                       {"pExibirCancelada", "1"}});
  EXPECT_EQ(Linhas(r), (Lines{"8 000002 1", "11", "10", "11-", "8 000003 1", "11", "10", "11-"}));
}

TEST_F(Escritorios, NotYetPrintedOnly) {
  const auto &r = Run({{"pSomenteNaoImpressas", "1"},
                       {"pDataIniImpressa", "01/03/2025"},
                       {"pDataFinImpressa", "31/03/2025"},
                       {"pCodigoClienteTela", "20"}});
  EXPECT_EQ(Linhas(r), (Lines{"8 000002 1", "11", "10", "11-"})); // B 1 was printed before
}

// Two invoices per sheet: the first copy of each pair is followed by the gap.
TEST_F(Escritorios, GapBetweenTheTwoInvoicesOfASheet) {
  struct Caso {
    const char *linhas;
    Lines esperado;
  } casos[] = {
      {"3", {"8 000001 1", "11",         "10",         "11-", "11",  "11",  "11", "8 000001 2", "11",         "10",
             "11-",        "8 000001 3", "11",         "10",  "11-", "11",  "11", "11",         "8 000001 4", "11",
             "10",         "11-",        "8 000001 5", "11",  "10",  "11-", "11", "11",         "11"}},
      {"x", {"8 000001 1", "11",         "10",         "11-", "11",  "8 000001 2", "11",         "10",
             "11-",        "8 000001 3", "11",         "10",  "11-", "11",         "8 000001 4", "11",
             "10",         "11-",        "8 000001 5", "11",  "10",  "11-",        "11"}},
      {"0", {"8 000001 1", "11",  "10",         "11-", "8 000001 2", "11",  "10",         "11-", "8 000001 3", "11",
             "10",         "11-", "8 000001 4", "11",  "10",         "11-", "8 000001 5", "11",  "10",         "11-"}},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.linhas);
    session.reset(); // the pair counter lives as long as the host's instance
    const auto &r =
        Run({{"pDataEmissao", "03/03/2025"}, {"pSerieNota", "B"}, {"pQuantCopias", "5"}, {"pLinhasMeioRel", c.linhas}});
    EXPECT_EQ(Linhas(r), c.esperado);
  }
}

// Only the simple model clears the item values before a blank line.
TEST_F(Escritorios, PrintModelFromTheDefinitionsName) {
  struct Caso {
    const char *nome;
    bool limpa;
  } casos[] = {
      {"nTesRRReciboNotaFiscal", true},
      {"nTesRRReciboNotaFiscalGrafLogotipo", false},
      {"nTesRRReciboNotaFiscalGraf", false},
      {"ntesrrrecibonotafiscalcont2", false},
      {"OutroFormulario", true},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nome);
    session.reset();
    ajustarDefinicao = [&c](TnrwDefinition &d) { d.name = c.nome; };
    Sessao().Report().GetParams()->SetValues("pDescrServicoEscrit", "item anterior");
    const auto &r = Run({{"pDataEmissao", "03/03/2025"}, {"pSerieNota", "B"}});
    const auto sections = r.Sections();
    const auto spacer = std::find_if(sections.begin(), sections.end(), [](auto *e) { return e->section == 11; });
    ASSERT_NE(spacer, sections.end());
    EXPECT_EQ(V(**spacer, "pDescrServicoEscrit"), c.limpa ? "" : "item anterior");
  }
}

TEST_F(Impressao, NoOfficeOpensNoTransactionAndWritesNothing) {
  Notas({{1, "A", 1, 10, "2025-03-03", 0, "0"}});
  Sessao();
  // Work of the caller's, pending on the connection: the run neither commits it nor opens its own.
  nDMConexao()->StartTransaction(1);
  const auto &r = Run({{"pDataEmissao", "03/03/2025"}});
  EXPECT_TRUE(nDMConexao()->InTransaction());
  EXPECT_TRUE(r.Sections().empty());
  nDMConexao()->Rollback(1);
  EXPECT_EQ(Marcas(), "1/A/1=0");
}

// Invoices 1 to 6 of one office, their accounts in the three columns the
// filter looks at, first non-null first.
class Contas : public Impressao {
protected:
  void SetUp() override {
    CriarEscritorios({1});
    db.insert("CLIENTE", "CODIGOCLIENTE, CODIGOEMPRESA", {{10, 100}, {20, 200}, {30, 300}, {40, 400}});
    db.insert("CAIXACONTA", "CODIGOCAIXACONTA, DESCRCAIXACONTA", {{7, "Banco"}, {8, "Caixa"}});
    // The client's contract account.
    db.insert("SERVICOCONTRATO", "CODIGOESCRIT, CODIGOCLIENTE, CODIGOCAIXACONTA", {{1, 10, 7}, {1, 20, 7}, {1, 30, 8}});
    Notas({{1, "A", 1, 10, "2025-03-03", 0, "0"},
           {1, "A", 2, 20, "2025-03-03", 0, "0"},
           {1, "A", 3, 20, "2025-03-03", 0, "0"},
           {1, "A", 4, 30, "2025-03-03", 0, "0"},
           {1, "A", 5, 40, "2025-03-03", 0, "0"}});
    // A 1 and A 2 have receivables of their own: account 7, then account 8
    // (its contract's 7 is not looked at). A 3 falls back to the contract.
    db.insert("CONTARECEBER", "CODIGOESCRIT, NUMERODCTOCR, SERIENS, NUMERONS, DATAVCTOCR, CODIGOCAIXACONTA",
              {{1, "A1", "A", 1, "2025-03-10", 7},
               {1, "A2-2", "A", 2, "2025-04-10", 7},
               {1, "A2-1", "A", 2, "2025-03-10", 8}});
  }
};

TEST_F(Contas, OtherAccountsAreSkippedAndDoNotCountForTheGap) {
  const auto &r = Run({{"pDataEmissao", "03/03/2025"}, {"pCodigoCaixaContaTela", "7"}, {"pLinhasMeioRel", "1"}});
  // A 1 (its receivable), A 3 (its contract); A 2's first receivable is of account 8,
  // A 4's contract is account 8, A 5 has no account.
  EXPECT_EQ(Linhas(r), (Lines{"8 000001 1", "11", "10", "11-", "11", "8 000003 1", "11", "10", "11-"}));
  EXPECT_EQ(Marcas(), "1/A/1=1 1/A/2=0 1/A/3=1 1/A/4=0 1/A/5=0");
  const auto &todas = Run({{"pDataEmissao", "03/03/2025"}, {"pCodigoCaixaContaTela", "0"}, {"pLinhasMeioRel", ""}});
  const auto secoes = todas.SectionNumbers();
  EXPECT_EQ(std::count(secoes.begin(), secoes.end(), 8), 5);
}

// A cash invoice goes by its own account before its contract's: A 6 (its
// own 7, its contract's 8) and A 7 (its own 8, its contract's 7).
TEST_F(Contas, ACashInvoiceGoesByItsOwnAccount) {
  db.insert("SERVICONOTA",
            "CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, VISTAPRAZO, CODIGOCAIXACONTA",
            {{1, "A", 6, 30, "2025-03-04", 1, 7}, {1, "A", 7, 10, "2025-03-04", 1, 8}});
  struct Caso {
    const char *conta;
    Lines linhas;
    const char *marcas;
  } casos[] = {
      {"7", {"8 000006 1", "11", "10", "11-"}, "1/A/6=1 1/A/7=0"},
      {"8", {"8 000007 1", "11", "10", "11-"}, "1/A/6=1 1/A/7=1"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.conta);
    EXPECT_EQ(Linhas(Run({{"pDataEmissao", "04/03/2025"}, {"pCodigoCaixaContaTela", c.conta}})), c.linhas);
    EXPECT_EQ(Marcas(), std::string("1/A/1=0 1/A/2=0 1/A/3=0 1/A/4=0 1/A/5=0 ") + c.marcas);
  }
}

// A copy whose printing fails is not marked; the copies before it are, and
// the run's transaction is committed on the way out.
struct Interrompe : TObject {
  int cabecalhos = 0;
  void DepoisSecao(TObject *, int secao) {
    if (secao == 8 && ++cabecalhos == 2)
      throw Exception("impressora sem papel");
  }
};

TEST_F(Escritorios, AnErrorKeepsTheMarksBeforeIt) {
  Interrompe interrompe;
  Sessao().Report().SetOnAfterSection(TnOnAfterSection::Of(&interrompe, &Interrompe::DepoisSecao));
  try {
    Run({{"pDataEmissao", "03/03/2025"}});
    FAIL() << "the error must reach the host";
  } catch (const Exception &e) {
    EXPECT_STREQ(e.what(), "impressora sem papel");
  }
  Sessao().Report().SetOnAfterSection({});
  EXPECT_FALSE(nDMConexao()->InTransaction());
  EXPECT_EQ(Marcas(), "1/A/1=1 1/A/2=0 1/A/3=0 1/A/4=0 1/B/1=1 2/A/1=0 3/A/1=0");
  // The spacer's objects show again for the next run.
  const auto &r = Run({{"pDataEmissao", "03/03/2025"}, {"pSerieNota", "B"}, {"pLinhasMeioRel", "1"}});
  EXPECT_EQ(Linhas(r), (Lines{"8 000001 1", "11", "10", "11-", "11"}));
}

TEST_F(Escritorios, BadInputEndsTheRunBeforeAnythingIsPrinted) {
  struct Caso {
    Params params;
    const char *mensagem;
  } casos[] = {
      {{{"pDataEmissao", "03/03/2025"}, {"pCodigoClienteTela", "10;x"}}, "Lista de inclusão inválida"},
      {{{"pDataEmissao", "03/03/2025"}, {"pListarImpostos", ""}}, "is not a valid integer"},
      {{{"pDataEmissao", "03/03/2025"}, {"pListarImpostos", "um"}}, "is not a valid integer"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.mensagem);
    try {
      Run(c.params);
      ADD_FAILURE() << "no error";
    } catch (const EConvertError &e) {
      EXPECT_NE(std::string(e.what()).find(c.mensagem), std::string::npos) << e.what();
    }
    EXPECT_TRUE(Sessao().Report().Record().Sections().empty());
    EXPECT_FALSE(nDMConexao()->InTransaction());
    EXPECT_EQ(Marcas(), "1/A/1=0 1/A/2=0 1/A/3=0 1/A/4=0 1/B/1=1 2/A/1=0 3/A/1=0");
    Sessao().Report().GetParams()->SetValues("pCodigoClienteTela", "");
    Sessao().Report().GetParams()->SetValues("pListarImpostos", "3");
  }
}

// The NFS-e variables of a copy: the office's coded settings and the
// invoice's complement in words, and the federal service-list caption of its
// first item. One series holds a quote.
class NFSe : public Impressao {
protected:
  void SetUp() override {
    CriarEscritorios({1});
    db.insert("CFGESCRITORIO", "CODIGOESCRIT, NATUREZAOPERACAO, REGIMEESPECIALTRIBUTACAO, SITUACAOTRIBUTARIAIPM",
              {{1, 2, 3, "R"}});
    db.insert("SERVICOMUNICIPAL", "ID, CODIGO, DESCRICAO, TIPO",
              {{1, 1719, "Contabilidade", 0},
               {2, 1719, "Contabilidade (outra)", 0},
               {3, 1701, "Assessoria", 0},
               {4, 9001, "Lista do município", 1}});
    Notas({{1, "A", 1, 10, "2025-03-03", 0, "0"},
           {1, "O'B", 2, 10, "2025-03-03", 0, "0"},
           {1, "C", 3, 10, "2025-03-03", 0, "0"},
           {1, "C", 4, 10, "2025-03-03", 0, "0"}});
    db.insert("SERVICONOTACOMPLEM",
              "CODIGOESCRIT, SERIENS, NUMERONS, NATUREZAOPERACAOCOMPLEM, REGIMEESPECIALTRIBCOMPLEM, "
              "SITUACAOTRIBIPMCOMPLEM, CODIGOTRIBMUNICCOMPLEM",
              {{1, "A", 1, 4, 5, "I", "17.19"}, {1, "O'B", 2, 9, nullptr, "x", nullptr}});
    // Items: the first item of each invoice decides the caption.
    db.insert("SERVICONOTAITEM", "CODIGOESCRIT, SERIENS, NUMERONS, CODIGOSERVICOESCRIT, CODIGOMUNICIPAL",
              {{1, "A", 1, 1, 1719},
               {1, "A", 1, 2, 1701},
               {1, "O'B", 2, 1, 1701},
               {1, "C", 3, 1, nullptr},
               {1, "C", 4, 1, 9001}});
  }
};

TEST_F(NFSe, SettingsAndComplementInWords) {
  const auto &r = Run({{"pDataEmissao", "03/03/2025"}, {"pQuantItensNota", "12"}}); // one header per invoice
  std::vector<std::string> vistas;
  for (const auto *e : r.Sections())
    if (e->section == 8)
      vistas.push_back(V(*e, "pNumeroNota") + "|" + V(*e, "pCfgNaturezaOperacao") + "|" +
                       V(*e, "pCfgSituacaoTribtIPM") + "|" + V(*e, "pComplemCodigoTributacaoMunic") + "|" +
                       V(*e, "pComplemCfgNaturezaoOperacao") + "|" + V(*e, "pComplemCfgRegimeEspecialTrib") + "|" +
                       V(*e, "pComplemCfgSituacaoTributaria") + "|" + V(*e, "pComplemItemListaServico"));
  const std::string office = "Tributação fora do município|Tributada com ISS retido|";
  EXPECT_EQ(vistas,
            (std::vector<std::string>{
                "000001|" + office + "17.19|Imune|Microempreendedor individual (MEI)|Isenta|1719 - Contabilidade",
                "000003|" + office + "||||",                  // an item without a code
                "000004|" + office + "||||",                  // a code of another list
                "000002|" + office + "||||1701 - Assessoria", // codes without a line: no words
            }));
  EXPECT_EQ(Marcas(), "1/A/1=1 1/C/3=1 1/C/4=1 1/O'B/2=1");
}

} // namespace
