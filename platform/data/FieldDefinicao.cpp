#include "data/FieldDefinicao.h"

namespace nrw {

TnFieldDefinicao::~TnFieldDefinicao() = default;

} // namespace nrw
