#pragma once
// One loaded report plug-in and its two entry points.
#include <cstdint>
#include <string>

#include "engine/BaseDll.h"

namespace nrw::host {

class PluginLibrary {
public:
  // Loads the library at `path`; throws nrw::Exception with the loader's text when it cannot.
  explicit PluginLibrary(const std::string &path);
  ~PluginLibrary();
  PluginLibrary(const PluginLibrary &) = delete;
  PluginLibrary &operator=(const PluginLibrary &) = delete;

  const TnrwBaseDllClass *ClassDll() const { return classDll_(); }
  void Imprimir(int32_t report) const { imprimir_(report); }
  const std::string &path() const { return path_; }

private:
  std::string path_;
  void *handle_ = nullptr;
  const TnrwBaseDllClass *(*classDll_)() = nullptr;
  void (*imprimir_)(int32_t) = nullptr;
};

} // namespace nrw::host
