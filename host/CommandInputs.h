#pragma once
// What describe and run open from the command line: the report's plug-in,
// its definition and the office's database. A file the user named that
// cannot serve is a BadInput.
#include <memory>
#include <optional>
#include <string>

#include "CommandLine.h"
#include "ReportSession.h"
#include "engine/Definition.h"

namespace nrw::host {

// The plug-in file of the report named.
std::string PluginOf(const Options &o);
// The plug-in's definition: --definition, else the one beside the plug-in (optional).
std::optional<TnrwDefinition> LoadNamedDefinition(const Options &o);
std::unique_ptr<ReportSession> OpenSession(const std::string &plugin, std::optional<TnrwDefinition> def);

// Closes the database when the command ends, however it ends; the client
// library may be gone by the time static objects are destroyed.
struct Connection {
  explicit Connection(const std::string &db);
  ~Connection();
  Connection(const Connection &) = delete;
  Connection &operator=(const Connection &) = delete;
  bool open;
};

} // namespace nrw::host
