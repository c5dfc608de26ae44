#include "ReportSession.h"

#include <filesystem>
#include <map>

#include "app/Queries.h"
#include "data/ClientDataSet.h"
#include "engine/Modules.h"
#include "engine/QueryMarkers.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

namespace nrw::host {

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
  dataSet_ = ExecutarSQL(sql, values.empty() ? Variant() : Variant::Array(values), false, false, 0);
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

void ReportSession::RunPasses(int passes) {
  auto &instance = Instance();
  for (int i = 0; i < passes; ++i) {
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
  // A sibling report is often made once per slip or invoice: its definition
  // is parsed once per version of its file.
  struct Parsed {
    std::filesystem::file_time_type time;
    TnrwDefinition def;
  };
  auto parsed = std::make_shared<std::map<std::string, Parsed>>();
  SetModuleResolver([dir, parsed](const std::string &name) -> std::unique_ptr<TObject> {
    std::string path = PluginPath(dir, name);
    if (!std::filesystem::exists(path))
      return nullptr;
    auto lib = std::make_shared<PluginLibrary>(path);
    auto module = std::make_unique<TnDMReport>();
    std::string defPath = DefinitionPath(dir, name);
    if (std::error_code ec; std::filesystem::exists(defPath, ec)) {
      const auto time = std::filesystem::last_write_time(defPath, ec);
      auto it = parsed->find(defPath);
      if (it == parsed->end() || it->second.time != time || ec)
        it = parsed->insert_or_assign(defPath, Parsed{time, LoadDefinition(defPath)}).first;
      module->Report()->SetDefinition(it->second.def);
    }
    if (module->Report()->ReportName().empty())
      module->Report()->SetReportName(name);
    module->Body = [lib](TnrwReport &report) { lib->Imprimir(Handles::refOf(&report)); };
    return module;
  });
}

} // namespace nrw::host
