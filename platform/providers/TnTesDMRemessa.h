#pragma once
// Stand-in for the suite's data module of the bank return, registered at load
// as "TnTesDMRemessa": a TnDMClientDataSet whose ClientDataSet holds the rows
// the return provider (TnTesDPGerarRetorno) processed last.
//
// The hand-over is the stand-ins' own: the provider leaves its rows in a
// store of this process (EntregarRetorno) and the next TnTesDMRemessa made
// takes them over as its ClientDataSet, owned by the module and freed with
// it. A module made while the store is empty has no ClientDataSet (nullptr).
// Rows nobody takes are freed by the next delivery or when the process ends.
//
// Left out: whatever else the suite's module holds for remittances.
#include <memory>

#include "engine/Modules.h"

namespace nrw {

class TnClientDataSet;

class TnTesDMRemessa : public TnDMClientDataSet {
public:
  TnTesDMRemessa();
  ~TnTesDMRemessa() override;
};

// Leaves `rows` for the next TnTesDMRemessa (rows left before are freed).
void EntregarRetorno(std::unique_ptr<TnClientDataSet> rows);
// Rows waiting for a module.
bool RetornoPendente();

} // namespace nrw
