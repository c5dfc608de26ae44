#pragma once
// The report a provider was handed in pRelatorioProcesso (rtl/Reference.h):
// where a provider tells the user what it left out or made otherwise than
// asked, as a warning in the report's message list. A provider run without
// a report stops instead, so that nothing is left out unsaid.
#include <string>

namespace nrw {

class TnpqPowerParam;
class TnrwReport;

// The report of pRelatorioProcesso; nullptr when it is blank, "0" or absent.
TnrwReport *RelatorioProcesso(const TnpqPowerParam &params);

// "`fato`; `consequencia`" as a warning of that report; with no report,
// Exception with `fato` alone.
void AvisarOuParar(const TnpqPowerParam &params, const std::string &fato, const std::string &consequencia);

} // namespace nrw
