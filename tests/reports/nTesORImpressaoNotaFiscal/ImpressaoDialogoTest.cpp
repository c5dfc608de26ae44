// The invoice printer's dialog: what each change enables, requires, clears
// or presets, the tax entries of the first-column pick list, and the host
// taking several first-column codes.
#include <algorithm>

#include "../../host/HostRun.h"
#include "ImpressaoFixture.h"
#include "engine/Dialog.h"
#include "engine/Params.h"

using namespace nrw;
using namespace impressao;

namespace {

using Mudancas = std::vector<std::pair<std::string, std::string>>;

// Opens the invoice printer's dialog and reads the state of its parameter editors.
class Dialogo : public Impressao {
protected:
  // Resetting the session makes Sessao() rebuild it with the current ajustarDefinicao before the
  // dialog opens.
  TnrwDialogSession &Abrir() {
    session.reset();
    Sessao().OpenDialog();
    return Sessao().Dialog();
  }
  // "text on|off [req]" of a parameter's editor.
  std::string Estado(const std::string &nome) {
    const TnFraControle *e = Sessao().Report().EdFindFieldControl(nome);
    if (!e)
      return "none";
    return e->GetAsString() + (e->Enabled() ? " on" : " off") + (e->Required() ? " req" : "");
  }
  // Lists the pick list as value=caption pairs joined by ";", in the same form as kTipos; it
  // assumes the pPriCol editor exists.
  std::string PriCol() {
    TnFraControle *e = Sessao().Report().EdFindFieldControl("pPriCol");
    std::string out;
    for (size_t i = 0; i < e->Captions().size(); ++i)
      out += (out.empty() ? "" : ";") + e->Valores()[i] + "=" + e->Captions()[i];
    return out;
  }
};

// The four base entries of the pick list; the tax options add 5 and 6 to it.
const char *const kTipos = "1=Serviços faturados;2=Reembolsos;3=Descontos e bonificações;4=Créditos do mês anterior";

// Each case opens a fresh dialog, applies its changes in order and checks only the editors named
// in `esperado`.
TEST_F(Dialogo, EachChangeAndWhatItDoes) {
  const std::string tipos = kTipos;
  struct Caso {
    const char *nome;
    Mudancas mudancas;
    std::map<std::string, std::string> esperado;
    // When set, this parameter is removed from the definition before the session is built.
    const char *semParametro = nullptr; // left out of the definition
  } casos[] = {
      {"selection by series and numbers",
       {{"pDataEmissao", "03/03/2025"},
        {"pSerieNota", "A"},
        {"pSomenteNaoImpressas", "1"},
        {"pDataIniImpressa", "01/03/2025"},
        {"pFiltro", "2"}},
       {{"pDataEmissao", " off"},
        {"pSerieNota", "A on req"},
        {"pNotaInicial", " on req"},
        {"pNotaFinal", " on req"},
        {"pSomenteNaoImpressas", "0 off"},
        {"pDataIniImpressa", " off"},
        {"pDataFinImpressa", " off"}}},
      {"not yet printed, within dates",
       {{"pDataEmissao", "03/03/2025"}, {"pSerieNota", "A"}, {"pSomenteNaoImpressas", "1"}, {"pFiltro", "3"}},
       {{"pDataEmissao", " off"},
        {"pSerieNota", " off"},
        {"pSomenteNaoImpressas", "1 on req"},
        {"pDataIniImpressa", " on req"},
        {"pDataFinImpressa", " on req"}}},
      {"not yet printed, any date",
       {{"pSomenteNaoImpressas", "0"}, {"pFiltro", "3"}},
       {{"pSomenteNaoImpressas", "0 on req"}, {"pDataIniImpressa", " off"}}},
      {"a selection that is no number: by issue date",
       {{"pDataEmissao", "03/03/2025"}, {"pSerieNota", "A"}, {"pFiltro", "x"}},
       {{"pDataEmissao", "03/03/2025 on req"}, {"pSerieNota", " off"}, {"pSomenteNaoImpressas", "0 off"}}},
      {"the print dates follow not yet printed",
       {{"pDataIniImpressa", "01/03/2025"}, {"pSomenteNaoImpressas", "1"}},
       {{"pDataIniImpressa", "01/03/2025 on req"}, {"pDataFinImpressa", " on req"}}},
      {"and go with it",
       {{"pDataIniImpressa", "01/03/2025"}, {"pSomenteNaoImpressas", ""}},
       {{"pSomenteNaoImpressas", "0"}, {"pDataIniImpressa", " off"}, {"pDataFinImpressa", " off"}}},
      {"no previous balance: no interest",
       {{"pCalcularJuros", "1"}, {"pTipo", "2"}, {"pCodigoMoeda", "5"}, {"pDemonsSaldoAnterior", "0"}},
       {{"pCalcularJuros", "3 off"}, {"pTipo", "1 off"}, {"pCodigoMoeda", " off"}}},
      {"the previous balance asks how to charge it", {{"pDemonsSaldoAnterior", "1"}}, {{"pCalcularJuros", "3 on req"}}},
      {"without the interest option the balance changes nothing",
       {{"pTipo", "2"}, {"pDemonsSaldoAnterior", "0"}},
       {{"pTipo", "2 on"}, {"pCalcularJuros", "none"}},
       "pCalcularJuros"},
      {"interest asks for the type", {{"pCalcularJuros", "2"}}, {{"pTipo", "1 on req"}}},
      {"no interest: no type nor currency",
       {{"pCalcularJuros", "1"}, {"pCodigoMoeda", "5"}, {"pCalcularJuros", "3"}},
       {{"pTipo", "1 off"}, {"pCodigoMoeda", " off"}}},
      {"an emptied interest option is none",
       {{"pCalcularJuros", "1"}, {"pCodigoMoeda", "5"}, {"pCalcularJuros", ""}},
       {{"pTipo", "1 off"}, {"pCodigoMoeda", " off"}}},
      {"the quotation asks for the currency", {{"pTipo", "2"}}, {{"pCodigoMoeda", " on req"}}},
      {"and clears it when gone", {{"pTipo", "2"}, {"pCodigoMoeda", "5"}, {"pTipo", "1"}}, {{"pCodigoMoeda", " off"}}},
      {"withheld taxes in one line, twice: listed once",
       {{"pImprimirImpItens", "1"}, {"pImprimirImpItens", "1"}},
       {{"pPriCol", tipos + ";5=Impostos"}}},
      {"and out again", {{"pImprimirImpItens", "1"}, {"pImprimirImpItens", "2"}}, {{"pPriCol", tipos}}},
      {"client taxes of a period",
       {{"pListarImpostos", "1"}},
       {{"pDataInicial", " on req"}, {"pDataFinal", " on req"}, {"pPriCol", tipos + ";6=Impostos Clientes"}}},
      {"all client taxes: no period",
       {{"pListarImpostos", "1"}, {"pListarImpostos", "2"}},
       {{"pDataInicial", " off"}, {"pPriCol", tipos + ";6=Impostos Clientes"}}},
      {"no client taxes", {{"pListarImpostos", "1"}, {"pListarImpostos", "3"}}, {{"pPriCol", tipos}}},
      {"ungrouped items have no captions",
       {{"pSepararTipoServ", "0"}},
       {{"pDescrTipoServ1", "Serviços prestados off"}, {"pDescrTipoServ4", "Créditos do mês anterior off"}}},
      {"grouped items have them",
       {{"pSepararTipoServ", "0"}, {"pSepararTipoServ", "1"}},
       {{"pDescrTipoServ3", "Descontos e bonificações on"}}},
      {"two columns choose the first",
       {{"pColunas", "1"}, {"pColunas", "2"}},
       {{"pPriCol", tipos}, {"pPriCol:", " on"}}},
      {"one column does not", {{"pColunas", "1"}}, {{"pPriCol:", " off"}}},
      {"the pick list follows the tax options whenever it changes (off: the dialog opened on one column)",
       {{"pPriCol", "1;3"}},
       {{"pPriCol", tipos + ";5=Impostos;6=Impostos Clientes"}, {"pPriCol:", "1;3 off"}}},
      {"without the pick list the tax options touch nothing",
       {{"pImprimirImpItens", "1"}, {"pListarImpostos", "1"}},
       {{"pDataInicial", " on req"}, {"pPriCol:", "none"}},
       "pPriCol"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nome);
    // Captured by reference, so the case's parameter is removed when Abrir rebuilds the session.
    ajustarDefinicao = [&c](TnrwDefinition &d) {
      if (c.semParametro)
        std::erase_if(d.parameters, [&c](const TnrwParamDef &p) { return p.name == c.semParametro; });
    };
    TnrwDialogSession &d = Abrir();
    // Only the pick-list case sets the tax options directly, before any change is made.
    if (std::string(c.nome).starts_with("the pick list")) {
      // The tax options were set without their own rules running.
      Sessao().Report().GetParams()->SetValues("pImprimirImpItens", "1");
      Sessao().Report().GetParams()->SetValues("pListarImpostos", "2");
    }
    // Later changes override earlier ones, for example pCalcularJuros "1" and then "3".
    for (const auto &[nome, valor] : c.mudancas)
      d.Change(nome, valor);
    // "pPriCol" checks the pick list entries and "pPriCol:" checks that editor's state. A value
    // with no space that is not "none" checks the text alone, so "0" ignores enabled and required;
    // anything else is compared with Estado.
    for (const auto &[nome, valor] : c.esperado) {
      if (nome == "pPriCol")
        EXPECT_EQ(PriCol(), valor);
      else if (nome == "pPriCol:")
        EXPECT_EQ(Estado("pPriCol"), valor);
      else if (valor.find(' ') == std::string::npos && valor != "none")
        EXPECT_EQ(Sessao().Report().EdFindFieldControl(nome)->GetAsString(), valor) << nome;
      else
        EXPECT_EQ(Estado(nome), valor) << nome;
    }
  }
}

// Rules 1 to 5 take the name in any case, the others only as written;
// entering and leaving an editor does nothing.
TEST_F(Dialogo, NamesAndTheOtherHooks) {
  TnrwDialogSession &d = Abrir();
  TnrwBaseDll &instancia = Sessao().Instance();
  // The editor's text is set first, then the change is triggered by hand with the name in upper
  // case; pSerieNota turning required shows the rule still matched.
  Sessao().Report().EdFindFieldControl("pFiltro")->SetAsString("2");
  TnpqParamItem filtro("PFILTRO");
  instancia.DoParamChange(nullptr, &filtro);
  EXPECT_EQ(Estado("pSerieNota"), " on req");
  Sessao().Report().EdFindFieldControl("pImprimirImpItens")->SetAsString("1");
  // Written in lower case, the name does not match this rule, so the pick list stays at its four
  // base entries.
  TnpqParamItem impostos("pimprimirimpitens");
  instancia.DoParamChange(nullptr, &impostos);
  EXPECT_EQ(PriCol(), kTipos);
  // A null item does nothing and does not throw.
  instancia.DoParamChange(nullptr, nullptr);
  // Counts the editor's events before entering and leaving it, to show that neither adds one.
  const auto antes = Sessao().Report().EdFindFieldControl("pFiltro")->Events().size();
  d.Enter("pFiltro");
  d.Exit("pFiltro");
  EXPECT_EQ(Sessao().Report().EdFindFieldControl("pFiltro")->Events().size(), antes);
}

// The host takes a ";"-list of the codes the pick list offers.
TEST_F(Dialogo, SeveralFirstColumnCodes) {
  // Closes the fixture's connection before the host process opens the database at db.path().
  db.close();
  struct Caso {
    const char *params;
    int status;
    const char *erro;
  } casos[] = {
      {"--param pColunas=2 --param 'pPriCol=1;3'", 0, ""},
      {"--param pColunas=2 --param 'pPriCol=1;5'", 2, "--param pPriCol: '5' is not one of 1, 2, 3, 4"},
      {"--param pColunas=2 --param 'pPriCol=1;5' --param pImprimirImpItens=1", 0, ""},
      {"--param pColunas=2 --param 'pPriCol=1;;3'", 2, "--param pPriCol: '' is not one of"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.params);
    const auto r = test::RunHost("run " + std::string(kNome) + test::RealPlugins() + " --db " + db.path() +
                                 " --format none --param pDataEmissao=03/03/2025 " + c.params);
    EXPECT_EQ(r.status, c.status) << r.err;
    // An empty `erro` is found in any output, so the cases that succeed are checked by their
    // status alone.
    EXPECT_NE(r.err.find(c.erro), std::string::npos) << r.err;
  }
}

} // namespace
