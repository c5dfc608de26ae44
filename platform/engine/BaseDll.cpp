/*
 * Base for report modules bound to one TnrwReport. Its constructor and destructor call the
 * process-wide begin and end hooks installed by SetRunHooks. Parameter and printing calls are
 * forwarded to the report, and the overridable handlers do nothing by default.
 */
#include "engine/BaseDll.h"

#include "engine/Modules.h"
#include "engine/ParamRef.h"
#include "engine/Report.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

namespace nrw {

namespace {
struct RunHooks {
  TnRunBegin begin = nullptr;
  TnRunEnd end = nullptr;
};
RunHooks &runHooks() {
  // A single function-local pair serves the whole process and is created on first use.
  static RunHooks hooks;
  return hooks;
}
} // namespace

// Both hooks are replaced together; a null pointer disables that hook.
void SetRunHooks(TnRunBegin begin, TnRunEnd end) { runHooks() = {begin, end}; }

// An instance lives for one run: the connection keeps the run's prepared
// statements and lookups while it does.
TnrwBaseDll::TnrwBaseDll(TnrwReport *_ARep) : Report(_ARep) {
  // Each hook is read when it is called, so replacing the hooks during a run pairs this begin with
  // whatever end is installed when the instance is destroyed.
  if (runHooks().begin)
    runHooks().begin();
}
TnrwBaseDll::~TnrwBaseDll() {
  if (runHooks().end)
    runHooks().end();
}

TIntArray TnrwBaseDll::CriarListaSectionsParaZebrar() { return {}; }
TIntArray TnrwBaseDll::CriarListaSectionsTrocaCor() { return {}; }
void TnrwBaseDll::RepInterno(TnDMReport *module) {
  // A null module is refused before the report is touched.
  if (!module)
    throw Exception("RepInterno: módulo de relatório nulo");
  Report->RunNested(*module);
}
void TnrwBaseDll::DoParamChange(TObject *, TnpqParamItem *) {}
void TnrwBaseDll::DoParamEnter(TObject *, TnpqParamItem *) {}
void TnrwBaseDll::DoParamExit(TObject *, TnpqParamItem *) {}
void TnrwBaseDll::DoZebradoBeforeSection(TObject *, int) {}
void TnrwBaseDll::DepoisConfigurar(TWinControl *) {}
void TnrwBaseDll::AntesConfigurar(TWinControl *) {}

// Only this accessor tolerates a null Report; the forwarders below dereference it, so the instance
// needs a report.
TnClientDataSet *TnrwBaseDll::RepDataSet() const { return Report ? Report->RepDataSet() : nullptr; }

std::string TnrwBaseDll::RepParam(std::string_view name) const { return Report->GetParams()->GetValues(name); }
void TnrwBaseDll::RepParam(std::string_view name, const std::string &value) {
  Report->GetParams()->SetValues(name, value);
}
void TnrwBaseDll::RepParam(std::string_view name, int value) { Report->GetParams()->SetValues(name, IntToStr(value)); }
void TnrwBaseDll::RepParam(TnParamRef &variable, const std::string &value) {
  variable.Set(*Report->GetParams(), value);
}

void TnrwBaseDll::RepPrintSection(int section) { Report->RepPrintSection(section); }
void TnrwBaseDll::RepEndOfPage(bool endNow) { Report->RepEndOfPage(endNow); }

} // namespace nrw
