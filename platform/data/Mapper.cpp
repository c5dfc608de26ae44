#include "data/Mapper.h"

#include "data/ClientDataSet.h"

namespace nrw {

TField *MapperFindField(const TnClientDataSet *dataSet, const std::string &name) {
  return dataSet ? dataSet->FindField(name) : nullptr;
}

TnFieldMapper &FieldMapper() {
  static TnFieldMapper mapper;
  return mapper;
}

} // namespace nrw
