#pragma once
// A title a collection provider leaves out (a slip, a remittance line) while
// the other titles go on: named as a user finds it, and told to the report of
// pRelatorioProcesso (providers/RelatorioProcesso.h).
#include <string>

namespace nrw {

class TnpqPowerParam;

// The title as its row holds it, each part trimmed; a blank client name is
// left out.
struct TnTituloCobranca {
  std::string escritorio, documento, cliente, nomeCliente;
};

// "`fato` (escritório 1, documento 123, cliente 1002 - Nome); `consequencia`"
// as a warning of the report; without a report, Exception with the text
// before the ";".
void DeixarTituloFora(const TnpqPowerParam &params, const std::string &fato, const TnTituloCobranca &titulo,
                      const std::string &consequencia);

} // namespace nrw
