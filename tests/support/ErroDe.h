#pragma once
// What a call raises, as one text a test compares: "conversão: <message>"
// for the run-time library's conversion error, "erro: <message>" for any
// other Exception, "" when it raises nothing.
#include <string>

#include "rtl/Exceptions.h"

namespace nrw::test {

template <class F> std::string ErroDe(F &&f) {
  try {
    f();
  } catch (const EConvertError &e) {
    return std::string("conversão: ") + e.what();
  } catch (const Exception &e) {
    return std::string("erro: ") + e.what();
  }
  return "";
}

} // namespace nrw::test
