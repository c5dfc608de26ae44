// The graphic slip's dialog: dictionaries and groups, the our-number
// proposal and the wallet of bank 1, the lookups' filters, the macro menu,
// pick list and tool button.
#include "BoletoFixture.h"

#include "app/Conexao.h"
#include "engine/Dialog.h"
#include "engine/Params.h"

using namespace boleto;

namespace {

// Account 2 (bank 1) with our-numbers up to 123 over two offices, account 3
// (bank 341) whose receivables have none.
class BoletoDialog : public BoletoTest {
protected:
  // Account 2's receivables hold our-numbers 100 (office 1), 123 (office 2) and one without a
  // number; account 3's single receivable has none.
  void SetUp() override {
    BoletoTest::SetUp();
    db.insert("CAIXACONTA", "CODIGOCAIXACONTA, CODIGOBANCO", {{2, 1}, {3, 341}});
    db.insert("CONTARECEBER", "CODIGOESCRIT, NUMERODCTOCR, CODIGOCAIXACONTA, NOSSONUMERO",
              {{1, "10", 2, 100}, {2, "11", 2, 123}, {1, "12", 2, nullptr}, {1, "13", 3, nullptr}});
  }
  // The list-box script is cleared before the base TearDown, so a script set by one test never
  // answers for the next.
  void TearDown() override {
    SetInputQueryListBoxScript(nullptr);
    BoletoTest::TearDown();
  }
  // The dialog editor of a parameter, found by name.
  TnFraControle *ed(const char *nome) { return editor(nome); }
  std::string texto(const char *nome) { return ed(nome)->GetAsString(); }
  // The dialog's form; acao finds its actMacros action, or null.
  TnFrmVisual *form() { return dialogo().Dialog()->Form(); }
  TAction *acao() { return form()->ActionList()->FindAction("actMacros"); }
};

} // namespace

TEST_F(BoletoDialog, DictionariesAndGroupsBeforeTheDialogIsBuilt) {
  // Runs the report up to its dialog; the parameters are read afterwards.
  dialogo();
  TnpqPowerParam *p = sessao().Report().GetParams();
  for (const char *nome : {"pNotaInicial", "pNotaFinal"})
    EXPECT_EQ(p->Param(nome)->Dicionario(), "NUMERONSDC") << nome;
  for (const char *nome : {"pNumeroDctoInicial", "pNumeroDctoFinal"})
    EXPECT_EQ(p->Param(nome)->Dicionario(), "NUMERODCTOCRDC") << nome;
  EXPECT_EQ(p->Param("pSerieNS")->Grupo(), "Nota Fiscal");
  EXPECT_EQ(p->Param("pNumeroDctoInicial")->Grupo(), "Contas a Receber");
  EXPECT_EQ(p->Param("pOrdem")->Grupo(), "Ordenar");
  // The document-number editors accept no value below 1.
  for (const char *nome : {"pNumeroDctoInicial", "pNumeroDctoFinal"})
    EXPECT_EQ(ed(nome)->GetFieldValido()->ValorMinimo, Variant(1)) << nome;
}

// One session, choices made in turn: each step starts from what the one before left.
TEST_F(BoletoDialog, AccountProposesTheNextOurNumberAndBankOneRequiresTheWallet) {
  struct Case {
    const char *conta;
    bool carteira;
    const char *nosso;
  } cases[] = {
      {"2", true, "124"},                       // highest 123 over both offices
      {"3", false, "1"},                        // no receivable of the account has one
      {"2", true, "124"},   {"", false, "124"}, // cleared: optional again, the proposal stays
      {"99", false, "1"},                       // no such account
      {" 2 ", true, "124"},
  };
  // Every change lands on the same dialog, so each step sees what the one before left; clearing
  // the account keeps 124.
  for (const Case &c : cases) {
    dialogo().Change("pCodigoCaixaConta", c.conta);
    EXPECT_EQ(ed("pCarteira")->Required(), c.carteira) << "'" << c.conta << "'";
    EXPECT_EQ(texto("pNossoNumero"), c.nosso) << "'" << c.conta << "'";
  }
}

// The account's text reaches the bank lookup only as an integer, never
// spliced into the SQL; a text that is no number finds no bank.
TEST_F(BoletoDialog, AccountTextReachesTheSqlOnlyAsAnInteger) {
  // The dialog is built before the log is attached, so only the account change's statements are
  // recorded.
  dialogo();
  std::vector<StatementLogEntry> log;
  nDMConexao()->SetStatementLog(&log);
  // Text that carries an SQL condition and is not a number.
  dialogo().Change("pCodigoCaixaConta", "0 or CODIGOBANCO = 1");
  nDMConexao()->SetStatementLog(nullptr);
  EXPECT_FALSE(ed("pCarteira")->Required());
  // No account −1 exists, so the wallet stays optional and the proposal falls back to 1.
  EXPECT_EQ(texto("pNossoNumero"), "1");
  // Two statements, the bank lookup and the our-number query, each with −1 in place of the
  // account.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_NE(log[0].sql.find("CAIXACONTA where  CODIGOCAIXACONTA = -1"), std::string::npos) << log[0].sql;
  EXPECT_NE(log[1].sql.find("CodigoCaixaConta = -1"), std::string::npos) << log[1].sql;
  // The condition text appears in neither statement.
  for (const auto &e : log)
    EXPECT_EQ(e.sql.find("CODIGOBANCO = 1"), std::string::npos) << e.sql;
}

TEST_F(BoletoDialog, OurNumberIsEnabledOnlyForGraphicSlipOne) {
  // Only the exact text 1 enables the field: a leading blank or a leading zero does not, and 1
  // after a clear turns it back on.
  for (const auto &[valor, ligado] : {std::pair{"1", true}, std::pair{"2", false}, std::pair{"", false},
                                      std::pair{" 1", false}, std::pair{"1", true}, std::pair{"01", false}}) {
    dialogo().Change("pBoletoGrafico", valor);
    EXPECT_EQ(ed("pNossoNumero")->Enabled(), ligado) << "'" << valor << "'";
  }
}

TEST_F(BoletoDialog, LookupFiltersNarrowToSeriesAndOffice) {
  // Casts the parameter's editor to a lookup and asks it for the filter it builds from an incoming
  // one.
  auto filtro = [this](const char *nome, const std::string &antes) {
    auto *link = dynamic_cast<TnFraCtrlNDLink *>(ed(nome));
    EXPECT_NE(link, nullptr) << nome << " is a lookup";
    return link ? link->CriarFiltro(antes) : std::string();
  };
  dialogo().Change("pSerieNS", "");
  dialogo().Change("pCodigoEscrit", "");
  EXPECT_EQ(filtro("pNotaInicial", "ATIVO = 1 "), "ATIVO = 1 ") << "neither chosen: as it came";
  // Receivable lookups get the series-null condition even from an empty incoming filter.
  EXPECT_EQ(filtro("pNumeroDctoInicial", ""), " SERIENS = null ");

  dialogo().Change("pSerieNS", "A");
  dialogo().Change("pCodigoEscrit", "1");
  for (const char *nome : {"pNotaInicial", "pNotaFinal"}) {
    // The series is quoted and the office appended with AND; an incoming filter is trimmed and
    // comes first.
    EXPECT_EQ(filtro(nome, ""), "SERIENS = 'A' AND  CODIGOESCRIT = 1") << nome;
    EXPECT_EQ(filtro(nome, " ATIVO = 1 "), "ATIVO = 1 AND SERIENS = 'A' AND  CODIGOESCRIT = 1") << nome;
  }
  // The document lookups ignore the chosen series and keep SERIENS = null.
  for (const char *nome : {"pNumeroDctoInicial", "pNumeroDctoFinal"})
    EXPECT_EQ(filtro(nome, ""), "SERIENS = null AND  CODIGOESCRIT = 1") << nome << ": whatever the series";

  // A quote in the series is doubled; an office that is not a number becomes 0.
  dialogo().Change("pSerieNS", "O'B");
  dialogo().Change("pCodigoEscrit", "x");
  EXPECT_EQ(filtro("pNotaFinal", ""), "SERIENS = 'O''B' AND  CODIGOESCRIT = 0")
      << "the series as a filter literal, the office as an integer";
}

TEST_F(BoletoDialog, PickListAppendsTheChosenMacro) {
  std::string caption;
  std::vector<std::string> lista;
  int escolha = 1;
  // Stands in for the list box: records the caption and items, cancels when escolha is negative,
  // and otherwise picks the item at that index.
  SetInputQueryListBoxScript([&](const std::string &c, const std::vector<std::string> &l, std::string &chosen) {
    caption = c;
    lista = l;
    if (escolha < 0)
      return false;
    chosen = l.at(escolha);
    return true;
  });
  dialogo().Change("pInstrucoes", "Juros de R$ ");
  TnFraControle *instrucoes = ed("pInstrucoes");
  // The instructions editor has a button handler, invoked directly here.
  ASSERT_TRUE(instrucoes->OnButtonClick());
  instrucoes->OnButtonClick()(instrucoes);
  EXPECT_EQ(caption, "Dicionários");
  EXPECT_EQ(lista, (std::vector<std::string>{"Dias de Vencimento [DIAVCTO]", "Taxa de Juros [TAXAJURO]",
                                             "Taxa de Multa [TAXAMULTA]"}));
  // Index 1 picks Taxa de Juros, and only its bracketed macro is appended to the text.
  EXPECT_EQ(texto("pInstrucoes"), "Juros de R$ [TAXAJURO]");
  escolha = -1;
  instrucoes->OnButtonClick()(instrucoes);
  EXPECT_EQ(texto("pInstrucoes"), "Juros de R$ [TAXAJURO]") << "cancelled: unchanged";
  // The same three entries, each ended by CR LF, make up the field's name-values list.
  EXPECT_EQ(instrucoes->GetFieldDefinicao()->NomesValores(),
            "Dias de Vencimento [DIAVCTO]\r\nTaxa de Juros [TAXAJURO]\r\nTaxa de Multa [TAXAMULTA]\r\n");
}

TEST_F(BoletoDialog, MenuItemsAppendAtTheEndWhateverTheCaret) {
  dialogo().Change("pInstrucoes", "Protestar após  dias.");
  // Entering the field binds its menu.
  dialogo().Enter("pInstrucoes");
  TnFraControle *instrucoes = ed("pInstrucoes");
  TnPopupMenu *menu = instrucoes->PopupMenu();
  ASSERT_NE(menu, nullptr);
  // The menu lists juros, multa, then dias, in a different order from the pick list.
  ASSERT_EQ(menu->Items.Count(), 3);
  EXPECT_EQ(menu->Items[0]->Caption, "Taxa de Juros [TAXAJURO]");
  EXPECT_EQ(menu->Items[1]->Caption, "Taxa de Multa [TAXAMULTA]");
  EXPECT_EQ(menu->Items[2]->Caption, "Dias de Vencimento [DIAVCTO]");
  instrucoes->SelStart = 15; // between "após " and " dias"
  // The click appends at the end, not at the caret.
  menu->Items[2]->Click();
  EXPECT_EQ(texto("pInstrucoes"), "Protestar após  dias.[DIAVCTO]");
  menu->Items[0]->Click();
  menu->Items[1]->Click();
  EXPECT_EQ(texto("pInstrucoes"), "Protestar após  dias.[DIAVCTO][TAXAJURO][TAXAMULTA]");
}

// The action is off until the instructions have the focus, and off again when they lose it.
TEST_F(BoletoDialog, MacrosButtonAndF6WorkWhileTheInstructionsHaveTheFocus) {
  // Exactly one tool button: Macros, image 129, shortcut F6.
  ASSERT_EQ(form()->ToolButtons().size(), 1u);
  const TnFrmVisual::ToolButton &b = form()->ToolButtons()[0];
  EXPECT_EQ(b.caption, "Macros");
  EXPECT_EQ(b.hint, "Macros para Complementos");
  EXPECT_EQ(b.imageIndex, 129);
  EXPECT_EQ(b.shortcut, VK_F6);
  ASSERT_NE(acao(), nullptr);
  // Before the instructions have the focus, both F6 and the button return false.
  EXPECT_FALSE(acao()->Enabled());
  EXPECT_FALSE(form()->PressionarAtalho(VK_F6));
  EXPECT_FALSE(form()->ClicarToolButton("Macros"));

  dialogo().Enter("pInstrucoes");
  EXPECT_TRUE(acao()->Enabled());
  TnPopupMenu *menu = ed("pInstrucoes")->PopupMenu();
  // F6 now shows the instructions' menu once.
  ASSERT_TRUE(form()->PressionarAtalho(VK_F6));
  EXPECT_EQ(menu->PopupCount(), 1);
  EXPECT_EQ(TnPopupMenu::LastShown(), menu);
  // A click after the popup still appends the macro.
  menu->Items[0]->Click();
  EXPECT_EQ(texto("pInstrucoes").substr(texto("pInstrucoes").size() - 10), "[TAXAJURO]") << "items bound again";
  // The tool button shows the same menu, a second time.
  EXPECT_TRUE(form()->ClicarToolButton("Macros"));
  EXPECT_EQ(menu->PopupCount(), 2);

  // Leaving the field turns the action off; editing another field does not turn it back on.
  dialogo().Exit("pInstrucoes");
  EXPECT_FALSE(acao()->Enabled());
  dialogo().Edit("pProtestar", "3");
  EXPECT_FALSE(acao()->Enabled()) << "another field leaves it off";
  EXPECT_FALSE(form()->PressionarAtalho(VK_F6));
}

// On a form that is no TnFrmVisual the tool button and its action are left out.
TEST_F(BoletoDialog, NoToolButtonOutsideAVisualForm) {
  dialogo();
  // The number of buttons on the dialog's form before a second instance is configured.
  const size_t botoes = form()->ToolButtons().size();
  // A second plug-in instance of the same class, for the same report.
  std::unique_ptr<TnrwBaseDll> outra = sessao().Library().ClassDll()->Create(&sessao().Report());
  TWinControl semForm;
  // Configured on a plain control that is not a visual form, it adds no tool button.
  outra->DepoisConfigurar(&semForm);
  EXPECT_EQ(form()->ToolButtons().size(), botoes);
  TnFraControle *instrucoes = ed("pInstrucoes");
  ASSERT_NE(instrucoes->PopupMenu(), nullptr) << "the menu is there all the same";
  // Entering the field through the second instance leaves the first form's action off.
  outra->DoParamEnter(instrucoes, instrucoes->Param());
  EXPECT_FALSE(acao()->Enabled()) << "this instance found no action";
  // With the instructions as the active control, a menu click appends the macro.
  Screen()->SetActiveControl(instrucoes);
  const std::string antes = texto("pInstrucoes");
  instrucoes->PopupMenu()->Items[1]->Click();
  EXPECT_EQ(texto("pInstrucoes"), antes + "[TAXAMULTA]");
  // The second instance is destroyed while the session it was created from still exists.
  outra.reset();
}
