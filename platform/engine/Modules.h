#pragma once
// Modules created by name at run time: data providers (TnDMPowerParam),
// report modules (TnDMReport) and row modules (TnDMClientDataSet). Stand-in
// providers and report modules register a factory under their name; the
// caller owns what CriarDMNovo/CriarDM answer.
#include <functional>
#include <memory>
#include <string>

#include "data/Component.h"
#include "engine/Params.h"
#include "rtl/Exceptions.h"

namespace nrw {

class TnrwReport;
class TnClientDataSet;

// Raised by a report: the message shows at that dialog field and the run ends.
class EnParam : public Exception {
public:
  EnParam(TnpqParamItem *item, const std::string &message);
  // A parameter known by name only (a provider's copy of the report's).
  EnParam(std::string name, const std::string &message);
  ~EnParam() override;
  TnpqParamItem *Item() const { return item_; }
  const std::string &ParamName() const { return paramName_; }

private:
  TnpqParamItem *item_;
  std::string paramName_;
};

// A data module: the owner of its components (data sets found by name).
class TnDataModule : public TComponent {
public:
  explicit TnDataModule(TComponent *owner = nullptr) : TComponent(owner) {}
  ~TnDataModule() override;
  // Takes `child` over under `name`; answers it.
  template <class T> T *Own(const std::string &name, std::unique_ptr<T> child) {
    T *raw = child.release();
    raw->SetName(name);
    InsertComponent(raw);
    return raw;
  }
};

// A data provider: values in Params, then Executar; results are its components
// and output parameters.
class TnDMPowerParam : public TnDataModule {
public:
  explicit TnDMPowerParam(TComponent *owner = nullptr);
  ~TnDMPowerParam() override;
  TnpqPowerParam *Params() { return &params_; }
  virtual void Executar(); // errors reach the caller
  bool Cancelado() const { return cancelado_; }
  void SetCancelado(bool v) { cancelado_ = v; }

private:
  TnpqPowerParam params_;
  bool cancelado_ = false;
};

// A report module: its own report object, printed into another report's
// output with TnrwBaseDll::RepInterno.
class TnDMReport : public TnDataModule {
public:
  TnDMReport();
  ~TnDMReport() override;
  TnrwReport *Report() const { return report_.get(); }
  // Runs the module's report (its body) into whatever output its report is attached to.
  virtual void Imprimir();
  // The body run by the base Imprimir; set by whoever built the module.
  std::function<void(TnrwReport &)> Body;

private:
  std::unique_ptr<TnrwReport> report_;
};

// A module whose ClientDataSet holds rows.
class TnDMClientDataSet : public TnDataModule {
public:
  TnDMClientDataSet();
  ~TnDMClientDataSet() override;
  TnClientDataSet *ClientDataSet() const { return cds_; }
  void SetClientDataSet(TnClientDataSet *cds) { cds_ = cds; } // an owned component

private:
  TnClientDataSet *cds_ = nullptr;
};

using TnModuleFactory = std::function<std::unique_ptr<TObject>()>;

// Registers (or replaces) the factory of a name; names match in any case.
void RegisterModule(const std::string &name, TnModuleFactory factory);
void UnregisterModule(const std::string &name);
bool ModuleRegistered(const std::string &name);
// Asked for a name nobody registered (the host loads report modules from plug-ins); may answer nullptr.
void SetModuleResolver(std::function<std::unique_ptr<TObject>(const std::string &)> resolver);

// The module registered under `name`, owned by the caller. Unknown name:
// Exception "Módulo não registrado: <name>".
std::unique_ptr<TObject> CriarDMNovo(const std::string &name, TObject *action = nullptr);
std::unique_ptr<TObject> CriarDM(const std::string &name, TObject *action = nullptr, const std::string &extra = "");

// The module as a T; another class raises EInvalidCast "Invalid class typecast"
// (the module is freed).
template <class T> std::unique_ptr<T> ModuleAs(std::unique_ptr<TObject> module) {
  if (!module)
    return nullptr;
  T *typed = dynamic_cast<T *>(module.get());
  if (!typed)
    throw EInvalidCast("Invalid class typecast");
  module.release();
  return std::unique_ptr<T>(typed);
}
// The data set a module (a provider's result) holds under `name`: nullptr
// when it holds no component of that name; a component of another class
// raises EInvalidCast "Invalid class typecast".
TnClientDataSet *ModuleDataSet(const TComponent &module, const std::string &name);
template <class T> std::unique_ptr<T> CriarDMNovoAs(const std::string &name) {
  return ModuleAs<T>(CriarDMNovo(name, nullptr));
}

// Registers (or replaces) T, made with its default constructor, under `name`.
// Tests put a stand-in back with it after replacing it.
template <class T> bool RegisterModuleClass(const std::string &name) {
  RegisterModule(name, [] { return std::unique_ptr<TObject>(std::make_unique<T>()); });
  return true;
}

} // namespace nrw

// Put once in a module's own .cpp, inside namespace nrw: the runtime library
// registers the class under its name when it loads (platform/providers/ holds
// one file per provider).
#define NRW_REGISTER_MODULE(T)                                                          \
  namespace {                                                                           \
  [[maybe_unused]] const bool nrwModuleRegistered##T = nrw::RegisterModuleClass<T>(#T); \
  }
