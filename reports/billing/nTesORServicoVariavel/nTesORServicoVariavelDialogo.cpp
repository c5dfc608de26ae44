// The dialog: the page-heading handler it installs, and the break and order
// options, which name the client or the service after the grouping chosen.
#include "engine/Dialog.h"
#include "engine/Params.h"
#include "engine/Report.h"
#include "nTesORServicoVariavel.h"
#include "rtl/Rtl.h"

namespace nrw {

namespace {

// Options by grouping; the values are their positions. The trailing blanks
// belong to the texts.
const char *const kQuebraCliente = "Escritório=1\r\nCliente=2\r\nEscritório e Cliente =3\r\nNenhum=4\r\n";
const char *const kOrdenarCliente = "Serviço=1\r\nDescrição Serviço        =2\r\nData=3\r\n";
const char *const kQuebraServico = "Escritório=1\r\nServiço=2\r\nEscritório e Serviço =3\r\nNenhum=4\r\n";
const char *const kOrdenarServico = "Cliente=1\r\nNome Cliente           =2\r\nData=3\r\n";

// The editor's options become `lista`; the text it showed is put back.
void TrocarOpcoes(TnFraControle *editor, const std::string &texto, const char *lista) {
  if (!editor)
    return;
  editor->SetItensTexto(lista);
  editor->SetAsString(texto);
}

} // namespace

void TnTesORServicoVariavel::DepoisConfigurar(TWinControl *_AParent) {
  TnrwBaseDll::DepoisConfigurar(_AParent);
  const TnOnAfterSection nosso = TnOnAfterSection::Of(this, &TnTesORServicoVariavel::ImprimirCabecalhoPagina);
  // Installed already: keeping our own handler as the earlier one would make
  // the chain call itself.
  if (Report->OnAfterSection() == nosso)
    return;
  FOnAfterSection = Report->OnAfterSection();
  Report->SetOnAfterSection(nosso);
}

// Before a first run no heading is chosen: nothing prints, the chain goes on.
void TnTesORServicoVariavel::ImprimirCabecalhoPagina(TObject *_ASender, int _ASection) {
  if (_ASection == 1 && FCabecalhoPagina != 0)
    RepPrintSection(FCabecalhoPagina);
  if (FOnAfterSection)
    FOnAfterSection(_ASender, _ASection);
}

void TnTesORServicoVariavel::DoParamChange(TObject *, TnpqParamItem *_AParam) {
  if (!_AParam || !SameText(_AParam->Name(), "pQuebraOrdenacao"))
    return;
  const TnFraControle *agrupar = Report->EdFindFieldControl("pQuebraOrdenacao");
  const int32_t grupo = agrupar ? StrToIntDef(Trim(agrupar->GetText()), 0) : 0;
  TnFraControle *quebra = Report->EdFindFieldControl("pQuebra");
  TnFraControle *ordenar = Report->EdFindFieldControl("pOrdenar");
  const std::string textoQuebra = quebra ? quebra->GetAsString() : std::string();
  const std::string textoOrdenar = ordenar ? ordenar->GetAsString() : std::string();
  if (grupo == 1 || grupo == 2) {
    TrocarOpcoes(quebra, textoQuebra, kQuebraCliente);
    TrocarOpcoes(ordenar, textoOrdenar, kOrdenarCliente);
  } else if (grupo == 3 || grupo == 4) {
    TrocarOpcoes(quebra, textoQuebra, kQuebraServico);
    TrocarOpcoes(ordenar, textoOrdenar, kOrdenarServico);
  }
}

} // namespace nrw
