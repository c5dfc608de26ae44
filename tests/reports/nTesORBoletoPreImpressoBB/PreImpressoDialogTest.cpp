// The dialog of the slips on pre-printed forms: the next our-number of one
// office and account, the our-number field, and the macro aids working while
// the instructions have the focus.
#include "PreImpressoFixture.h"

#include "app/Conexao.h"
#include "engine/Dialog.h"
#include "engine/Params.h"

using namespace preimpresso;

namespace {

// Account 2: our-numbers up to 41 in office 1 and up to 90 in office 2;
// account 3: none.
class PreImpressoDialog : public PreImpressoTest {
protected:
  void SetUp() override {
    PreImpressoTest::SetUp();
    db.insert("CONTARECEBER", "CODIGOESCRIT, NUMERODCTOCR, CODIGOCAIXACONTA, NOSSONUMERO",
              {{1, "10", 2, 41}, {1, "11", 2, 7}, {2, "12", 2, 90}, {1, "13", 3, nullptr}, {-1, "14", 3, 5}});
  }
  TnFraControle *ed(const char *nome) { return editor(nome); }
  std::string texto(const char *nome) { return ed(nome)->GetAsString(); }
  TnFrmVisual *form() { return dialogo().Dialog()->Form(); }
  TAction *acao() { return form()->ActionList()->FindAction("actMacros"); }
};

} // namespace

// Choices made in turn on one dialog: each starts from what the one before left.
TEST_F(PreImpressoDialog, ProposesTheNextOurNumberOfTheOfficeAndAccount) {
  struct Case {
    const char *escritorio, *conta, *nosso;
  } cases[] = {
      {"1", "2", "42"},                  // office 2's 90 does not count
      {"2", "2", "91"}, {"1", "3", "1"}, // null maximum
      {"1", "", "1"},                    // no account: the proposal stays
      {"", "3", "6"},                    // a blank office counts as -1
      {"x", "2", "1"},  {"1", "x", "1"},
  };
  for (const Case &c : cases) {
    dialogo().Change("pCodigoEscrit", c.escritorio);
    dialogo().Change("pCodigoCaixaConta", c.conta);
    EXPECT_EQ(texto("pNossoNumero"), c.nosso) << c.escritorio << "/" << c.conta;
  }
}

TEST_F(PreImpressoDialog, OneLookupAndNoBankNoWallet) {
  dialogo();
  std::vector<StatementLogEntry> log;
  nDMConexao()->SetStatementLog(&log);
  dialogo().Change("pCodigoEscrit", " ");
  dialogo().Change("pCodigoCaixaConta", "2 or 1=1");
  nDMConexao()->SetStatementLog(nullptr);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].sql.find("CodigoEscrit = -1 and CodigoCaixaConta = -1"), std::string::npos) << log[0].sql;
  EXPECT_EQ(texto("pNossoNumero"), "1");
}

TEST_F(PreImpressoDialog, OurNumberIsEnabledOnlyForPrePrintedOne) {
  for (const auto &[valor, ligado] : {std::pair{"1", true}, std::pair{"0", false}, std::pair{"1", true},
                                      std::pair{"", false}, std::pair{"1 ", false}}) {
    dialogo().Change("pBoletoPreImpresso", valor);
    EXPECT_EQ(ed("pNossoNumero")->Enabled(), ligado) << "'" << valor << "'";
  }
  dialogo().Change("pBoletoGrafico", "1");
  EXPECT_FALSE(ed("pNossoNumero")->Enabled()) << "the graphic slip's switch is not this dialog's";
}

TEST_F(PreImpressoDialog, EnteringAndLeavingTheInstructionsSwitchesTheMacros) {
  ASSERT_EQ(form()->ToolButtons().size(), 1u);
  EXPECT_EQ(form()->ToolButtons()[0].shortcut, VK_F6);
  ASSERT_NE(acao(), nullptr);
  EXPECT_FALSE(acao()->Enabled());
  dialogo().Enter("PINSTRUCOES");
  EXPECT_TRUE(acao()->Enabled());
  dialogo().Change("pInstrucoes", "Protestar em ");
  ASSERT_TRUE(form()->PressionarAtalho(VK_F6));
  TnPopupMenu *menu = ed("pInstrucoes")->PopupMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->PopupCount(), 1);
  menu->Items[2]->Click();
  EXPECT_EQ(texto("pInstrucoes"), "Protestar em [DIAVCTO]");
  dialogo().Exit("pinstrucoes");
  EXPECT_FALSE(acao()->Enabled());
  dialogo().Enter("pProtestar");
  EXPECT_FALSE(acao()->Enabled());
}

// Steps 1 to 6 only: the definition's dictionaries and groups stay, and no
// minimum values are set.
TEST_F(PreImpressoDialog, NoDictionariesFiltersOrMinimumValues) {
  dialogo();
  TnpqPowerParam *p = sessao().Report().GetParams();
  EXPECT_EQ(p->Param("pNotaInicial")->Dicionario(), "");
  EXPECT_EQ(p->Param("pOrdem")->Grupo(), "Ordenar");
  EXPECT_EQ(p->Param("pNumeroDctoInicial")->Grupo(), "Contas a Receber");
  for (const char *nome : {"pNumeroDctoInicial", "pNumeroDctoFinal"})
    EXPECT_TRUE(VarIsEmpty(ed(nome)->GetFieldValido()->ValorMinimo)) << nome;
  EXPECT_EQ(ed("pInstrucoes")->GetFieldDefinicao()->NomesValores(),
            "Dias de Vencimento [DIAVCTO]\r\nTaxa de Juros [TAXAJURO]\r\nTaxa de Multa [TAXAMULTA]\r\n");
  EXPECT_TRUE(ed("pInstrucoes")->OnButtonClick());
}
