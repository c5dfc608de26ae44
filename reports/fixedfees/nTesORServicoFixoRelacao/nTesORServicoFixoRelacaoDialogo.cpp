// The parameter dialog: entering the quote date proposes today.
#include "nTesORServicoFixoRelacao.h"

#include "engine/Params.h"
#include "rtl/Rtl.h"
#include "suite/DialogoJuros.h"

namespace nrw {

// Only a blank field gets today's date: a date the user typed stays.
void TnTesORServicoFixoRelacao::DoParamEnter(TObject *, TnpqParamItem *_AParam) {
  if (!_AParam || !SameText(_AParam->Name(), "pDataCotacao"))
    return;
  if (Trim(TextoDoEditor(Report, "pDataCotacao")).empty())
    DefinirTextoDoEditor(Report, "pDataCotacao", DateToStr(Date()));
}

} // namespace nrw
