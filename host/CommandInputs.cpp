#include "CommandInputs.h"

#include <filesystem>
#include <stdexcept>

#include "OfficeDatabase.h"
#include "app/Conexao.h"
#include "rtl/Exceptions.h"

namespace fs = std::filesystem;

namespace nrw::host {

std::optional<TnrwDefinition> LoadNamedDefinition(const Options &o) {
  const std::string own = DefinitionPath(o.pluginDir, o.name);
  std::string path = o.definition.empty() ? own : o.definition;
  if (o.definition.empty() && !fs::exists(path))
    return std::nullopt;
  try {
    TnrwDefinition def = LoadDefinition(path);
    // Another definition lays out every section the report prints and
    // declares every parameter it reads, as its own one does.
    if (!o.definition.empty() && fs::exists(own))
      if (std::string lacks = LacksOf(def, LoadDefinition(own)); !lacks.empty())
        throw Exception(path + ": " + lacks);
    return def;
  } catch (const Exception &e) {
    throw BadInput(e.what());
  }
}

std::string PluginOf(const Options &o) {
  std::string plugin = PluginPath(o.pluginDir, o.name);
  std::error_code ec;
  if (!fs::exists(plugin, ec))
    throw BadInput("no plug-in '" + o.name + "' in " + o.pluginDir + " (report-host list shows them)");
  // Loading a FIFO or a device would wait for it, or read it without end.
  if (!fs::is_regular_file(plugin, ec))
    throw BadInput("plug-in " + plugin + " is not a regular file");
  return plugin;
}

std::unique_ptr<ReportSession> OpenSession(const std::string &plugin, std::optional<TnrwDefinition> def) {
  try {
    return std::make_unique<ReportSession>(plugin, std::move(def));
  } catch (const Exception &e) {
    throw BadInput(e.what());
  }
}

Connection::Connection(const std::string &db) : open(!db.empty()) {
  if (!open)
    return;
  DatabaseFault fault;
  try {
    fault = OpenOfficeDatabase(db);
  } catch (const EAbort &) {
    return; // a stop while it opened: the run meets it at its first statement, as any stop
  }
  if (fault.why.empty())
    return;
  open = false;
  if (fault.usersValue)
    throw BadInput(fault.why);
  throw std::runtime_error(fault.why);
}

Connection::~Connection() {
  if (open)
    nDMConexao()->Close();
}

} // namespace nrw::host
