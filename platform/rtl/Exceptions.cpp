#include "rtl/Exceptions.h"

namespace nrw {
Exception::~Exception() = default;
EConvertError::~EConvertError() = default;
EVariantError::~EVariantError() = default;
EVariantTypeCastError::~EVariantTypeCastError() = default;
EInvalidCast::~EInvalidCast() = default;
EDatabaseError::~EDatabaseError() = default;
ERangeError::~ERangeError() = default;
} // namespace nrw
