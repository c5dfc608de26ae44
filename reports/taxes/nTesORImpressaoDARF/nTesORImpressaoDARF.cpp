// The run: the handed-over rows, fifteen variables per slip, its copies two
// to a page, and progress with a stop after every slip.
#include "nTesORImpressaoDARF.h"

#include "data/ClientDataSet.h"
#include "engine/Report.h"
#include "nrwBaseDllReg.h"
#include "rtl/DateTime.h"
#include "rtl/Reference.h"
#include "rtl/SysUtils.h"

using namespace nrw;

namespace nrw {

namespace {

// The columns in the order their variables are set.
enum Coluna {
  cNome,
  cTelefone,
  cPeriodoApuracao,
  cInscricao,
  cCodigoReceita,
  cNumeroReferencia,
  cDataVcto,
  cValorPrincipal,
  cValorMulta,
  cValorJurosEncargos,
  cValorTotal,
  cObservacao,
  cTipoImposto,
  cBaseCalculo,
  cValorMinimo,
  // cColunas is the count of columns, fifteen, and sizes both kColunas and the field array f; a
  // new column goes before it, with its name added to kColunas.
  cColunas
};

// Each name must sit at its enum position: ImprimirInterno looks up f[i] by kColunas[i] and then
// reads each field through its enum index.
const char *const kColunas[cColunas] = {"Nome",          "Telefone",           "PeriodoApuracao", "Inscricao",
                                        "CodigoReceita", "NumeroReferencia",   "DataVcto",        "ValorPrincipal",
                                        "ValorMulta",    "ValorJurosEncargos", "ValorTotal",      "Observacao",
                                        "TipoImposto",   "BaseCalculo",        "ValorMinimo"};

} // namespace

TnTesORImpressaoDARF::TnTesORImpressaoDARF(TnrwReport *_ARep) : TnrwBaseDll(_ARep) {}

TnTesORImpressaoDARF::~TnTesORImpressaoDARF() = default;

std::string TnTesORImpressaoDARF::FormatarValorNumerico(double _AValor) const {
  // Only an exact 0 gives an empty string. Any other amount uses AMascara, which ImprimirInterno
  // sets before the first slip. For example, 1234.5 under "##,###,###,##0.00" prints as 1,234.50.
  return _AValor == 0 ? std::string() : FormatFloat(AMascara, _AValor);
}

void TnTesORImpressaoDARF::ImprimirInterno() {
  TnClientDataSet *ds = ReferencedObject<TnClientDataSet>("pReferClientDataSet", RepParam("pReferClientDataSet"));
  if (!ds || ds->IsEmpty())
    return;

  // The fields are looked up once per run, before the loop, and not once per row.
  TField *f[cColunas];
  for (int i = 0; i < cColunas; ++i)
    f[i] = ds->FieldByName(kColunas[i]);
  AMascara = "##,###,###,##0.00";
  const int total = ds->RecordCount();
  // If pQtdPaginas is blank or not an integer, copias is -1 and each slip prints once. A 0 or any
  // other negative count makes the copy loop run zero times, so no slip prints, yet progress still
  // counts each row.
  const int copias = StrToIntDef(RepParam("pQtdPaginas"), -1);
  int linha = 0;
  for (ds->First(); !ds->Eof(); ds->Next()) {
    // The count restarts for each slip, so page ends fall after that slip's copies 2, 4 and so on.
    // With 3 copies, only copy 2 ends a page.
    int contador = 0;
    RepParam("pNome", f[cNome]->AsString());
    RepParam("pTelefone", f[cTelefone]->AsString());
    RepParam("pPeriodoApuracao", FormatDateTime("dd/mm/yyyy", f[cPeriodoApuracao]->AsDateTime()));
    RepParam("pInscrFederalCliente", f[cInscricao]->AsString());
    RepParam("pCodigoReceita", f[cCodigoReceita]->AsString());
    // A reference number of 0 prints blank rather than as "0".
    RepParam("pNumeroRefer", f[cNumeroReferencia]->AsInteger() == 0 ? "" : f[cNumeroReferencia]->AsString());
    RepParam("pDataVcto", FormatDateTime("dd/mm/yyyy", f[cDataVcto]->AsDateTime()));
    RepParam("pValorPrincipal", FormatarValorNumerico(f[cValorPrincipal]->AsFloat()));
    RepParam("pValorMulta", FormatarValorNumerico(f[cValorMulta]->AsFloat()));
    RepParam("pValorJurosEncargos", FormatarValorNumerico(f[cValorJurosEncargos]->AsFloat()));
    // The total prints only when pImpValorTotal is exactly 1. Any other value, blank included,
    // leaves it empty.
    RepParam("pValorTotal",
             StrToIntDef(RepParam("pImpValorTotal"), 0) == 1 ? FormatarValorNumerico(f[cValorTotal]->AsFloat()) : "");
    RepParam("pObservacao", f[cObservacao]->AsString());
    RepParam("pTipoImposto", f[cTipoImposto]->AsString());
    RepParam("pBaseCalculo", FormatarValorNumerico(f[cBaseCalculo]->AsFloat()));
    RepParam("pValorMinimo", FormatarValorNumerico(f[cValorMinimo]->AsFloat()));

    if (copias == -1) {
      RepPrintSection(8);
    } else {
      // Two copies to a page; an odd last copy shares its page with the next slip's first.
      for (int i = 0; i < copias; ++i) {
        RepPrintSection(8);
        if (++contador % 2 == 0) {
          Report->SetCSLIsPageEnd(true);
          contador = 0;
        }
      }
    }
    // A stop takes effect after the current slip's copies are all printed; those slips stay
    // printed and the caller's data set is left on that row.
    if (Report->CSLShowProgress(++linha, total))
      return;
  }
}

} // namespace nrw

NRW_REGISTER_REPORT(TnTesORImpressaoDARF)
