/*
 * Keeps the last delivered return rows in a function-local static slot. The module's constructor
 * moves them out, so each delivery feeds at most one module and later modules get nothing until
 * another delivery.
 */
#include "providers/TnTesDMRemessa.h"

#include "data/ClientDataSet.h"

namespace nrw {

namespace {

std::unique_ptr<TnClientDataSet> &Entregues() {
  static std::unique_ptr<TnClientDataSet> rows;
  return rows;
}

} // namespace

void EntregarRetorno(std::unique_ptr<TnClientDataSet> rows) { Entregues() = std::move(rows); }

bool RetornoPendente() { return Entregues() != nullptr; }

TnTesDMRemessa::TnTesDMRemessa() {
  if (Entregues())
    SetClientDataSet(Own("cdsRetorno", std::move(Entregues())));
}

TnTesDMRemessa::~TnTesDMRemessa() = default;

NRW_REGISTER_MODULE(TnTesDMRemessa)

} // namespace nrw
