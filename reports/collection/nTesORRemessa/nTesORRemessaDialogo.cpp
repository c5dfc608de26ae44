// The parameter dialog: the our-number proposal, the protest days and, per
// remittance layout, the option lists and the editors that apply.
#include "nTesORRemessa.h"

#include <initializer_list>

#include "app/SQLDataSet.h"
#include "engine/Dialog.h"
#include "engine/Params.h"
#include "engine/Report.h"
#include "rtl/Rtl.h"

namespace nrw {

namespace {

bool Entre(int valor, std::initializer_list<int> valores) {
  for (int v : valores)
    if (v == valor)
      return true;
  return false;
}

} // namespace

void TnTesORRemessa::DoParamChange(TObject *Sender, TnpqParamItem *_AParam) {
  TnrwBaseDll::DoParamChange(Sender, _AParam);
  if (!_AParam)
    return;
  // Exact names, case included: "playout" is not "pLayout".
  const std::string &nome = _AParam->Name();
  if (nome == "pEmissaoBoleto")
    ReagirEmissaoBoleto();
  else if (nome == "pProtesto")
    ReagirProtesto();
  else if (nome == "pLayout")
    ReagirLayout();
}

TnFraControle *TnTesORRemessa::Editor(const std::string &nome) const { return Report->EdFindFieldControl(nome); }

std::string TnTesORRemessa::TextoEditor(const std::string &nome) const {
  const TnFraControle *ed = Editor(nome);
  return ed ? ed->GetAsString() : std::string();
}

void TnTesORRemessa::DefinirEditor(const std::string &nome, const std::string &texto) {
  if (TnFraControle *ed = Editor(nome))
    ed->SetAsString(texto);
}

void TnTesORRemessa::Ligar(const std::string &nome, bool ligado) {
  Report->EdEnabledField(nome, ligado);
  Report->EdRequiredField(nome, ligado);
}

// Blank or not a number: layout 0.
int TnTesORRemessa::NumeroLayout() const { return StrToIntDef(TextoEditor("pLayout"), 0); }

void TnTesORRemessa::AtribuirLista(const std::string &nome, const std::string &lista, const std::string &padrao) {
  TnFraControle *ed = Editor(nome);
  if (!ed)
    return;
  ed->GetFieldDefinicaoValido()->SetNomesValores(lista);
  ed->RecarregarItens();
  ed->SetAsString(padrao);
}

// Kind 1 (blank counts as 1): the office numbers its slips, so the next
// our-number of the chosen cash account is proposed.
void TnTesORRemessa::ReagirEmissaoBoleto() {
  if (StrToIntDef(TextoEditor("pEmissaoBoleto"), 1) != 1) {
    Ligar("pNossoNumero", false);
    DefinirEditor("pNossoNumero", " ");
    return;
  }
  Ligar("pNossoNumero", true);
  // The account is typed text: it reaches the SQL only as an integer, -1
  // (no account) when blank or not a number.
  const int32_t conta = StrToIntDef(Trim(TextoEditor("pContaCaixa")), -1);
  const int32_t proximo = nDMSQLDataSet()->PegarProximoCodigo("CONTARECEBER", "NOSSONUMERO",
                                                              " CODIGOCAIXACONTA = " + IntToStr(conta), 0, 1);
  DefinirEditor("pNossoNumero", IntToStr(proximo));
}

// Kinds 1 and 2 (blank counts as 1) protest after a number of days.
void TnTesORRemessa::ReagirProtesto() {
  if (Entre(StrToIntDef(TextoEditor("pProtesto"), 1), {1, 2})) {
    Ligar("pProtestoDias", true);
    return;
  }
  Ligar("pProtestoDias", false);
  DefinirEditor("pProtestoDias", " ");
}

// Each step reads the layout afresh.
void TnTesORRemessa::ReagirLayout() {
  ConfiguraComboMulta();
  ConfigurarComboJuro();
  ConfigurarParametroIdentificacaoOcorrencia();
  Report->EdEnabledField("pAceite", TextoEditor("pLayout") == "23");
  if (Entre(NumeroLayout(), {1, 3, 15, 19, 23, 27}))
    Ligar("pCarteira", true);
  else {
    Ligar("pCarteira", false);
    DefinirEditor("pCarteira", "");
  }
  Ligar("pPostagemTitulo", Entre(NumeroLayout(), {3, 7, 27}));
  ConfigurarComboEspecie(1);
}

void TnTesORRemessa::HabilitarEspecie(int layout) {
  if (layout == 13 || layout == 50) {
    AtribuirListaEspecie("", "");
    Ligar("pEspecieTitulo", false);
  } else
    Ligar("pEspecieTitulo", true);
}

void TnTesORRemessa::AtribuirListaEspecie(const std::string &lista, const std::string &padrao) {
  AtribuirLista("pEspecieTitulo", lista, padrao);
}

} // namespace nrw
