#pragma once
// Column types of data sets and of typed SQL literals.

namespace nrw {

enum TFieldType {
  ftUnknown,
  ftString,
  ftSmallint,
  ftInteger,
  ftFloat,
  ftBCD,
  ftDate,
  ftDateTime,
  ftBlob,
  ftBoolean,
  ftLargeint
};

} // namespace nrw
