// A report that exists only to prove the road from the host through the frame.
// It talks to the test through report variables:
//   pModo "raise"  -> ImprimirInterno raises after setting its variables
//   pVivos         <- instances alive (constructor +1, destructor -1)
//   pCampoAntes    <- the instance field as the run found it (always empty on a fresh instance)
#include "nrwBaseDllReg.h"

#include "engine/Report.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

using namespace nrw;

class TnrwTestReport : public TnrwBaseDll {
public:
  explicit TnrwTestReport(TnrwReport *_ARep) : TnrwBaseDll(_ARep) { bump(+1); }
  ~TnrwTestReport() override { bump(-1); }

  static std::string Versao() { return "[versao: 9.8.7.6]"; }

  void ImprimirInterno() override {
    RepParam("pCampoAntes", FCampo);
    FCampo = "usado";
    RepParam("pResultado", "ok");
    RepPrintSection(8);
    if (RepParam("pModo") == "raise")
      throw EConvertError("falhou de propósito");
  }

private:
  std::string FCampo;
  void bump(int delta) { RepParam("pVivos", StrToIntDef(RepParam("pVivos"), 0) + delta); }
};

NRW_REGISTER_REPORT(TnrwTestReport)
