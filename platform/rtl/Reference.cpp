#include "rtl/Reference.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

namespace nrw {

EReferenceConvertError::~EReferenceConvertError() = default;
EReferenceError::~EReferenceError() = default;

} // namespace nrw

namespace nrw::detail {

int32_t ReferenceNumber(const std::string &param, const std::string &text) {
  try {
    return StrToInt(text);
  } catch (const EConvertError &e) {
    throw EReferenceConvertError(param, e.what());
  }
}

void BadReference(const std::string &param, const std::string &text, const std::type_info &expected) {
  // The class's own name, without its namespace, as a user knows it.
  int status = 0;
  std::unique_ptr<char, void (*)(void *)> demangled(abi::__cxa_demangle(expected.name(), nullptr, nullptr, &status),
                                                    std::free);
  std::string name = status == 0 && demangled ? demangled.get() : expected.name();
  if (const size_t colon = name.rfind("::"); colon != std::string::npos)
    name.erase(0, colon + 2);
  throw EReferenceError(param, "Parâmetro " + param + ": a referência " + text + " não é de um " + name + " existente");
}

} // namespace nrw::detail

namespace nrw {

std::string ReferenceText(const TObject *obj) { return IntToStr(Handles::refOf(obj)); }

} // namespace nrw
