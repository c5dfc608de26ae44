// The invoice-generation check's dialog on the host's own instance: the four
// change rules, the base date's exit rule and the names they answer to.
#include "ConferLancFixture.h"

#include "engine/Dialog.h"
#include "rtl/Exceptions.h"

using namespace nrw;
using namespace conferlanc;

namespace {

class Dialogo : public ConferLanc {
protected:
  TnrwDialogSession &D() {
    if (!aberto_) {
      sessao().OpenDialog();
      aberto_ = true;
    }
    return sessao().Dialog();
  }
  TnFraControle &Editor(const std::string &nome) {
    D();
    return *sessao().Report().EdFindFieldControl(nome);
  }
  // Values typed before the rule runs, without firing it.
  void Valores(const Params &valores) {
    for (const auto &[nome, valor] : valores)
      Editor(nome).SetText(valor);
  }
  // "enabled required text" of an editor.
  std::string Estado(const std::string &nome) {
    TnFraControle &ed = Editor(nome);
    return std::string(ed.Enabled() ? "on" : "off") + (ed.Required() ? " required " : " optional ") + "'" +
           ed.GetText() + "'";
  }

private:
  bool aberto_ = false;
};

TEST_F(Dialogo, BalanceSheetFeeAndVariableServices) {
  struct Caso {
    const char *parametro, *texto, *campo1, *campo2, *estado;
  } casos[] = {
      {"pHonorarioBalanco", "1", "pHBCodigoServicoEscrit", "pPorcentagem", "on required 'x'"},
      {"pHonorarioBalanco", "0", "pHBCodigoServicoEscrit", "pPorcentagem", "off optional ''"},
      {"pHonorarioBalanco", "", "pHBCodigoServicoEscrit", "pPorcentagem", "off optional ''"},
      {"pGerarValoresServicoVariavel", "1", "pDataInicial", "pDataFinal", "on required 'x'"},
      {"pGerarValoresServicoVariavel", "0", "pDataInicial", "pDataFinal", "off optional ''"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(std::string(c.parametro) + "=" + c.texto);
    Valores({{c.campo1, "x"}, {c.campo2, "x"}});
    D().Change(c.parametro, c.texto);
    EXPECT_EQ(Estado(c.campo1), c.estado);
    EXPECT_EQ(Estado(c.campo2), c.estado);
  }
}

// Cash ("1") asks for the cash account and plan and empties the due date;
// any other form empties the account and plan and asks whether to keep the
// contracts' due days, the due date then asked for unless they are kept ("0").
TEST_F(Dialogo, FormOfPayment) {
  struct Caso {
    const char *forma, *desconsid;
    const char *conta, *plano, *desconsidEstado, *vcto;
  } casos[] = {
      {"1", "1", "on required '7'", "on required '31'", "off optional '1'", "off optional ''"},
      {"2", "0", "off optional ''", "off optional ''", "on required '0'", "off optional '10/04/2026'"},
      {"2", "1", "off optional ''", "off optional ''", "on required '1'", "on required '10/04/2026'"},
      {"2", "", "off optional ''", "off optional ''", "on required ''", "on required '10/04/2026'"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(std::string(c.forma) + "/" + c.desconsid);
    Valores({{"pCodigoCaixaConta", "7"},
             {"pCodigoCaixaPlano", "31"},
             {"pDesconsidDataVcto", c.desconsid},
             {"pDataVctoParam", "10/04/2026"}});
    D().Change("pFormaPgto", c.forma);
    EXPECT_EQ(Estado("pCodigoCaixaConta"), c.conta);
    EXPECT_EQ(Estado("pCodigoCaixaPlano"), c.plano);
    EXPECT_EQ(Estado("pDesconsidDataVcto"), c.desconsidEstado);
    EXPECT_EQ(Estado("pDataVctoParam"), c.vcto);
  }
}

TEST_F(Dialogo, OneDueDate) {
  const std::pair<const char *, const char *> casos[] = {
      {"1", "on required '10/04/2026'"}, {"0", "off optional ''"}, {"", "off optional ''"}};
  for (const auto &[texto, estado] : casos) {
    SCOPED_TRACE(texto);
    Valores({{"pDataVctoParam", "10/04/2026"}});
    D().Change("pDesconsidDataVcto", texto);
    EXPECT_EQ(Estado("pDataVctoParam"), estado);
  }
}

// The rules answer to the name in any case, and to no other parameter.
TEST_F(Dialogo, NamesCompareWithoutCase) {
  Valores({{"pHonorarioBalanco", "1"}});
  TnpqParamItem maiusculas("PHONORARIOBALANCO"), outro("pTipo");
  sessao().Instance().DoParamChange(nullptr, &maiusculas);
  EXPECT_EQ(Estado("pPorcentagem"), "on required ''");
  Valores({{"pHonorarioBalanco", "0"}, {"pPorcentagem", "5"}});
  sessao().Instance().DoParamChange(nullptr, &outro);
  EXPECT_EQ(Estado("pPorcentagem"), "on required '5'");
}

// The period is the month's name and the year, the issue date the base date.
TEST_F(Dialogo, LeavingTheBaseDate) {
  struct Caso {
    const char *data, *periodo, *emissao;
  } casos[] = {
      {"15/03/2024", "Março/2024", "15/03/2024"},
      {"1/1/2025", "Janeiro/2025", "01/01/2025"},
      {"31/12/2025", "Dezembro/2025", "31/12/2025"},
      {"", "", ""},
      {"   ", "", ""},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.data);
    Valores({{"pPeriodoBase", "antes"}, {"pDataEmissao", "01/01/2000"}, {"pDataBase", c.data}});
    D().Exit("pDataBase");
    EXPECT_EQ(Editor("pPeriodoBase").GetText(), c.periodo);
    EXPECT_EQ(Editor("pDataEmissao").GetText(), c.emissao);
  }
}

TEST_F(Dialogo, ABaseDateThatIsNoDateRaisesToTheDialog) {
  Valores({{"pPeriodoBase", "antes"}, {"pDataEmissao", "01/01/2000"}, {"pDataBase", "31/02/2024"}});
  EXPECT_THROW(D().Exit("pDataBase"), EConvertError);
  EXPECT_EQ(Editor("pPeriodoBase").GetText(), "antes");
  EXPECT_EQ(Editor("pDataEmissao").GetText(), "01/01/2000");
}

// Entering a field, or leaving any other, changes no editor.
TEST_F(Dialogo, EnterAndOtherExitsChangeNothing) {
  D();
  std::vector<size_t> antes;
  TnrwDialog &dialogo = *sessao().Report().Dialog();
  for (int i = 0; i < dialogo.Count(); ++i)
    antes.push_back(dialogo.Editor(i)->Events().size());
  for (int i = 0; i < dialogo.Count(); ++i) {
    D().Enter(dialogo.Editor(i)->Name());
    if (dialogo.Editor(i)->Name() != "pDataBase")
      D().Exit(dialogo.Editor(i)->Name());
  }
  for (int i = 0; i < dialogo.Count(); ++i)
    EXPECT_EQ(dialogo.Editor(i)->Events().size(), antes[i]) << dialogo.Editor(i)->Name();
}

} // namespace
