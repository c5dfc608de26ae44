// The remittance dialog: option lists, defaults and editors by layout, the
// our-number proposal and the protest days.
#include "RemessaFixture.h"

#include "engine/Dialog.h"
#include "engine/Params.h"

using namespace remessa;

namespace {

using Lista = std::vector<std::string>;

class RemessaDialog : public RemessaTest {
protected:
  TnrwDialogSession &dialogo() {
    host::ReportSession &s = sessao();
    if (!s.Report().Dialog())
      s.OpenDialog();
    return s.Dialog();
  }
  TnFraControle *ed(const char *nome) { return sessao().Report().EdFindFieldControl(nome); }
  // "on+required", "on", "off+required" or "off".
  std::string estado(const char *nome) {
    const TnFraControle *e = ed(nome);
    return std::string(e->Enabled() ? "on" : "off") + (e->Required() ? "+required" : "");
  }
  std::string texto(const char *nome) { return ed(nome)->GetAsString(); }
};

// The values of a "caption=value" list, in order.
Lista Valores(const std::string &lista) {
  Lista out;
  size_t start = 0;
  while (start < lista.size()) {
    size_t end = lista.find("\r\n", start);
    const std::string linha = lista.substr(start, end == std::string::npos ? std::string::npos : end - start);
    out.push_back(linha.substr(linha.find('=') + 1));
    if (end == std::string::npos)
      break;
    start = end + 2;
  }
  return out;
}

} // namespace

TEST_F(RemessaDialog, ListsAndEditorsByLayout) {
  struct Case {
    const char *layout;
    Lista multa, juro;
    size_t ocorrencias;
    const char *ocorrencia, *aceite, *carteira, *postagem;
    Lista especies;
    const char *especie, *estadoEspecie;
  } cases[] = {
      {"", {"0", "1", "2"}, {"1", "2", "3"}, 6, "off", "off", "off", "off", {}, "", "on+required"},
      {"1",
       {"0", "1", "2"},
       {"1", "2", "3"},
       6,
       "off",
       "off",
       "on+required",
       "off",
       {"1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10", "11", "12",
        "13", "14", "15", "16", "17", "18", "19", "20", "21", "22", "23"},
       "2",
       "on+required"},
      {"9",
       {"0", "1", "2"},
       {"1", "2", "3"},
       6,
       "off",
       "off",
       "off",
       "off",
       {"1", "2", "3", "4", "5", "10", "11", "99"},
       "1",
       "on+required"},
      {"13", {"0", "1", "2"}, {"1", "2", "3"}, 12, "on+required", "off", "off", "off", {}, "", "off"},
      {"16",
       {"0", "1", "2"},
       {"1", "2", "3"},
       6,
       "on+required",
       "off",
       "off",
       "off",
       {"1", "2", "3", "4", "5", "10", "11", "12", "99"},
       "12",
       "on+required"},
      {"17",
       {"1", "2"},
       {"1", "2", "3", "4", "5", "6"},
       6,
       "off",
       "off",
       "off",
       "off",
       {"2", "4", "12", "17", "20"},
       "2",
       "on+required"},
      {"23",
       {"0", "1", "2"},
       {"1", "2", "3"},
       6,
       "off",
       "on",
       "on+required",
       "off",
       {"04", "06", "08"},
       "04",
       "on+required"},
      {"023",
       {"0", "1", "2"},
       {"1", "2", "3"},
       6,
       "off",
       "off",
       "on+required",
       "off",
       {"04", "06", "08"},
       "04",
       "on+required"},
      {"26",
       {"0", "1", "2"},
       {"1", "2", "3"},
       6,
       "off",
       "off",
       "off",
       "off",
       {"02", "04", "07", "12", "17", "19", "20", "99"},
       "02",
       "on+required"},
      {"27",
       {"0", "1", "2"},
       {"1", "2", "3"},
       6,
       "off",
       "off",
       "on+required",
       "on+required",
       {"1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10", "11", "12",
        "13", "14", "15", "16", "17", "18", "19", "20", "21", "22", "99"},
       "2",
       "on+required"},
      {"30", {"0", "1", "2"}, {"1", "2", "3"}, 12, "on+required", "off", "off", "off", {}, "", "on+required"},
      {"50", {"0", "1", "2"}, {"1", "2", "3"}, 6, "off", "off", "off", "off", {}, "", "off"},
      {"84",
       {"0", "1", "2"},
       {"1", "2", "3"},
       6,
       "off",
       "off",
       "off",
       "off",
       {"01 ", "02 ", "03", "04", "05", "10", "11", "12", "30"},
       "02",
       "on+required"},
      {"99", {"0", "1", "2"}, {"1", "2", "3"}, 6, "off", "off", "off", "off", {}, "", "on+required"},
      {"abc", {"0", "1", "2"}, {"1", "2", "3"}, 6, "off", "off", "off", "off", {}, "", "on+required"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string("layout '") + c.layout + "'");
    dialogo().Change("pCarteira", "109");
    dialogo().Change("pEspecieTitulo", "antes");
    dialogo().Change("pLayout", c.layout);
    EXPECT_EQ(ed("pMulta")->Valores(), c.multa);
    EXPECT_EQ(texto("pMulta"), "1");
    EXPECT_EQ(ed("pJuro")->Valores(), c.juro);
    EXPECT_EQ(texto("pJuro"), "1");
    EXPECT_EQ(ed("pIdentificacaoOcorrencia")->Valores().size(), c.ocorrencias);
    EXPECT_EQ(texto("pIdentificacaoOcorrencia"), "01");
    EXPECT_EQ(estado("pIdentificacaoOcorrencia"), c.ocorrencia);
    EXPECT_EQ(ed("pAceite")->Enabled() ? "on" : "off", std::string(c.aceite));
    EXPECT_EQ(estado("pCarteira"), c.carteira);
    EXPECT_EQ(texto("pCarteira"), std::string(c.carteira) == "off" ? "" : "109") << "cleared when it does not apply";
    EXPECT_EQ(estado("pPostagemTitulo"), c.postagem);
    EXPECT_EQ(Valores(ed("pEspecieTitulo")->GetFieldDefinicao()->NomesValores()), c.especies);
    EXPECT_EQ(estado("pEspecieTitulo"), c.estadoEspecie);
    const bool semLista = c.especies.empty() && std::string(c.estadoEspecie) == "on+required";
    EXPECT_EQ(texto("pEspecieTitulo"), semLista ? "antes" : c.especie)
        << "an unknown layout leaves the editor as it was";
  }
}

// Texts as quoted: an en dash, double blanks, a blank before "=", trailing blanks.
TEST_F(RemessaDialog, SpeciesTextsAreKeptExactly) {
  struct Case {
    const char *layout, *trecho;
  } cases[] = {
      {"26", "DM – Duplicata Mercantil=02\r\nDS – Duplicata de Serviço=04\r\n"},
      {"9", "Duplicata=1\r\nNota  Promissória=2\r\nNota  de  Seguro=3\r\n"},
      {"31", "CPR - Cédula de Produto Rural =25\r\n"},
      {"84", "Duplicata Mercantil=01 \r\nNota Promissória=02 \r\nNota de Seguro=03\r\n"},
      {"7", "Duplicata Mercantil por Indicação (DMI)=A\r\n"},
      {"24", "Nota Promissoria=NP"},
  };
  for (const auto &c : cases) {
    dialogo().Change("pLayout", c.layout);
    const std::string lista = ed("pEspecieTitulo")->GetFieldDefinicao()->NomesValores();
    EXPECT_NE(lista.find(c.trecho), std::string::npos) << c.layout << "\n" << lista;
    EXPECT_NE(lista.substr(lista.size() - 2), "\r\n") << "no line break after the last entry";
  }
  dialogo().Change("pLayout", "17");
  EXPECT_EQ(ed("pJuro")->GetFieldDefinicao()->NomesValores(),
            "Valor por Dia=1\r\nTaxa Mensal=2\r\nIsento=3\r\n"
            "Utilizar comissão permanência do Banco por dia de atraso=4\r\n"
            "Tolerância valor por dia (cobrar juros a partir de)=5\r\n"
            "Tolerância taxa mensal (cobrar juros a partir de)=6\r\n");
  dialogo().Change("pLayout", "30");
  const std::string ocorrencias = ed("pIdentificacaoOcorrencia")->GetFieldDefinicao()->NomesValores();
  const std::string primeira = "Registro de Títulos=01\r\n", ultima = "\r\nBaixa - Pagamento Direto ao Beneficiário=34";
  EXPECT_EQ(ocorrencias.substr(0, primeira.size()), primeira);
  EXPECT_EQ(ocorrencias.substr(ocorrencias.size() - ultima.size()), ultima);
}

TEST_F(RemessaDialog, OurNumberProposalByEmissionKind) {
  db.insert("CONTARECEBER", "CODIGOESCRIT, NUMERODCTOCR, CODIGOCAIXACONTA, NOSSONUMERO",
            {{1, "A1", 3, 42}, {1, "A2", 3, 17}, {1, "A3", 7, 99}, {1, "A4", nullptr, 500}});
  struct Case {
    const char *conta, *emissao, *estado, *proposto;
  } cases[] = {
      {"3", "1", "on+required", "43"}, {" 3 ", "1", "on+required", "43"}, {"7", "", "on+required", "100"},
      {"", "1", "on+required", "1"},   {"8", "1", "on+required", "1"},    {"3 or 1=1", "1", "on+required", "1"},
      {"3", "2", "off", " "},          {"3", "x", "on+required", "43"},
  };
  for (const auto &c : cases) {
    dialogo().Change("pContaCaixa", c.conta);
    dialogo().Change("pEmissaoBoleto", c.emissao);
    EXPECT_EQ(estado("pNossoNumero"), c.estado) << c.conta << "/" << c.emissao;
    EXPECT_EQ(texto("pNossoNumero"), c.proposto) << c.conta << "/" << c.emissao;
  }
}

TEST_F(RemessaDialog, ProtestDaysByKind) {
  for (const auto &[tipo, ligado] : std::vector<std::pair<const char *, bool>>{
           {"1", true}, {"2", true}, {"", true}, {"x", true}, {"3", false}, {"0", false}}) {
    dialogo().Change("pProtestoDias", "5");
    dialogo().Change("pProtesto", tipo);
    EXPECT_EQ(estado("pProtestoDias"), ligado ? "on+required" : "off") << tipo;
    EXPECT_EQ(texto("pProtestoDias"), ligado ? "5" : " ") << tipo;
  }
}

// Names compare exactly; other parameters only reach the inherited reaction.
TEST_F(RemessaDialog, OnlyTheExactNamesReact) {
  dialogo();
  auto &instance = sessao().Instance();
  const size_t multa = ed("pMulta")->Events().size(), nossoNumero = ed("pNossoNumero")->Events().size(),
               protestoDias = ed("pProtestoDias")->Events().size();
  for (const char *nome : {"playout", "PLAYOUT", "pemissaoboleto", "pProtestos", "pCarteira"}) {
    TnpqParamItem item(nome);
    item.SetValue("17");
    instance.DoParamChange(nullptr, &item);
  }
  instance.DoParamChange(nullptr, nullptr);
  EXPECT_EQ(ed("pMulta")->Events().size(), multa);
  EXPECT_EQ(ed("pNossoNumero")->Events().size(), nossoNumero);
  EXPECT_EQ(ed("pProtestoDias")->Events().size(), protestoDias);
}

// The occurrence editor's state is put back even when assigning its list fails.
TEST_F(RemessaDialog, TheOccurrenceStateIsRestoredWhenTheAssignmentRaises) {
  dialogo();
  struct Falha : TObject {
    void Alterar(TObject *, std::string &) { throw Exception("lista recusada"); }
  } falha;
  TnFraControle *ocorrencia = ed("pIdentificacaoOcorrencia");
  ocorrencia->SetEnabled(true); // the dialog opened on layout 0, which leaves it off
  ocorrencia->SetRequired(true);
  ocorrencia->OnAlterarTexto = TnOnAlterarTexto::Of(&falha, &Falha::Alterar);
  EXPECT_THROW(dialogo().Change("pLayout", "13"), Exception);
  const auto &events = ocorrencia->Events();
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events.back(), "RestaurarEstado");
  EXPECT_NE(std::find(events.begin(), events.end(), "SalvarEstado"), events.end());
  EXPECT_TRUE(ocorrencia->Enabled());
  EXPECT_TRUE(ocorrencia->Required());
  ocorrencia->OnAlterarTexto = {};
}
