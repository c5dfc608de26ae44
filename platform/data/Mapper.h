#pragma once
// Row mappers: plain structs of TField* members, each named as its column,
// with a static member table:
//
//   struct TnMapperCliente {
//     TField *CodigoCliente = nullptr;
//     TField *Nome = nullptr;
//     static nrw::MapperMembers<TnMapperCliente> Members() {
//       return {{"CodigoCliente", &TnMapperCliente::CodigoCliente},
//               {"Nome", &TnMapperCliente::Nome}};
//     }
//   };
//
// A derived mapper lists its base's members too (&Base::X converts).
// Binding is by name, any case; a member whose column is absent stays nullptr.
#include <string>
#include <vector>

namespace nrw {

class TField;
class TnClientDataSet;

template <class T> struct MapperMember {
  const char *Name;
  TField *T::*Field;
};
template <class T> using MapperMembers = std::vector<MapperMember<T>>;

// The data set's field of that name (any case), or nullptr.
TField *MapperFindField(const TnClientDataSet *dataSet, const std::string &name);

class TnFieldMapper {
public:
  template <class T> void MapearFields(const TnClientDataSet *dataSet, T &mapper) const {
    for (const MapperMember<T> &m : T::Members())
      mapper.*(m.Field) = MapperFindField(dataSet, m.Name);
  }
};

TnFieldMapper &FieldMapper();

template <class T> void MapearFields(const TnClientDataSet *dataSet, T &mapper) {
  FieldMapper().MapearFields(dataSet, mapper);
}

} // namespace nrw
