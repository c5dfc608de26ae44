#pragma once
// A report instance that runs nothing itself, for tests that call the base
// class's services (RepParam, RepPrintSection, RepInterno) on a report object.
#include "engine/BaseDll.h"

namespace nrw::test {

class Probe : public TnrwBaseDll {
public:
  using TnrwBaseDll::TnrwBaseDll;
  void ImprimirInterno() override {}
};

} // namespace nrw::test
