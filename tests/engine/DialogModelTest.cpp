// The headless dialog's editors and the definition file.
#include <gtest/gtest.h>

#include "engine/Dialog.h"
#include "engine/Helpers.h"
#include "engine/Report.h"
#include "rtl/Exceptions.h"

using namespace nrw;

namespace {

TnrwDefinition withParams() {
  return ParseDefinition(R"({"name": "d", "parameters": [
    {"name": "pOrdenar", "default": "2", "options": ["Código=1", "Nome=2"]},
    {"name": "pCliente", "kind": "lookup"},
    {"name": "pObs", "kind": "edit"},
    {"name": "pChaves", "kind": "list", "dictionary": "IMPOSTOCONTROLE"},
    {"name": "pCodigos", "kind": "list"}]})");
}

struct Filter : TObject {
  void Depois(TObject *, std::string &f) { f += " and ATIVO = 1"; }
  void Upper(TObject *, std::string &t) {
    for (auto &c : t)
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
};

} // namespace

TEST(DialogModel, EditorsReadAndWriteTheirParameter) {
  TnrwReport r(withParams());
  EXPECT_EQ(r.EdFindFieldControl("pOrdenar"), nullptr);
  r.EdEnabledField("pOrdenar", false); // no dialog: nothing happens
  r.OpenDialog();
  auto *ed = r.EdFindFieldControl("PORDENAR");
  ASSERT_NE(ed, nullptr);
  EXPECT_EQ(ed->GetAsInteger(), 2);
  EXPECT_EQ(ed->Opcao(), 1);
  ed->SetItensTexto("A=10\r\nB=20\nC=30");
  EXPECT_EQ(ed->Valores(), (std::vector<std::string>{"10", "20", "30"}));
  ed->SetOpcao(2);
  EXPECT_EQ(r.GetParams()->GetValues("pOrdenar"), "30");
  ed->SetAsString("abc");
  EXPECT_EQ(ed->GetAsInteger(), 0) << "not a number";
  EXPECT_EQ(ed->Opcao(), -1);
  ed->GetFieldDefinicao()->SetNomesValores("X=7");
  ed->RecarregarItens();
  EXPECT_EQ(ed->Valores(), std::vector<std::string>{"7"});
  ed->Limpar();
  EXPECT_EQ(r.GetParams()->GetValues("pOrdenar"), "");

  Filter f;
  ed->OnAlterarTexto = TnOnAlterarTexto::Of(&f, &Filter::Upper);
  ed->SetText("nome");
  EXPECT_EQ(r.GetParams()->GetValues("pOrdenar"), "NOME");

  auto *link = dynamic_cast<TnFraCtrlNDLink *>(r.EdFindFieldControl("pCliente"));
  ASSERT_NE(link, nullptr);
  link->OnDepoisCriarFiltro = TnOnDepoisCriarFiltro::Of(&f, &Filter::Depois);
  EXPECT_EQ(link->CriarFiltro("CODIGO > 0"), "CODIGO > 0 and ATIVO = 1");
  EXPECT_NE(dynamic_cast<TnFraCtrlNDLink *>(r.EdFindFieldControl("pChaves")), nullptr)
      << "a list over a dictionary is picked through a lookup";
  EXPECT_EQ(dynamic_cast<TnFraCtrlNDLink *>(r.EdFindFieldControl("pCodigos")), nullptr);
  auto *edit = dynamic_cast<TnFraCtrlNDEdit *>(r.EdFindFieldControl("pObs"));
  ASSERT_NE(edit, nullptr);
  edit->Edit()->MaxLength = 50;

  r.CloseDialog();
  EXPECT_EQ(r.GetParams()->Param("pOrdenar")->Controle(), nullptr) << "closed: no dangling editor";
  EXPECT_EQ(r.GetParams()->GetValues("pOrdenar"), "NOME") << "values outlive the dialog";
}

// The saved state is the enabled and required flags: a list and value
// assigned between saving and restoring stay.
TEST(DialogModel, RestoringTheStateKeepsTheListAssignedMeanwhile) {
  TnrwReport r(withParams());
  r.OpenDialog();
  auto *ed = r.EdFindFieldControl("pOrdenar");
  ed->SetRequired(true);
  ed->SalvarEstado();
  ed->SetEnabled(false);
  ed->SetRequired(false);
  ed->GetFieldDefinicaoValido()->SetNomesValores("Inclusão=01\r\nBaixa=02");
  ed->RecarregarItens();
  ed->SetAsString("01");
  ed->RestaurarEstado();
  EXPECT_TRUE(ed->Enabled());
  EXPECT_TRUE(ed->Required());
  EXPECT_EQ(ed->Captions(), (std::vector<std::string>{"Inclusão", "Baixa"}));
  EXPECT_EQ(ed->Opcao(), 0);
  EXPECT_EQ(r.GetParams()->GetValues("pOrdenar"), "01");
}

TEST(DialogModel, PickListAnswersAsScripted) {
  std::string chosen;
  EXPECT_FALSE(nInputQueryListBox("Macros", {"a", "b"}, chosen)) << "unscripted: cancelled";
  SetInputQueryListBoxScript([](const std::string &, const std::vector<std::string> &list, std::string &c) {
    c = list.back();
    return true;
  });
  EXPECT_TRUE(nInputQueryListBox("Macros", {"a", "b"}, chosen));
  EXPECT_EQ(chosen, "b");
  SetInputQueryListBoxScript(nullptr);
}

TEST(DialogModel, ProgressFrameTextsGoToTheRunningReport) {
  TnrwReport r;
  auto idle = CriarProgresso();
  idle->IncProgressoTotal("fora de uma passada"); // no pass running: nowhere to go
  r.BeginPass();
  auto p = CriarProgresso(nullptr);
  p->ConfigurarProgressoTotal(0, 1);
  p->IncProgressoTotal("Carregando Dados de Serviços Recebidos...");
  p->SetVisible(false);
  r.EndPass();
  auto texts = r.Record().Of(TnrwRunEvent::Kind::Progresso);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->text, "Carregando Dados de Serviços Recebidos...");
}

TEST(DialogModel, ObjectsVariablesAndProperties) {
  TnrwReport r(ParseDefinition(R"({"name": "nTesRRReciboGRAF",
    "objects": [{"name": "EtiCol1", "section": 2, "caption": "Data", "bold": true},
                {"kind": "shape", "name": "Linha1", "section": 9},
                {"kind": "image", "name": "ImagemLogoEmpresa", "section": 1},
                {"kind": "chart", "name": "Gráfico1", "section": 10}],
    "variables": [{"name": "cadvSaudacao", "text": "Olá {0}, de {pCidade}"}]})"));
  EXPECT_EQ(r.GetObjectCount(), 4);
  EXPECT_EQ(r.GetObjects(1)->Section(), 9);
  EXPECT_THROW(r.GetObjects(4), ERangeError);
  EXPECT_NE(r.ShapeByName("linha1"), nullptr);
  EXPECT_EQ(r.LabelByName("Linha1"), nullptr) << "a shape is no label";
  EXPECT_EQ(r.LabelByName("Falta"), nullptr);
  EXPECT_TRUE(r.LabelByName("EtiCol1")->Font()->Style().count(fsBold));
  r.LabelByName("EtiCol1")->Font()->SetStyle({});
  EXPECT_FALSE(r.LabelByName("EtiCol1")->Font()->Bold());
  ASSERT_NE(r.GraficoByName("Gráfico1"), nullptr);
  r.GraficoByName("Gráfico1")->Chart()->GetSeries(0)->Add(10.5, "jan");

  TBitmap logo("\x89PNG");
  r.ImageByName("ImagemLogoEmpresa")->SetImage(&logo);
  r.RepPrintSection(8);
  auto header = r.Record().Sections()[0];
  ASSERT_EQ(header->objects.size(), 1u);
  EXPECT_EQ(header->objects[0].imageSize, 4);

  r.RepObjProperty("ImagemLogoEmpresa", "Enabled", Variant(false));
  EXPECT_FALSE(r.ImageByName("ImagemLogoEmpresa")->Enabled());
  r.RepObjProperty("EtiCol1", "Caption", Variant("Vencimento"));
  EXPECT_EQ(r.LabelByName("EtiCol1")->Caption(), "Vencimento");
  EXPECT_THROW(r.RepObjProperty("NaoExiste", "Visible", Variant(true)), Exception);

  r.GetParams()->SetValues("pCidade", "Recife");
  int i = r.IndexOfVar("CADVSAUDACAO");
  EXPECT_EQ(r.EvalVar(i, {"Ana"}), "Olá Ana, de Recife");
  EXPECT_EQ(r.IndexOfVar("cadvFalta"), -1);
  EXPECT_EQ(r.RepVar()->EvalVar(r.RepVar()->IndexOfVar("cadvDataExtenso"), {"05/03/2024"}), "5 de março de 2024");
  EXPECT_THROW(r.EvalVar(99, {}), Exception);

  TnrwReport other;
  other.PageSetup()->Lines = 40;
  other.SetPageSetupName("Boleto");
  r.PageSetup()->Assign(*other.PageSetup());
  r.SetPageSetupName(other.PageSetupName());
  EXPECT_EQ(r.PageSetup()->Lines, 40);
  EXPECT_EQ(r.PageSetupName(), "Boleto");
}

TEST(DialogModel, DefinitionErrorsNameTheFileAndTheFault) {
  struct Case {
    std::string json, fault;
  } cases[] = {
      {"{", "defs.json: "},
      {"[]", "not a JSON object"},
      {R"({"page": {"lines": 0}})", "page lines must be positive"},
      {R"({"sections": [{"height": 2}]})", "number"},
      {R"({"objects": [{"kind": "botao", "name": "x"}]})", "object kind 'botao' unknown"},
      {R"({"objects": [{"kind": "shape", "name": "Linha", "variable": "R1"}]})",
       "object Linha: only a label shows a variable"},
      {R"({"sections": [{"number": 8, "height": "alto"}]})",
       "defs.json: \"sections[0].height\" must be a whole number, not a text"},
      // Every key is read with its kind, and a key no definition has is named.
      {R"({"query": 5})", "defs.json: \"query\" must be an object, not a whole number"},
      {R"({"sections": {"number": 8}})", "\"sections\" must be a list, not an object"},
      {R"({"sections": [8]})", "\"sections[0]\" must be an object, not a whole number"},
      {R"({"sections": [{"number": 8, "lines": [{"text": 5}]}]})",
       "\"sections[0].lines[0].text\" must be a text, not a whole number"},
      {R"({"sections": [{"number": 8, "lines": [{"txt": "x"}]}]})", "unknown key \"sections[0].lines[0].txt\""},
      {R"({"sectons": []})", "defs.json: unknown key \"sectons\""},
      {R"({"page": {"lines": 60, "columns": "80"}})", "\"page.columns\" must be a whole number, not a text"},
      {R"({"page": {"lines": 60, "colums": 80}})", "unknown key \"page.colums\""},
      {R"({"page": {"lines": 1.5}})", "\"page.lines\" must be a whole number, not a fraction"},
      {R"({"query": {"sql": "select 1", "params": "pX"}})", "\"query.params\" must be a list, not a text"},
      {R"({"parameters": [{"name": "pX", "maximum": "99"}]})",
       "\"parameters[0].maximum\" must be a whole number, not a text"},
      {R"({"parameters": [{"name": "pX", "options": [1, 2]}]})",
       "\"parameters[0].options\" must be a list of texts: one is a whole number"},
      {R"({"parameters": [{"caption": "X"}]})", "\"parameters[0].name\" is missing"},
      {R"({"parameters": [{"name": "pX", "minimum": 5, "maximum": 3}]})", "parameter pX: its least is above its most"},
      {R"({"objects": [{"kind": "label", "name": "E", "visible": "sim"}]})",
       "\"objects[0].visible\" must be true or false, not a text"},
      {R"({"title": ["x"]})", "\"title\" must be a text, not a list"},
      {R"({"passes": 0})", "\"passes\" must be from 1 to 9"},
      {R"({"passes": 2147483648})", "\"passes\" is out of range"},
      {R"({"sections": [{"number": 8, "lines": [{"text": "x", "align": "middle"}]}]})",
       "\"sections[0].lines[0].align\" must be left, right or center, not 'middle'"},
      // The page footer leaves the page at least a line.
      {R"({"page": {"lines": 6}, "sections": [{"number": 1, "height": 3}, {"number": 2, "height": 3}]})",
       "the page footer (section 2) and the page header leave no line of the page"},
  };
  for (const auto &c : cases) {
    try {
      ParseDefinition(c.json, "defs.json");
      ADD_FAILURE() << c.json;
    } catch (const Exception &e) {
      EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << c.json << " -> " << e.what();
    }
  }
  EXPECT_THROW(LoadDefinition("/nao/existe.json"), Exception);
}
