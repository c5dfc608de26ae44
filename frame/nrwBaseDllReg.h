#pragma once
// The plug-in frame compiled into every report library: the report class
// reference `FClassDll`, set once at load, and the two exported entry points.
#include <cstdint>

#include "engine/BaseDll.h"

// This library's report class; empty until the library's start-up sets it.
extern const nrw::TnrwBaseDllClass *FClassDll;

extern "C" {
__attribute__((visibility("default"))) const nrw::TnrwBaseDllClass *ClassDll();
__attribute__((visibility("default"))) void Imprimir(int32_t report);
}

namespace nrw::frame {
// Library start-up: stores the report class and does nothing else.
template <class T> bool RegisterReportClass(const char *name) {
  static const TnrwReportClassOf<T> classRef(name);
  FClassDll = &classRef;
  return true;
}
} // namespace nrw::frame

// Put once in the report's unit: NRW_REGISTER_REPORT(TnTesORExtratoMovimento)
#define NRW_REGISTER_REPORT(T)                                                                   \
  namespace {                                                                                    \
  [[maybe_unused]] const bool nrwReportClassRegistered = nrw::frame::RegisterReportClass<T>(#T); \
  }
