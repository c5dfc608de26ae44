#include "engine/Report.h"

namespace nrw {
TnrwReport::TnrwReport() = default;
TnrwReport::~TnrwReport() = default;
} // namespace nrw
