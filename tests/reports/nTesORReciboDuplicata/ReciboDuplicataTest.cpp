// The receipt for bills received run through its plug-in: the provider per
// office, receipts per row or per client, the amounts, the sentence and its
// clauses, the date line, the copies, a cancel, and the dialog's filter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../host/HostRun.h"
#include "LarguraFormulario.h"
#include "ReportFixture.h"
#include "engine/Dialog.h"
#include "engine/Modules.h"
#include "providers/TnTesDPGerarReciboDuplicata.h"
#include "rtl/Rtl.h"

using namespace nrw;

namespace {

using test::Com;
using test::Params;
using test::V;
using K = TnrwRunEvent::Kind;
using Lista = std::vector<std::string>;

// The provider as made by name, noting what it was given; it cancels on the
// office `cancelarEm`.
class ProvedorEspiao : public TnTesDPGerarReciboDuplicata {
public:
  ~ProvedorEspiao() override { ++liberados; }
  void Executar() override {
    std::string linha;
    for (const char *n : {"pCodigoEscrit", "pNumeroDcto", "pDataInicial", "pDataFinal"})
      linha += Params()->GetValues(n) + "|";
    execucoes.push_back(linha);
    referencia = Params()->GetValues("pReferReport");
    if (Params()->GetValues("pCodigoEscrit") == cancelarEm) {
      SetCancelado(true);
      return;
    }
    TnTesDPGerarReciboDuplicata::Executar();
  }
  static inline Lista execucoes;
  static inline std::string referencia, cancelarEm;
  static inline int liberados = 0;
};

// Office 1 (clients 10 Alfa, 20 Beta) and office 2 (client 10); the
// receipts each test needs.
class ReciboDuplicata : public test::ReportFixture {
protected:
  ReciboDuplicata() : ReportFixture("nTesORReciboDuplicata") {}
  void SetUp() override {
    RegisterModuleClass<ProvedorEspiao>("TnTesDPGerarReciboDuplicata");
    ProvedorEspiao::execucoes.clear();
    ProvedorEspiao::cancelarEm.clear();
    ProvedorEspiao::liberados = 0;
    db.insert("ESCRITORIO", "CODIGOESCRIT", {{1}, {2}});
    db.insert("PESSOAFINANCEIRO", "CODIGOPESSOAFIN, NOME, INSCFEDERAL",
              {{1, "Escritório Centro", "11222333000181"}, {2, "Escritório Norte", "44555666000199"}});
    db.insert("CLIENTE", "CODIGOCLIENTE, RAZAOSOCIALCLIENTE", {{10, "Alfa Ltda"}, {20, "Beta SA"}});
    db.insert(
        "CONTARECEBER", "CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, VALORCR",
        {{1, "A1", 10, 100.0}, {1, "A2", 10, 200.0}, {1, "A3", 10, 300.0}, {1, "B1", 20, 500.0}, {2, "N1", 10, 700.0}});
  }
  void TearDown() override {
    RegisterModuleClass<TnTesDPGerarReciboDuplicata>("TnTesDPGerarReciboDuplicata");
    ReportFixture::TearDown();
  }

  // Receipts: office, document, sequence, date, received, fine, interest, discount, fee.
  void recebimentos(const std::vector<DbRow> &rows) {
    db.insert("CONTARECEBIDA",
              "CODIGOESCRIT, NUMERODCTOCR, SEQCR, DATARCTOCR, VALORRCTOCR, MULTARCTOCR, JURORCTOCR, DESCONTORCTOCR, "
              "VALORTARIFA",
              rows);
  }
};

const Params kBase = {{"pDataInicial", "01/03/2025"},   {"pDataFinal", "31/03/2025"}, {"pNumeroDcto", ""},
                      {"pAgruparReciboDuplicata", "0"}, {"pQuantCopias", "1"},        {"pImprimirData", "1"}};
const Params kAgrupado = Com(kBase, {{"pAgruparReciboDuplicata", "1"}});

std::vector<const TnrwRunEvent *> Recibos(const TnrwRunRecord &r) {
  std::vector<const TnrwRunEvent *> out;
  for (const TnrwRunEvent &e : r.events)
    if (e.kind == K::Section && e.section == 8)
      out.push_back(&e);
  return out;
}

// "client: documents / received / original" of every receipt printed.
Lista Resumo(const TnrwRunRecord &r) {
  Lista out;
  for (const TnrwRunEvent *e : Recibos(r))
    out.push_back(V(*e, "pCodigoCliente") + ": " + V(*e, "pNumeroDctoCR") + " / " + V(*e, "pValorReceb") + " / " +
                  V(*e, "pValorCR"));
  return out;
}

} // namespace

TEST_F(ReciboDuplicata, OneReceiptPerRowWithoutGrouping) {
  recebimentos({{1, "A1", 1, "2025-03-01", 10.0, 0.0, 0.0, 0.0, 0.0},
                {1, "A2", 1, "2025-03-05", 20.0, 0.0, 0.0, 0.0, 0.0},
                {1, "A3", 1, "2025-03-10", 30.0, 0.0, 0.0, 0.0, 0.0}});
  auto &r = run(kBase);
  EXPECT_EQ(Resumo(r),
            (Lista{"10: A1 / R$ 10,00 / R$ 100,00", "10: A2 / R$ 20,00 / R$ 200,00", "10: A3 / R$ 30,00 / R$ 300,00"}));
  const TnrwRunEvent &e = *Recibos(r)[1];
  EXPECT_EQ(V(e, "pRazaoSocial"), "Alfa Ltda");
  EXPECT_EQ(V(e, "pDataVcto"), "05/03/2025");
  EXPECT_EQ(V(e, "pTexto"), "Declaro que recebi(emos) de Alfa Ltda, a quantia de R$ 20,00 referente ao documento A2 "
                            "com valor original de R$ 200,00.");
  EXPECT_EQ(V(e, "pValorRecebExt"), "vinte Reais");
  EXPECT_EQ(V(e, "pDataExtenso"), "5 de março de 2025");
}

// Clients A, A, B: A's receipt lists both documents in the plural.
TEST_F(ReciboDuplicata, OneReceiptPerClientWhenGrouped) {
  recebimentos({{1, "A1", 1, "2025-03-10", 100.0, 0.0, 0.0, 0.0, 0.0},
                {1, "A2", 1, "2025-03-05", 150.0, 0.0, 0.0, 0.0, 0.0},
                {1, "B1", 1, "2025-03-07", 500.0, 0.0, 0.0, 0.0, 0.0}});
  auto &r = run(kAgrupado);
  EXPECT_EQ(Resumo(r), (Lista{"10: A1,A2 / R$ 250,00 / R$ 300,00", "20: B1 / R$ 500,00 / R$ 500,00"}));
  const TnrwRunEvent &a = *Recibos(r)[0];
  EXPECT_EQ(V(a, "pTexto"), "Declaro que recebi(emos) de Alfa Ltda, a quantia de R$ 250,00 referente aos documentos "
                            "A1,A2 com valores originais de R$ 300,00.");
  EXPECT_EQ(V(a, "pDataVcto"), "10/03/2025") << "the latest receipt date";
  EXPECT_EQ(V(a, "pValorRecebExt"), "duzentos e cinquenta Reais");
}

// Two receipts of one document, one after the other: listed and counted once,
// worded in the plural.
TEST_F(ReciboDuplicata, ADocumentReceivedTwiceIsListedOnce) {
  recebimentos(
      {{1, "A2", 1, "2025-03-02", 50.0, 0.0, 0.0, 0.0, 0.0}, {1, "A2", 2, "2025-03-20", 150.0, 0.0, 0.0, 0.0, 0.0}});
  auto &r = run(kAgrupado);
  EXPECT_EQ(Resumo(r), (Lista{"10: A2 / R$ 200,00 / R$ 200,00"}));
  EXPECT_NE(V(*Recibos(r)[0], "pTexto").find("referente aos documentos A2 com valores originais de R$ 200,00."),
            std::string::npos);
}

// The amount received adds fine and interest, never discount or fee; each
// clause only when its sum is above 0.
TEST_F(ReciboDuplicata, FineAndInterestClauses) {
  recebimentos({{1, "A1", 1, "2025-03-01", 100.0, 0.0, 0.0, 5.0, 2.5},
                {1, "A2", 1, "2025-03-02", 200.0, 4.0, 0.0, 0.0, 0.0},
                {1, "A3", 1, "2025-03-03", 300.0, 0.0, 1.5, 0.0, 0.0},
                {1, "B1", 1, "2025-03-04", 500.0, 10.0, 2.25, 0.0, 0.0}});
  auto &r = run(kBase);
  const auto recibos = Recibos(r);
  ASSERT_EQ(recibos.size(), 4u);
  struct Case {
    const char *receb, *fim;
  } cases[] = {
      {"R$ 100,00", "com valor original de R$ 100,00."},
      {"R$ 204,00", "com valor original de R$ 200,00. Sendo que R$ 4,00 são referentes a multa."},
      {"R$ 301,50", "com valor original de R$ 300,00. A quantia de R$ 1,50 é referente ao juro cobrado pelo atraso "
                    "do pagamento. "},
      {"R$ 512,25", "com valor original de R$ 500,00. Sendo que R$ 10,00 são referentes a multa. A quantia de R$ "
                    "2,25 é referente ao juro cobrado pelo atraso do pagamento. "},
  };
  for (size_t i = 0; i < recibos.size(); ++i) {
    const std::string texto = V(*recibos[i], "pTexto");
    EXPECT_EQ(V(*recibos[i], "pValorReceb"), cases[i].receb) << i;
    EXPECT_EQ(texto.substr(texto.size() - std::string(cases[i].fim).size()), cases[i].fim) << texto;
  }
  // The sentence breaks between words within the page's 80 columns.
  std::string linhas;
  for (const std::string &linha : recibos[3]->lines) {
    EXPECT_LE(Length(linha), 80) << linha;
    linhas += linha + " ";
  }
  EXPECT_NE(linhas.find("Sendo que R$ 10,00 são referentes a"), std::string::npos) << linhas;
  const TnrwRunEvent &a1 = *recibos[0];
  EXPECT_EQ(V(a1, "pDesconto"), "5,00");
  EXPECT_EQ(V(a1, "pValorTarifa"), "2,50");
  EXPECT_EQ(V(a1, "pMulta"), "0,00");
  EXPECT_EQ(V(*recibos[3], "pValorRecebExt"), "quinhentos e doze Reais e vinte e cinco centavos");
}

TEST_F(ReciboDuplicata, CopiesOfEachReceipt) {
  recebimentos(
      {{1, "A1", 1, "2025-03-01", 10.0, 0.0, 0.0, 0.0, 0.0}, {1, "B1", 1, "2025-03-02", 20.0, 0.0, 0.0, 0.0, 0.0}});
  struct Case {
    const char *copias;
    Lista clientes;
  } cases[] = {
      {"", {"10", "20"}}, {"x", {"10", "20"}}, {"0", {}}, {"-2", {}}, {"3", {"10", "10", "10", "20", "20", "20"}},
  };
  for (const auto &c : cases) {
    auto &r = run(Com(kBase, {{"pQuantCopias", c.copias}}));
    Lista clientes;
    for (const TnrwRunEvent *e : Recibos(r))
      clientes.push_back(V(*e, "pCodigoCliente"));
    EXPECT_EQ(clientes, c.clientes) << "copies '" << c.copias << "'";
    for (const TnrwRunEvent &e : r.events)
      EXPECT_FALSE(e.kind == K::PageEnd && e.detail != "overflow") << "no page end of its own: " << e.detail;
  }
}

// One client's receipts of one day, `titulos` documents, grouped in one
// receipt of two copies: each page holds at most its 66 rows. A receipt taller
// than what is left of its page starts the next, and one taller than a page
// goes on over the next ones, each opening with the receipt's continuation
// heading; its second copy starts a page of its own.
TEST_F(ReciboDuplicata, AReceiptTallerThanItsPageGoesOnToTheNext) {
  const struct {
    int titulos;
    const char *secoes;
  } cases[] = {
      {300, "1 8 | 1 8"},
      {2000, "1 8 | 1 9 8 | 1 9 8 | 1 8 | 1 9 8 | 1 9 8"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.titulos);
    db.exec("delete from CONTARECEBIDA");
    db.exec("delete from CONTARECEBER where NUMERODCTOCR starting with 'D'");
    std::vector<DbRow> titulos, recebidos;
    for (int i = 1; i <= c.titulos; ++i) {
      titulos.push_back({1, "D" + std::to_string(i), 10, 100.0});
      recebidos.push_back({1, "D" + std::to_string(i), 1, "2025-03-15", 100.0, 0.0, 0.0, 0.0, 0.0});
    }
    db.insert("CONTARECEBER", "CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, VALORCR", titulos);
    recebimentos(recebidos);
    auto &r = run(Com(kAgrupado, {{"pQuantCopias", "2"}}));
    std::string secoes;
    int pagina = 0;
    for (const TnrwRunEvent *e : r.Sections()) {
      secoes += e->page == pagina ? " " : pagina ? " | " : "";
      secoes += std::to_string(e->section);
      pagina = e->page;
    }
    EXPECT_EQ(secoes, c.secoes);
    for (int linhas : test::LinhasPorPagina(r))
      EXPECT_LE(linhas, 66);
    for (const TnrwRunEvent *e : r.Sections())
      EXPECT_TRUE(e->section != 9 || e->lines[1].rfind("RECIBO (continuação)", 0) == 0) << e->lines[1];
  }
}

TEST_F(ReciboDuplicata, TheDateWrittenOutOrALineToFillIn) {
  recebimentos({{1, "A1", 1, "2025-03-09", 10.0, 0.0, 0.0, 0.0, 0.0}});
  for (const auto &[imprimir, linha] :
       std::vector<std::pair<std::string, std::string>>{{"1", "9 de março de 2025"},
                                                        {"", "_____ de ____________ de _____"},
                                                        {"0", "_____ de ____________ de _____"}}) {
    auto &r = run(Com(kBase, {{"pImprimirData", imprimir}}));
    ASSERT_EQ(Recibos(r).size(), 1u);
    EXPECT_EQ(V(*Recibos(r)[0], "pDataExtenso"), linha) << imprimir;
  }
}

// A group that received nothing is dropped at its break: its documents never
// reach the next receipt, nor another client's.
TEST_F(ReciboDuplicata, AGroupWithoutAnyAmountReceivedIsDroppedNotCarried) {
  recebimentos({{1, "A1", 1, "2025-03-01", 0.0, 0.0, 0.0, 0.0, 4.5},
                {1, "A2", 1, "2025-03-02", 20.0, 0.0, 0.0, 0.0, 0.0},
                {1, "A3", 1, "2025-03-03", 0.0, 0.0, 0.0, 0.0, 4.5},
                {1, "B1", 1, "2025-03-04", 50.0, 0.0, 0.0, 0.0, 0.0}});
  EXPECT_EQ(Resumo(run(kBase)), (Lista{"10: A2 / R$ 20,00 / R$ 200,00", "20: B1 / R$ 50,00 / R$ 500,00"}));
  db.exec("update CONTARECEBIDA set VALORRCTOCR = 0 where NUMERODCTOCR = 'A2'");
  const auto &r = run(kAgrupado);
  EXPECT_EQ(Resumo(r), (Lista{"20: B1 / R$ 50,00 / R$ 500,00"}));
  EXPECT_EQ(V(*Recibos(r)[0], "pValorTarifa"), "0,00") << "Alfa's fees stay Alfa's";
}

// The provider made once, run per office in code order with the report's
// own handle; a document number and the period passed as typed.
TEST_F(ReciboDuplicata, TheProviderRunsPerOfficeWithTheReportsParameters) {
  recebimentos(
      {{1, "A1", 1, "2025-03-01", 10.0, 0.0, 0.0, 0.0, 0.0}, {2, "N1", 1, "2025-03-02", 70.0, 0.0, 0.0, 0.0, 0.0}});
  auto &r = run(kBase);
  EXPECT_EQ(ProvedorEspiao::execucoes, (Lista{"1||01/03/2025|31/03/2025|", "2||01/03/2025|31/03/2025|"}));
  EXPECT_EQ(ProvedorEspiao::referencia, IntToStr(Handles::refOf(&sessao().Report())));
  EXPECT_EQ(ProvedorEspiao::liberados, 1) << "one provider, released";
  ASSERT_EQ(Recibos(r).size(), 2u);
  EXPECT_EQ(TnrwRunRecord::RowValueOf(*Recibos(r)[1], "NOMEESCRIT"), "Escritório Norte");
  EXPECT_EQ(r.Count(K::Progress), 2);

  auto &so = run(Com(kBase, {{"pNumeroDcto", "N1"}}));
  EXPECT_EQ(Resumo(so), (Lista{"10: N1 / R$ 70,00 / R$ 700,00"}));
}

TEST_F(ReciboDuplicata, ACancelEndsTheRunWithWhatWasPrinted) {
  recebimentos(
      {{1, "A1", 1, "2025-03-01", 10.0, 0.0, 0.0, 0.0, 0.0}, {2, "N1", 1, "2025-03-02", 70.0, 0.0, 0.0, 0.0, 0.0}});
  ProvedorEspiao::cancelarEm = "2";
  auto &r = run(kBase);
  EXPECT_EQ(Resumo(r), (Lista{"10: A1 / R$ 10,00 / R$ 100,00"}));
  EXPECT_EQ(r.Count(K::Progress), 1);
  EXPECT_EQ(ProvedorEspiao::liberados, 1);
}

// A provider error reaches the host; the provider is released all the same.
TEST_F(ReciboDuplicata, AProviderErrorPassesWithTheProviderReleased) {
  EXPECT_THROW(run(Com(kBase, {{"pDataInicial", "32/03/2025"}})), Exception);
  EXPECT_EQ(ProvedorEspiao::liberados, 1);
}

// No apostrophe in the document number: removed while typing and after any
// parameter change.
TEST_F(ReciboDuplicata, TheDialogRemovesApostrophesFromTheDocument) {
  host::ReportSession &s = sessao();
  s.OpenDialog();
  s.Dialog().Edit("pNumeroDcto", "A'1'");
  EXPECT_EQ(s.Report().GetParams()->GetValues("pNumeroDcto"), "A1");
  s.Report().EdFindFieldControl("pNumeroDcto")->OnAlterarTexto.Clear();
  s.Report().EdFindFieldControl("pNumeroDcto")->SetText("B''2");
  s.Dialog().Edit("pQuantCopias", "2");
  EXPECT_EQ(s.Report().GetParams()->GetValues("pNumeroDcto"), "B2");
}

// Copies as a person types them at the host: 0 prints no receipt, a negative
// count is refused.
TEST_F(ReciboDuplicata, TheHostTakesNoCopiesAndRefusesFewer) {
  recebimentos(
      {{1, "A1", 1, "2025-03-01", 10.0, 0.0, 0.0, 0.0, 0.0}, {1, "B1", 1, "2025-03-02", 20.0, 0.0, 0.0, 0.0, 0.0}});
  db.close();
  struct Caso {
    const char *copias;
    int status, recibos;
    const char *erro;
  } casos[] = {
      {"0", 0, 0, "report-host: nothing to print for these parameters\n"},
      {"2", 0, 4, ""},
      {"-1", 2, 0, "report-host: --param pQuantCopias: -1 is less than the report takes; at least 0\n"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.copias);
    const auto r = test::RunHost(
        "run nTesORReciboDuplicata" + test::RealPlugins() + " --db " + db.path() +
        " --param pDataInicial=01/03/2025 --param pDataFinal=31/03/2025 --param pQuantCopias=" + c.copias);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(r.err, c.erro);
    int recibos = 0;
    for (size_t i = r.out.find("Declaro que recebi"); i != std::string::npos;
         i = r.out.find("Declaro que recebi", i + 1))
      ++recibos;
    EXPECT_EQ(recibos, c.recibos) << r.out;
  }
}
