// A report that exists only to prove the road from the host through the frame
// and the engine. It talks to the test through report variables:
//   pModo "raise"    -> ImprimirInterno raises after printing its section
//   pModo "paginas"  -> prints section 8 pLinhas times (pLinha = 1..n), asking
//                       CSLShowProgress before each; a stop answer ends the run
//                       with a warning message
//   pModo "dados"    -> prints section 8 for each row of RepDataSet (pLinha = its first column)
//   pModo "referencia" -> the same for the rows whose reference pDados holds
//   pModo "aguardar" -> creates the file pMarca, then asks CSLShowProgress every
//                       10 ms until it answers stop (at most 30 s)
//   pModo "nada"     -> prints nothing
//   pModo "memoria"  -> prints a line, then runs out of memory (std::bad_alloc)
//   pVivos           <- instances alive (constructor +1, destructor -1)
//   pCampoAntes      <- the instance field as the run found it (always empty on a fresh instance)
//   pPassadaPaginas  <- PageCount as the run began (pages of the previous pass)
//   pHooks           <- the dialog hooks called, in order
//   pCabecalhos      <- page headers seen by the handler installed in DepoisConfigurar
#include "nrwBaseDllReg.h"

#include <chrono>
#include <fstream>
#include <new>
#include <thread>

#include "data/ClientDataSet.h"
#include "engine/Dialog.h"
#include "engine/Modules.h"
#include "engine/Report.h"
#include "rtl/Exceptions.h"
#include "rtl/Reference.h"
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
    RepParam("pPassadaPaginas", Report->PageCount());
    RepParam("pResultado", "ok");
    if (RepParam("pModo") == "paginas") {
      int n = StrToIntDef(RepParam("pLinhas"), 0);
      for (int i = 1; i <= n; ++i) {
        if (Report->CSLShowProgress(i, n)) {
          Report->MsgMensagem(tmAviso, "Interrompido na linha " + IntToStr(i));
          return;
        }
        RepParam("pLinha", i);
        RepPrintSection(8);
      }
      Report->MsgConfigurar({"Mensagem"});
      Report->MsgMensagem(tmAviso, "Fim");
      return;
    }
    if (RepParam("pModo") == "aguardar") {
      std::ofstream(RepParam("pMarca")) << "rodando";
      for (int i = 0; i < 3000 && !Report->CSLShowProgress(i, 3000); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      return;
    }
    if (RepParam("pModo") == "nada")
      return;
    if (RepParam("pModo") == "memoria") {
      RepPrintSection(8);
      throw std::bad_alloc();
    }
    if (RepParam("pModo") == "dados") {
      if (!RepDataSet())
        throw Exception("sem RepDataSet");
      for (RepDataSet()->First(); !RepDataSet()->Eof(); RepDataSet()->Next()) {
        RepParam("pLinha", RepDataSet()->Fields(0)->AsString());
        RepPrintSection(8);
      }
      return;
    }
    if (RepParam("pModo") == "referencia") {
      TnClientDataSet *ds = ReferencedObject<TnClientDataSet>("pDados", RepParam("pDados"));
      if (!ds)
        return;
      for (ds->First(); !ds->Eof(); ds->Next()) {
        RepParam("pLinha", ds->Fields(0)->AsString());
        RepPrintSection(8);
      }
      return;
    }
    RepPrintSection(8);
    if (RepParam("pModo") == "raise")
      throw EConvertError("falhou de propósito");
  }

  void AntesConfigurar(TWinControl *_AParent) override {
    TnrwBaseDll::AntesConfigurar(_AParent);
    hook(std::string("Antes:") + (Report->EdFindFieldControl("pA") ? "editores" : "sem editores"));
  }

  void DepoisConfigurar(TWinControl *_AParent) override {
    TnrwBaseDll::DepoisConfigurar(_AParent);
    hook("Depois");
    Report->EdEnabledField("pB", false);
    Report->SetOnAfterSection(TnOnAfterSection::Of(this, &TnrwTestReport::DepoisDaSecao));
  }

  void DoParamEnter(TObject *Sender, TnpqParamItem *_AParam) override {
    hook("Enter:" + _AParam->Name() + (Sender == _AParam->Controle() ? "" : "(sender?)"));
  }

  void DoParamChange(TObject *, TnpqParamItem *_AParam) override {
    hook("Change:" + _AParam->Name() + "=" + _AParam->GetAsString());
    if (_AParam->Name() == "pA") {
      Report->EdEnabledField("pB", _AParam->GetAsString() == "1");
      Report->EdRequiredField("pB", _AParam->GetAsString() == "1");
    }
    if (_AParam->GetAsString() == "invalido")
      throw EnParam(_AParam, "Valor inválido, verifique!");
  }

  void DoParamExit(TObject *, TnpqParamItem *_AParam) override { hook("Exit:" + _AParam->Name()); }

private:
  std::string FCampo;
  void bump(int delta) { RepParam("pVivos", StrToIntDef(RepParam("pVivos"), 0) + delta); }
  void hook(const std::string &what) {
    std::string h = RepParam("pHooks");
    RepParam("pHooks", h.empty() ? what : h + ";" + what);
  }
  void DepoisDaSecao(TObject *, int _ASection) {
    if (_ASection == 1)
      RepParam("pCabecalhos", StrToIntDef(RepParam("pCabecalhos"), 0) + 1);
  }
};

NRW_REGISTER_REPORT(TnrwTestReport)
