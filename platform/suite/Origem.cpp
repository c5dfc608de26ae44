#include "suite/Origem.h"

namespace nrw {

TnOrigem::TnOrigem() = default;
TnOrigem::~TnOrigem() = default;

bool TnOrigem::Gerar() { return false; }

} // namespace nrw
