#include "PluginLibrary.h"

#include <dlfcn.h>

#include "rtl/Exceptions.h"

namespace nrw::host {

PluginLibrary::PluginLibrary(const std::string &path) : path_(path) {
  handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_)
    throw Exception("cannot load plug-in " + path + ": " + dlerror());
  classDll_ = reinterpret_cast<const TnrwBaseDllClass *(*)()>(dlsym(handle_, "ClassDll"));
  imprimir_ = reinterpret_cast<void (*)(int32_t)>(dlsym(handle_, "Imprimir"));
  if (!classDll_ || !imprimir_) {
    dlclose(handle_);
    throw Exception("not a report plug-in (ClassDll/Imprimir missing): " + path);
  }
}

// Plug-ins stay mapped: type information and class references they handed out
// may still be referenced by the caller, as with the host application.
PluginLibrary::~PluginLibrary() = default;

} // namespace nrw::host
