#pragma once
// Object references carried in text parameters: the decimal text of a
// Handles reference (see rtl/Object.h), as reports hand data sets, providers
// and reports to one another ("pClientDataSet", a provider's "pCds").
//
// Reading is strict: the text converts with StrToInt (a blank or non-numeric
// text raises the run-time library's EConvertError, as
// EReferenceConvertError), 0 stands for no object, and any other number must
// name a live object of the expected class; an unknown, freed or other-class
// reference raises Exception naming the parameter and the text (as
// EReferenceError). Both carry the parameter's name, so that whoever started
// the report can tell which of its references it lacks. No integer is ever
// taken for an address.
#include <string>
#include <typeinfo>
#include <utility>

#include "rtl/Exceptions.h"
#include "rtl/Object.h"

namespace nrw {

class EReferenceConvertError : public EParamConvertError {
public:
  using EParamConvertError::EParamConvertError;
  ~EReferenceConvertError() override;
};

class EReferenceError : public Exception {
public:
  EReferenceError(std::string param, const std::string &message) : Exception(message), param_(std::move(param)) {}
  ~EReferenceError() override;
  const std::string &Param() const { return param_; }

private:
  std::string param_;
};

namespace detail {
int32_t ReferenceNumber(const std::string &param, const std::string &text); // StrToInt
[[noreturn]] void BadReference(const std::string &param, const std::string &text, const std::type_info &expected);
} // namespace detail

// The live T behind the reference text of parameter `param`; nullptr for 0.
template <class T> T *ReferencedObject(const std::string &param, const std::string &text) {
  const int32_t ref = detail::ReferenceNumber(param, text);
  if (ref == 0)
    return nullptr;
  if (T *obj = Handles::lookupAs<T>(ref))
    return obj;
  detail::BadReference(param, text, typeid(T));
}

// The same for a parameter that must name an object: 0 raises the error of a
// reference to no live object.
template <class T> T &RequiredReferencedObject(const std::string &param, const std::string &text) {
  if (T *obj = ReferencedObject<T>(param, text))
    return *obj;
  detail::BadReference(param, text, typeid(T));
}

// The text that hands `obj` over by reference ("0" for none).
std::string ReferenceText(const TObject *obj);

} // namespace nrw
