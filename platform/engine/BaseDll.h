#pragma once
// The report base class every plug-in's report derives from, and the class
// reference through which the host asks a report class for its version and
// makes instances of it.
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rtl/Object.h"

namespace nrw {

class TnrwReport;
class TnClientDataSet;
class TnDMReport;
class TnpqParamItem;
class TnParamRef;
class TWinControl;

using TIntArray = std::vector<int>;

class TnrwBaseDll : public TObject {
public:
  // The virtual constructor: the class reference's Create passes the host's report.
  explicit TnrwBaseDll(TnrwReport *_ARep);
  ~TnrwBaseDll() override;

  // Virtual operations in slot order (Versao and Create live on the class reference).
  virtual TIntArray CriarListaSectionsParaZebrar();
  virtual TIntArray CriarListaSectionsTrocaCor();
  virtual void RepInterno(TnDMReport *module);
  virtual void ImprimirInterno() = 0;
  virtual void DoParamChange(TObject *Sender, TnpqParamItem *_AParam);
  virtual void DoParamEnter(TObject *Sender, TnpqParamItem *_AParam);
  virtual void DoParamExit(TObject *Sender, TnpqParamItem *_AParam);
  virtual void DoZebradoBeforeSection(TObject *Sender, int section);
  virtual void DepoisConfigurar(TWinControl *_AParent);
  virtual void AntesConfigurar(TWinControl *_AParent);

  // The host's report object; it outlives the instance.
  TnrwReport *const Report;
  // The data set of the definition's own query, open while ImprimirInterno runs.
  TnClientDataSet *RepDataSet() const;

  std::string RepParam(std::string_view name) const;
  void RepParam(std::string_view name, const std::string &value);
  void RepParam(std::string_view name, int value);
  // A variable written for every line, through a reference found by name once.
  void RepParam(TnParamRef &variable, const std::string &value);
  void RepPrintSection(int section);
  void RepEndOfPage(bool endNow);
};

// What a report instance's lifetime opens and closes outside the engine (the
// connection's run, app/Conexao.h). The data access installs them when the
// runtime loads; while none is installed an instance opens nothing.
using TnRunBegin = void (*)();
using TnRunEnd = void (*)() noexcept;
void SetRunHooks(TnRunBegin begin, TnRunEnd end);

// Frees what a run holds on every way out of the scope that declares it:
//   const TnLiberarAoSair liberar([this] { Liberar(); });
// When the scope ends by an error, that error is the one that passes on: one
// raised while freeing after it is dropped.
template <class F> class TnLiberarAoSair {
public:
  explicit TnLiberarAoSair(F liberar) : liberar_(std::move(liberar)) {}
  TnLiberarAoSair(const TnLiberarAoSair &) = delete;
  TnLiberarAoSair &operator=(const TnLiberarAoSair &) = delete;
  ~TnLiberarAoSair() noexcept(false) {
    if (std::uncaught_exceptions() == erros_) {
      liberar_();
      return;
    }
    try {
      liberar_();
    } catch (...) {
    }
  }

private:
  F liberar_;
  int erros_ = std::uncaught_exceptions();
};

// A class reference: what `ClassDll` answers.
class TnrwBaseDllClass {
public:
  virtual ~TnrwBaseDllClass() = default;
  virtual std::string Versao() const = 0;
  virtual std::string ClassName() const = 0;
  virtual std::unique_ptr<TnrwBaseDll> Create(TnrwReport *_ARep) const = 0;
};

template <class T> class TnrwReportClassOf final : public TnrwBaseDllClass {
public:
  explicit TnrwReportClassOf(const char *name) : name_(name) {}
  std::string Versao() const override { return T::Versao(); }
  std::string ClassName() const override { return name_; }
  std::unique_ptr<TnrwBaseDll> Create(TnrwReport *_ARep) const override { return std::make_unique<T>(_ARep); }

private:
  const char *name_;
};

} // namespace nrw
