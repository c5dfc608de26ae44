#include "suite/IntegracaoClientesOutrosSistemas.h"

#include <atomic>

namespace nrw {

namespace {
std::atomic<bool> baseIntegrada{false};
}

bool TnIntegracaoClientesOutrosSistemas::EhBaseIntegrada() { return baseIntegrada.load(); }

void TnIntegracaoClientesOutrosSistemas::SetBaseIntegrada(bool integrada) { baseIntegrada.store(integrada); }

} // namespace nrw
