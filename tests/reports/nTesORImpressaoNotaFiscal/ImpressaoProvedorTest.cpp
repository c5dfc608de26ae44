// The invoice printer against a provider the test fills: the parameters it
// is given, a cancel, a stop and an error on the second office, and the
// result components it must find.
#include "ImpressaoFixture.h"

#include "ImpNotaFiscalDouble.h"
#include "engine/Modules.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

using namespace nrw;
using namespace impressao;

namespace {

using Row = test::ImpNotaFiscalDouble::Row;

// Offices 1 and 2 hold three invoices of 03/03/2025. The double's office rows carry the same
// series and numbers, so each office run hands the printer exactly the invoices the database has.
class ComProvedor : public Impressao {
protected:
  test::ImpNotaFiscalDouble provedor;

  void SetUp() override {
    CriarEscritorios({1, 2});
    Notas({{1, "A", 1, 10, "2025-03-03", 0, "0"},
           {1, "A", 2, 10, "2025-03-03", 0, "0"},
           {2, "A", 1, 10, "2025-03-03", 0, "0"}});
    // Keyed by office code; the keys of each row follow the provider's field names, SerieNS and
    // NumeroNS.
    provedor.offices[1].invoices = {{{"SerieNS", "A"}, {"NumeroNS", 1}}, {{"SerieNS", "A"}, {"NumeroNS", 2}}};
    provedor.offices[2].invoices = {{{"SerieNS", "A"}, {"NumeroNS", 1}}};
  }
};

// Each case disturbs the run at the second office: the double cancels or raises on its second
// execution, or the progress handler asks to stop. Office 1 always prints and is marked, and
// office 2 never is.
TEST_F(ComProvedor, CancelStopAndErrorOnTheSecondOffice) {
  const Lines primeiro = {"8 000001 1", "11", "10", "11-", "8 000002 1", "11", "10", "11-"};
  struct Caso {
    const char *nome;
    int cancelar, falhar;
    bool parar;
    size_t execucoes;
    const char *erro;
  } casos[] = {
      {"cancel", 2, 0, false, 2, ""},
      {"stop", 0, 0, true, 1, ""},
      {"error", 0, 2, false, 2, "Falha do provedor na execução 2"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nome);
    // Clears the marks and the recorded runs, so each case starts from unprinted invoices and
    // counts only its own executions.
    db.exec("update SERVICONOTA set IMPRESSANS = 0");
    provedor.runs.clear();
    provedor.cancelOn = c.cancelar;
    provedor.raiseOn = c.falhar;
    // The handler answers c.parar to every call. In the stop case this ends the run after the
    // first office, so the double records one execution instead of two.
    Sessao().Report().SetProgressHandler([&c](int, int) { return c.parar; });
    std::string erro;
    try {
      Run({});
    } catch (const Exception &e) {
      erro = e.what();
    }
    // A cancel or a stop ends the run quietly with no message. Only the double's error reaches the
    // host.
    EXPECT_EQ(erro, c.erro);
    EXPECT_EQ(Linhas(Sessao().Report().Record()), primeiro);
    EXPECT_TRUE(Sessao().Report().Record().Messages().empty());
    EXPECT_EQ(provedor.runs.size(), c.execucoes);
    // Every provider instance made is freed, whichever way the run ended.
    EXPECT_EQ(provedor.made, provedor.freed);
    EXPECT_FALSE(nDMConexao()->InTransaction());
    EXPECT_EQ(Marcas(), "1/A/1=1 1/A/2=1 2/A/1=0");
  }
}

// The dialog's values reach each office run unchanged. Some arrive under other names: pSerieNota
// as pSerie, pDemonsSaldoAnterior as pDemonsSaldoAnt, and pCodigoClienteTela as pCodigoCliente.
TEST_F(ComProvedor, TheDialogsValuesAsTheyAre) {
  const Params dialogo = {{"pSerieNota", "A"},
                          {"pNotaInicial", "1"},
                          {"pNotaFinal", "9"},
                          {"pListarImpostos", "2"},
                          {"pDemonsSaldoAnterior", "1"},
                          {"pDataInicial", "01/03/2025"},
                          {"pDataFinal", "31/03/2025"},
                          {"pSepararTipoServ", "1"},
                          {"pOrdenacaoServ", "2"},
                          {"pSomenteNaoImpressas", "1"},
                          {"pDataEmissao", "03/03/2025"},
                          {"pDataIniImpressa", "01/02/2025"},
                          {"pDataFinImpressa", "28/02/2025"},
                          {"pCodigoClienteTela", "10-20"},
                          {"pExibirCancelada", "1"}};
  Run(dialogo);
  // Each invoice also has its previous-balance and partial-receipt runs.
  std::vector<test::ImpNotaFiscalDouble::Run> escritorios;
  // Balance and partial-receipt runs are recorded too, so only the office runs are compared.
  for (const auto &run : provedor.runs)
    if (run.kind == "office")
      escritorios.push_back(run);
  ASSERT_EQ(escritorios.size(), 2u);
  // An office run carries the partial-receipt keys at their neutral values ("", "0", "0") and
  // pReferReport set to the handle of the session's report.
  const std::map<std::string, std::string> esperado = {
      {"pSerie", "A"},
      {"pNotaInicial", "1"},
      {"pNotaFinal", "9"},
      {"pListarImpostos", "2"},
      {"pDemonsSaldoAnt", "1"},
      {"pReferReport", IntToStr(Handles::refOf(&Sessao().Report()))},
      {"pDataInicial", "01/03/2025"},
      {"pDataFinal", "31/03/2025"},
      {"pSepararTipoServ", "1"},
      {"pOrdenacaoServ", "2"},
      {"pSomenteNaoImpressas", "1"},
      {"pDataEmissao", "03/03/2025"},
      {"pDataIniImpressa", "01/02/2025"},
      {"pDataFinImpressa", "28/02/2025"},
      {"pSerieNSParcial", ""},
      {"pNumeroNSParcial", "0"},
      {"pImprimiParcial", "0"},
      {"pCodigoCliente", "10-20"},
      {"pCodigoEscrit", "1"},
      {"pDemonsSaldoAntInterno", "0"},
      {"pExibirCancelada", "1"},
  };
  for (const auto &[nome, valor] : esperado)
    EXPECT_EQ(escritorios[0].params[nome], valor) << nome;
  // The two office runs differ only in pCodigoEscrit.
  EXPECT_EQ(escritorios[1].params["pCodigoEscrit"], "2");
  // The first execution of a run is always an office run, before any balance or partial run.
  EXPECT_EQ(provedor.runs[0].kind, "office");
}

// Without the client-list parameter, pCodigoCliente goes out empty, which selects every client.
TEST_F(ComProvedor, ADefinitionWithoutTheClientListSelectsEveryClient) {
  ajustarDefinicao = [](TnrwDefinition &d) {
    std::erase_if(d.parameters, [](const TnrwParamDef &p) { return p.name == "pCodigoClienteTela"; });
  };
  Run({});
  ASSERT_FALSE(provedor.runs.empty());
  EXPECT_EQ(provedor.runs[0].params["pCodigoCliente"], "");
}

// An office run after a partial-receipt run of the office before is an
// office run again.
TEST_F(ComProvedor, AnOfficeRunCarriesNoPartialReceiptKeys) {
  // afterRun fires after each execution with the shared parameters. After the first, it leaves
  // partial-receipt keys behind as a partial run would.
  provedor.afterRun = [](int run, TnpqPowerParam &params) {
    if (run != 1)
      return;
    params.Param("pImprimiParcial")->SetValue("1");
    params.Param("pSerieNSParcial")->SetValue("A");
    params.Param("pNumeroNSParcial")->SetValue("2");
  };
  const auto &r = Run({});
  ASSERT_EQ(provedor.runs.size(), 2u);
  EXPECT_EQ(provedor.runs[1].kind, "office");
  // The next office run must reset those keys rather than inherit them.
  EXPECT_EQ(provedor.runs[1].params["pImprimiParcial"], "0");
  EXPECT_EQ(provedor.runs[1].params["pSerieNSParcial"], "");
  EXPECT_EQ(provedor.runs[1].params["pNumeroNSParcial"], "0");
  // Three invoices of four lines each: header, body, footer and spacer.
  EXPECT_EQ(Linhas(r).size(), 12u); // both offices printed
}

// Each result component is looked up only when its data is in use; a
// missing one ends the run naming it.
TEST_F(ComProvedor, AMissingComponentIsNamed) {
  struct Caso {
    const char *falta;
    Params params;
    bool erro;
  } casos[] = {
      {"cdsServico", {}, true},
      {"cdsItemsNota", {}, true},
      {"cdsImposto", {{"pListarImpostos", "1"}}, true},
      {"cdsImposto", {{"pListarImpostos", "3"}}, false},
      {"cdsRecParcial", {{"pDemonsSaldoAnterior", "1"}}, true},
      {"cdsSaldoAnterior", {{"pDemonsSaldoAnterior", "0"}}, false},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(std::string(c.falta) + " " + (c.params.empty() ? "" : c.params.begin()->second));
    // Drops the parameters of the case before, so only this case's values and the defaults below
    // apply.
    session.reset();
    provedor.omit = c.falta;
    Params params = c.params;
    // emplace keeps a value the case already set. For example, cdsImposto with pListarImpostos 3
    // is never looked up, so its absence raises nothing.
    params.emplace("pListarImpostos", "3");
    params.emplace("pDemonsSaldoAnterior", "0");
    std::string erro;
    try {
      Run(params);
    } catch (const Exception &e) {
      erro = e.what();
    }
    if (c.erro) {
      EXPECT_EQ(erro,
                "O provedor TnTesDPDadosImpNotaFiscal não tem o conjunto de dados \"" + std::string(c.falta) + "\"");
      // The missing component ends the run before any section is printed.
      EXPECT_TRUE(Sessao().Report().Record().Sections().empty());
    } else {
      EXPECT_EQ(erro, "");
    }
    EXPECT_FALSE(nDMConexao()->InTransaction());
    // The provider is freed on this way out as well.
    EXPECT_EQ(provedor.made, provedor.freed);
  }
}

// Registering a plain data module under the provider's name makes the lookup yield an object of
// the wrong class. The run ends with EInvalidCast naming it.
TEST_F(ComProvedor, AProviderOfAnotherClassEndsTheRun) {
  RegisterModule("TnTesDPDadosImpNotaFiscal", [] { return std::make_unique<TnDataModule>(); });
  try {
    Run({});
    FAIL() << "no error";
  } catch (const EInvalidCast &e) {
    EXPECT_STREQ(e.what(), "TnTesDPDadosImpNotaFiscal não é um provedor de dados (TnDMPowerParam)");
  }
  // The failed cast leaves no transaction open.
  EXPECT_FALSE(nDMConexao()->InTransaction());
}

} // namespace
