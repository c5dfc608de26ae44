/*
 * Finds the report named by pRelatorioProcesso and sends it a provider's warning, or raises the
 * warning's fact when there is no report.
 */
#include "providers/RelatorioProcesso.h"

#include "engine/Params.h"
#include "engine/Report.h"
#include "rtl/Exceptions.h"
#include "rtl/Reference.h"
#include "rtl/StrUtils.h"

namespace nrw {

TnrwReport *RelatorioProcesso(const TnpqPowerParam &params) {
  const TnpqParamItem *item = params.ParamUnCheck("pRelatorioProcesso");
  // An absent parameter and a blank value both give no report without resolving a reference.
  const std::string texto = item ? Trim(item->Value()) : std::string();
  return texto.empty() ? nullptr : ReferencedObject<TnrwReport>("pRelatorioProcesso", texto);
}

void AvisarOuParar(const TnpqPowerParam &params, const std::string &fato, const std::string &consequencia) {
  TnrwReport *relatorio = RelatorioProcesso(params);
  if (!relatorio)
    throw Exception(fato);
  // Joined as "fact; consequence" in one warning.
  relatorio->MsgMensagem(tmAviso, fato + "; " + consequencia);
}

} // namespace nrw
