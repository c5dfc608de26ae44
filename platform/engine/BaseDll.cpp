#include "engine/BaseDll.h"

#include "engine/Report.h"

namespace nrw {

TnrwBaseDll::TnrwBaseDll(TnrwReport *_ARep) : Report(_ARep) {}
TnrwBaseDll::~TnrwBaseDll() = default;

TIntArray TnrwBaseDll::CriarListaSectionsParaZebrar() { return {}; }
TIntArray TnrwBaseDll::CriarListaSectionsTrocaCor() { return {}; }
void TnrwBaseDll::RepInterno(TnDMReport *) {}
void TnrwBaseDll::DoParamChange(TObject *, TnpqParamItem *) {}
void TnrwBaseDll::DoParamEnter(TObject *, TnpqParamItem *) {}
void TnrwBaseDll::DoParamExit(TObject *, TnpqParamItem *) {}
void TnrwBaseDll::DoZebradoBeforeSection(TObject *, int) {}
void TnrwBaseDll::DepoisConfigurar(TWinControl *) {}
void TnrwBaseDll::AntesConfigurar(TWinControl *) {}

TnClientDataSet *TnrwBaseDll::RepDataSet() const { return Report ? Report->RepDataSet() : nullptr; }

std::string TnrwBaseDll::RepParam(const std::string &name) const {
  return Report->GetParams()->GetValues(name);
}
void TnrwBaseDll::RepParam(const std::string &name, const std::string &value) {
  Report->GetParams()->SetValues(name, value);
}
void TnrwBaseDll::RepParam(const std::string &name, int value) {
  Report->GetParams()->SetValues(name, std::to_string(value));
}

// Filled in with the engine: sections and pages.
void TnrwBaseDll::RepPrintSection(int) {}
void TnrwBaseDll::RepEndOfPage(bool) {}

} // namespace nrw
