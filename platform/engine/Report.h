#pragma once
// The host's report object (also the report's query object): parameter set,
// sections and pages, definition objects, messages and progress.
#include "engine/Params.h"
#include "rtl/Object.h"

namespace nrw {

class TnClientDataSet;

class TnrwReport : public TObject {
public:
  TnrwReport();
  ~TnrwReport() override;

  TnpqPowerParam *GetParams() { return &params_; }

  // The data set the host filled from the definition's own query (may be null).
  TnClientDataSet *RepDataSet() const { return repDataSet_; }
  void SetRepDataSet(TnClientDataSet *ds) { repDataSet_ = ds; }

private:
  TnpqPowerParam params_;
  TnClientDataSet *repDataSet_ = nullptr;
};

} // namespace nrw
