// The run: the walk over the definition's clients, the terminated ones left
// out on request, one or three sections each, headings after every page
// header, a stop honoured after the current client.
#include "nTesORCliente.h"

#include "data/ClientDataSet.h"
#include "data/TextHelpers.h"
#include "engine/Report.h"
#include "nrwBaseDllReg.h"
#include "rtl/Rtl.h"

namespace nrw {

TnTesORCliente::TnTesORCliente(TnrwReport *_ARep) : TnrwBaseDll(_ARep) {}

TnTesORCliente::~TnTesORCliente() = default;

void TnTesORCliente::ImprimirInterno() {
  const TnLiberarAoSair liberar([this] { Report->SetOnAfterSection({}); });
  Imprimir();
}

std::string TnTesORCliente::Inscricao(const std::string &inscrEstad) {
  const int64_t numero = StrToInt64Def(LimparStrToInteger(inscrEstad, "0"), 0);
  return numero == 0 ? "ISENTO" : inscrEstad;
}

void TnTesORCliente::Imprimir() {
  TnClientDataSet *ds = RepDataSet();
  if (!ds)
    return;
  ds->First();
  const int total = ds->RecordCount();
  int contador = 0;
  // Strict: a blank or non-numeric layout ends the run before anything prints.
  FTipo = StrToInt(RepParam("pTipo"));
  Report->SetOnAfterSection(TnOnAfterSection::Of(this, &TnTesORCliente::DoAdd));
  const bool semBaixados = StrToIntDef(RepParam("pClienteBaixados"), 0) == 0;

  // Looked up on first use: the termination date only when it is tested.
  const TField *dataBaixa = nullptr;
  const TField *inscrEstad = nullptr;
  while (!ds->Eof()) {
    if (semBaixados) {
      if (!dataBaixa)
        dataBaixa = ds->FieldByName("DATABAIXACLIENTE");
      if (!dataBaixa->AsString().empty()) {
        ds->Next();
        continue;
      }
    }
    if (!inscrEstad)
      inscrEstad = ds->FieldByName("INSCRESTAD");
    RepParam("pInscr", Inscricao(inscrEstad->AsString()));
    RepPrintSection(8);
    if (FTipo == kDetalhado) {
      RepPrintSection(11);
      RepPrintSection(12);
    }
    if (Report->CSLShowProgress(++contador, total))
      break;
    ds->Next();
  }
}

void TnTesORCliente::DoAdd(TObject *, int Section) {
  if (Section != 1)
    return;
  if (FTipo == kDetalhado)
    Report->RepPrintSection(10);
  Report->RepPrintSection(9);
}

} // namespace nrw

using nrw::TnTesORCliente;
NRW_REGISTER_REPORT(TnTesORCliente)
