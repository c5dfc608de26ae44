// The dialog: the label kind in pOpcao enables the fields that kind uses and
// disables the others; a kind the report does not print disables them all.
#include "nTesOREtiqueta.h"

#include <initializer_list>

#include "engine/Dialog.h"
#include "engine/Params.h"
#include "engine/Report.h"

namespace nrw {

namespace {

struct TnCampoOpcoes {
  const char *campo;
  std::initializer_list<int> opcoes;
};

const TnCampoOpcoes kCampos[] = {
    {"pCodigoCliente", {1}},          {"pDataInicial", {2, 6}},
    {"pDataFinal", {2, 6}},           {"pServicoFixo", {3}},
    {"pCodigoEscrit", {2, 5, 7}},     {"pQuantCopia", {5}},
    {"pCodigoCaixaConta", {2, 6, 7}}, {"pOrdenar", {1, 2, 3, 6, 7}},
};

bool Contem(std::initializer_list<int> opcoes, int opcao) {
  for (int o : opcoes)
    if (o == opcao)
      return true;
  return false;
}

} // namespace

void TnTesOREtiqueta::DoParamChange(TObject *Sender, TnpqParamItem *_AParam) {
  TnrwBaseDll::DoParamChange(Sender, _AParam);
  if (!_AParam || _AParam->Name() != "pOpcao")
    return;
  const TnFraControle *editor = _AParam->Controle();
  FOpcao = editor ? editor->GetAsInteger() : _AParam->GetAsInteger();
  for (const TnCampoOpcoes &c : kCampos)
    Report->EdEnabledField(c.campo, Contem(c.opcoes, FOpcao));
}

} // namespace nrw
