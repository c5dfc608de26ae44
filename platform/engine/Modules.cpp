/*
 * Keeps a process-wide registry of module factories keyed by upper-cased name under one mutex,
 * plus an optional resolver for names nobody registered. CriarDMNovo copies the factory and
 * resolver out under the lock and calls them after releasing it, so a factory can itself register
 * or create modules without deadlocking. The module classes mostly give out-of-line destructors;
 * TnDMReport owns its report and prints by running Body on it.
 */
#include "engine/Modules.h"

#include <map>
#include <mutex>
#include <utility>

#include "data/ClientDataSet.h"
#include "engine/Report.h"
#include "rtl/StrUtils.h"

namespace nrw {

EnParam::EnParam(TnpqParamItem *item, const std::string &message)
    : Exception(message), item_(item), paramName_(item ? item->Name() : std::string()) {}
EnParam::EnParam(std::string name, const std::string &message)
    : Exception(message), item_(nullptr), paramName_(std::move(name)) {}
EnParam::~EnParam() = default;

TnDataModule::~TnDataModule() = default;

TnDMPowerParam::TnDMPowerParam(TComponent *owner) : TnDataModule(owner) {}
TnDMPowerParam::~TnDMPowerParam() = default;
void TnDMPowerParam::Executar() {}

TnDMReport::TnDMReport() : report_(std::make_unique<TnrwReport>()) {}
TnDMReport::~TnDMReport() = default;
void TnDMReport::Imprimir() {
  // With no Body set, printing does nothing.
  if (Body)
    Body(*report_);
}

TnDMClientDataSet::TnDMClientDataSet() = default;
TnDMClientDataSet::~TnDMClientDataSet() = default;

namespace {

struct Registry {
  std::mutex mutex;
  std::map<std::string, TnModuleFactory> factories; // key: upper-case name
  std::function<std::unique_ptr<TObject>(const std::string &)> resolver;
};

Registry &registry() {
  // A function-local static is built on first use, so registrations from other files' static
  // initializers do not depend on their order.
  static Registry r;
  return r;
}

} // namespace

void RegisterModule(const std::string &name, TnModuleFactory factory) {
  auto &r = registry();
  std::lock_guard lock(r.mutex);
  // Registering again replaces the factory; "Foo" and "FOO" share one entry.
  r.factories[UpperCase(name)] = std::move(factory);
}

void UnregisterModule(const std::string &name) {
  auto &r = registry();
  std::lock_guard lock(r.mutex);
  r.factories.erase(UpperCase(name));
}

bool ModuleRegistered(const std::string &name) {
  auto &r = registry();
  std::lock_guard lock(r.mutex);
  return r.factories.count(UpperCase(name)) != 0;
}

void SetModuleResolver(std::function<std::unique_ptr<TObject>(const std::string &)> resolver) {
  auto &r = registry();
  std::lock_guard lock(r.mutex);
  r.resolver = std::move(resolver);
}

TnClientDataSet *ModuleDataSet(const TComponent &module, const std::string &name) {
  TComponent *component = module.FindComponent(name);
  if (!component)
    return nullptr;
  auto *ds = dynamic_cast<TnClientDataSet *>(component);
  if (!ds)
    throw EInvalidCast("Invalid class typecast");
  return ds;
}

std::unique_ptr<TObject> CriarDMNovo(const std::string &name, TObject *) {
  TnModuleFactory factory;
  std::function<std::unique_ptr<TObject>(const std::string &)> resolver;
  {
    auto &r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.factories.find(UpperCase(name));
    if (it != r.factories.end())
      factory = it->second;
    resolver = r.resolver;
  }
  std::unique_ptr<TObject> module;
  // A registered factory wins over the resolver, which is asked only for unregistered names; a
  // null answer from either raises below.
  if (factory)
    module = factory();
  else if (resolver)
    module = resolver(name);
  if (!module)
    throw Exception("Módulo não registrado: " + name);
  return module;
}

std::unique_ptr<TObject> CriarDM(const std::string &name, TObject *action, const std::string &) {
  return CriarDMNovo(name, action);
}

} // namespace nrw
