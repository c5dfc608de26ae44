#pragma once
// One report as the host runs it: its plug-in, its definition, the report
// object, and the instance the host makes itself for the dialog (and for
// passes on one instance). The dialog instance lives until the session ends,
// so handlers it installs during the dialog serve the run.
//
// A report that leaves a handler of the dialog instance on the report object
// (OnAfterSection, installed by DepoisConfigurar) keeps state for it in that
// instance: Run then prints through that instance, as the application does
// for such a report, instead of through Imprimir's fresh one.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "PluginLibrary.h"
#include "engine/Dialog.h"
#include "engine/Report.h"

namespace nrw {
class TnClientDataSet;
}

namespace nrw::host {

class ReportSession {
public:
  // Loads the plug-in; `definition` may be empty (sections then render generically).
  ReportSession(const std::string &pluginPath, std::optional<TnrwDefinition> definition);
  ~ReportSession();
  ReportSession(const ReportSession &) = delete;
  ReportSession &operator=(const ReportSession &) = delete;

  TnrwReport &Report() { return *report_; }
  const TnrwReport &Report() const { return *report_; }
  const PluginLibrary &Library() const { return *library_; }
  std::string Versao() const;
  // The plug-in's name (its file's, without ".so").
  std::string PluginName() const;
  // The report as page banners name it: its plug-in and its definition's title.
  std::string Banner() const;
  // The host's own instance (made on first use from ClassDll's class).
  TnrwBaseDll &Instance();

  // AntesConfigurar, the editors, DepoisConfigurar, then each parameter's
  // starting value through DoParamChange.
  void OpenDialog();
  // A parameter's value once the dialog had opened, before any edit.
  std::string StartingValue(const std::string &name) const;
  TnrwDialogSession &Dialog();
  // A user's edit of a parameter: through the dialog when it has an editor
  // (Enter, Change, Exit), else the value is set.
  void SetParam(const std::string &name, const std::string &value);

  // Fills RepDataSet from the definition's query (connection must be open).
  void OpenQuery();
  TnClientDataSet *DataSet() const { return dataSet_.get(); }

  // One run: ImprimirInterno on the host's own instance when the dialog left
  // a handler of that instance on the report object, otherwise Imprimir with
  // the report's handle (a fresh instance).
  void Run();
  // True when the report object's OnAfterSection belongs to the host's instance.
  bool InstanceHandlesSections() const;
  // `passes` runs of ImprimirInterno on the host's own instance;
  // `beforeLaterPass` runs before each pass after the first.
  void RunPasses(int passes, const std::function<void()> &beforeLaterPass = {});

private:
  std::shared_ptr<PluginLibrary> library_;
  std::unique_ptr<TnrwReport> report_;
  std::unique_ptr<TnrwBaseDll> instance_;
  std::unique_ptr<TnrwDialogSession> dialog_;
  std::unique_ptr<TnClientDataSet> dataSet_;
  std::vector<std::pair<std::string, std::string>> starting_; // the dialog's parameters as it opened
};

// The plug-in file of a deliverable in a folder, and its definition beside it.
std::string PluginPath(const std::string &dir, const std::string &name);
std::string DefinitionPath(const std::string &dir, const std::string &name);

// Report modules asked for by name and not registered are loaded from the
// plug-ins of `dir` (with their definitions).
void InstallPluginModuleResolver(const std::string &dir);

} // namespace nrw::host
