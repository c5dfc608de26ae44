#include "ReportSession.h"

#include <filesystem>
#include <map>

#include "app/Queries.h"
#include "data/ClientDataSet.h"
#include "engine/Modules.h"
#include "engine/QueryMarkers.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "rtl/StrUtils.h"
#include "rtl/SysUtils.h"

namespace nrw::host {

namespace {

// Runs of sessions, counted: a sibling report's definition file is looked at
// once per run, not for each of the hundreds of slips a run may make, and a
// run prints with the version it first read.
uint64_t gRunSerial = 0;
int gRunsOpen = 0;

struct RunScope {
  RunScope() {
    ++gRunSerial;
    ++gRunsOpen;
  }
  ~RunScope() { --gRunsOpen; }
  RunScope(const RunScope &) = delete;
  RunScope &operator=(const RunScope &) = delete;
};

} // namespace

ReportSession::ReportSession(const std::string &pluginPath, std::optional<TnrwDefinition> definition)
    : library_(std::make_shared<PluginLibrary>(pluginPath)), report_(std::make_unique<TnrwReport>()) {
  if (definition)
    report_->SetDefinition(std::move(*definition));
  if (report_->ReportName().empty())
    report_->SetReportName(std::filesystem::path(pluginPath).stem().string());
}

ReportSession::~ReportSession() {
  dialog_.reset();
  // The instance may put back the handler it found; one of its own left
  // behind must not outlive it.
  const void *instance = instance_.get();
  instance_.reset();
  if (instance && report_->OnAfterSection().Data() == instance)
    report_->SetOnAfterSection({});
  report_->SetRepDataSet(nullptr);
}

std::string ReportSession::Versao() const {
  auto *cls = library_->ClassDll();
  return cls ? cls->Versao() : std::string();
}

std::string ReportSession::PluginName() const { return std::filesystem::path(library_->path()).stem().string(); }

std::string ReportSession::Banner() const {
  const std::string plugin = PluginName();
  const std::string &title = report_->Definition().title;
  return title.empty() ? plugin : plugin + " - " + title;
}

TnrwBaseDll &ReportSession::Instance() {
  if (!instance_) {
    auto *cls = library_->ClassDll();
    if (!cls)
      throw Exception("FClassDll está nil.");
    instance_ = cls->Create(report_.get());
    report_->SetZebraSections(instance_->CriarListaSectionsParaZebrar());
  }
  return *instance_;
}

void ReportSession::OpenDialog() {
  dialog_ = std::make_unique<TnrwDialogSession>(*report_, Instance());
  dialog_->Open();
  dialog_->ShowStartingValues();
  starting_.clear();
  if (const TnrwDialog *dialog = report_->Dialog())
    for (int i = 0; i < dialog->Count(); ++i) {
      const std::string name = dialog->Editor(i)->Name();
      starting_.emplace_back(name, report_->GetParams()->GetValues(name));
    }
}

std::string ReportSession::StartingValue(const std::string &name) const {
  for (const auto &[param, value] : starting_)
    if (SameText(param, name))
      return value;
  return "";
}

TnrwDialogSession &ReportSession::Dialog() {
  if (!dialog_)
    OpenDialog();
  return *dialog_;
}

void ReportSession::SetParam(const std::string &name, const std::string &value) {
  if (dialog_ && report_->EdFindFieldControl(name))
    dialog_->Edit(name, value);
  else
    report_->GetParams()->SetValues(name, value);
}

void ReportSession::OpenQuery() {
  const auto &query = report_->Definition().query;
  if (query.sql.empty())
    return;
  // Inclusion lists become conditions first: a bad list runs nothing.
  const std::string sql = ExpandInclusionMarkers(query.sql, *report_->GetParams());
  std::vector<Variant> values;
  for (const auto &name : query.params) {
    auto *item = report_->GetParams()->ParamUnCheck(name);
    std::string text = item ? item->Value() : std::string();
    std::string kind = item ? item->Kind() : std::string("text");
    if (text.empty())
      values.push_back(Variant::Null());
    else if (kind == "date")
      values.push_back(Variant::FromDate(StrToDate(text)));
    else if (kind == "integer")
      values.push_back(Variant(StrToInt(text)));
    else
      values.push_back(Variant(text));
  }
  report_->SetRepDataSet(nullptr);
  dataSet_ = ExecutarSQL(sql, values.empty() ? Variant() : Variant::Array(values));
  if (!query.indexFieldNames.empty())
    dataSet_->SetIndexFieldNames(query.indexFieldNames);
  dataSet_->First();
  report_->SetRepDataSet(dataSet_.get());
}

bool ReportSession::InstanceHandlesSections() const {
  return instance_ && report_->OnAfterSection().Data() == static_cast<void *>(instance_.get());
}

void ReportSession::Run() {
  Instance(); // the dialog instance exists before the run, as in the application
  const RunScope scope;
  report_->BeginPass();
  try {
    if (InstanceHandlesSections())
      instance_->ImprimirInterno();
    else
      library_->Imprimir(Handles::refOf(report_.get()));
  } catch (...) {
    report_->EndPass();
    throw;
  }
  report_->EndPass();
}

void ReportSession::RunPasses(int passes, const std::function<void()> &beforeLaterPass) {
  auto &instance = Instance();
  const RunScope scope;
  for (int i = 0; i < passes; ++i) {
    if (i > 0 && beforeLaterPass)
      beforeLaterPass();
    if (dataSet_)
      dataSet_->First();
    report_->BeginPass();
    try {
      instance.ImprimirInterno();
    } catch (...) {
      report_->EndPass();
      throw;
    }
    report_->EndPass();
  }
}

std::string PluginPath(const std::string &dir, const std::string &name) {
  return (std::filesystem::path(dir) / (name + ".so")).string();
}

std::string DefinitionPath(const std::string &dir, const std::string &name) {
  return (std::filesystem::path(dir) / (name + ".json")).string();
}

void InstallPluginModuleResolver(const std::string &dir) {
  // A sibling report is often made once per slip or invoice: its library is
  // loaded once and its definition parsed once per version of its file,
  // looked at once per run (and at every making outside a run).
  struct Known {
    std::shared_ptr<PluginLibrary> lib;
    std::string defPath;
    std::filesystem::file_time_type time{};
    std::shared_ptr<const TnrwPreparedDefinition> def;
    uint64_t run = 0; // the run that last looked at the file
  };
  auto known = std::make_shared<std::map<std::string, Known, std::less<>>>();
  SetModuleResolver([dir, known](const std::string &name) -> std::unique_ptr<TObject> {
    auto it = known->find(name);
    if (it == known->end()) {
      std::string path = PluginPath(dir, name);
      std::error_code ec;
      if (!std::filesystem::is_regular_file(path, ec))
        return nullptr;
      it = known->emplace(name, Known{std::make_shared<PluginLibrary>(path), DefinitionPath(dir, name), {}, {}}).first;
    }
    Known &k = it->second;
    if (gRunsOpen == 0 || k.run != gRunSerial) {
      k.run = gRunSerial;
      std::error_code ec;
      const auto time = std::filesystem::last_write_time(k.defPath, ec);
      if (ec)
        k.def.reset(); // no definition (any more): the report gets none
      else if (!k.def || k.time != time) {
        k.def = PrepareDefinition(LoadDefinition(k.defPath));
        k.time = time;
      }
    }
    auto module = std::make_unique<TnDMReport>();
    if (k.def)
      module->Report()->SetDefinition(k.def);
    if (module->Report()->ReportName().empty())
      module->Report()->SetReportName(name);
    module->Body = [lib = k.lib](TnrwReport &report) { lib->Imprimir(Handles::refOf(&report)); };
    return module;
  });
}

} // namespace nrw::host
