/*
 * Defines, out of line, the defaulted destructors declared in Exceptions.h, which places each
 * class's key function here. Also provides the helper that turns every NUL byte of a message into
 * a blank before std::runtime_error stores it, so what() returns the whole text.
 */
#include "rtl/Exceptions.h"

namespace nrw {
Exception::~Exception() = default;

std::string Exception::WithoutNul(std::string message) {
  for (char &c : message)
    if (c == '\0')
      c = ' ';
  return message;
}
EConvertError::~EConvertError() = default;
EVariantError::~EVariantError() = default;
EVariantTypeCastError::~EVariantTypeCastError() = default;
EInvalidCast::~EInvalidCast() = default;
EDatabaseError::~EDatabaseError() = default;
ENotConnected::~ENotConnected() = default;
EDatabaseNotFound::~EDatabaseNotFound() = default;
EOtherLockFolder::~EOtherLockFolder() = default;
EEngineFolder::~EEngineFolder() = default;
ECommitUnknown::~ECommitUnknown() = default;
ELockConflict::~ELockConflict() = default;
EBindError::~EBindError() = default;
EParamConvertError::~EParamConvertError() = default;
ERangeError::~ERangeError() = default;
EAbort::~EAbort() = default;
} // namespace nrw
