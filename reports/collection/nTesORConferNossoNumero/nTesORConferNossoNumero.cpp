// The walk over the definition query's rows, with progress and a new page
// (numbered from 1) at each change of office.
#include "nTesORConferNossoNumero.h"

#include "data/ClientDataSet.h"
#include "engine/Report.h"
#include "nrwBaseDllReg.h"

using namespace nrw;

namespace nrw {

TnTesORConferNossoNumero::TnTesORConferNossoNumero(TnrwReport *_ARep) : TnrwBaseDll(_ARep) {}

TnTesORConferNossoNumero::~TnTesORConferNossoNumero() = default;

void TnTesORConferNossoNumero::ImprimirInterno() {
  TnClientDataSet *ds = RepDataSet();
  ds->First();
  if (ds->IsEmpty())
    return;
  const int total = ds->RecordCount();
  const int ixCodigoEscrit = ds->FieldByName("CodigoEscrit")->Index();
  int linha = 0;
  while (!ds->Eof()) {
    RepPrintSection(8);
    // The list always runs to the end: a request to stop is not honoured.
    Report->CSLShowProgress(++linha, total);
    const int32_t escritorio = ds->Fields(ixCodigoEscrit)->AsInteger();
    ds->Next();
    // Past the last row the office read is still the last row's: no break.
    if (ds->Fields(ixCodigoEscrit)->AsInteger() != escritorio) {
      if (!Report->CSLIsPageEnd())
        Report->SetCSLIsPageEnd(true);
      Report->SetPageNo(0);
    }
  }
}

} // namespace nrw

NRW_REGISTER_REPORT(TnTesORConferNossoNumero)
