// report-host: lists the report plug-ins and runs one of them.
//
//   report-host list [--plugins DIR]
//   report-host run NAME [--db FILE] [--param NAME=VALUE]... [--definition FILE]
//                        [--format text|json|none] [--out FILE] [--plugins DIR] [--passes N]
//                        [--dataset NAME=SELECT...]...
//
// Exit status: 0 done, 1 the report raised (what it printed is still written),
// 2 bad command line, plug-in or definition (nothing ran).
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "HandedDataSets.h"
#include "Render.h"
#include "ReportSession.h"
#include "app/Conexao.h"
#include "data/Inclusion.h"
#include "engine/Modules.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "rtl/StrUtils.h"
#include "rtl/SysUtils.h"

namespace fs = std::filesystem;
using namespace nrw;

namespace {

// A fault of the command line or its files, found before anything runs.
struct UsageError : std::runtime_error {
  explicit UsageError(const std::string &m, bool usage = true) : std::runtime_error(m), showUsage(usage) {}
  bool showUsage;
};
UsageError BadInput(const std::string &m) { return UsageError(m, false); }

const char *const kUsage =
    "usage: report-host list [--plugins DIR]\n"
    "       report-host run NAME [--db FILE] [--param NAME=VALUE]... [--definition FILE]\n"
    "                            [--format text|json|none] [--out FILE] [--plugins DIR] [--passes N]\n"
    "                            [--dataset NAME=SELECT...]...\n";

std::string defaultPluginDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec)
    return "plugins";
  return (exe.parent_path().parent_path() / "plugins").string();
}

struct Options {
  std::string command, name, db, definition, out, pluginDir;
  std::string format = "text";
  std::vector<std::pair<std::string, std::string>> params;
  std::vector<host::DataSetArg> datasets; // rows handed over by reference
  int passes = 1;
};

Options parse(int argc, char **argv) {
  Options o;
  o.pluginDir = defaultPluginDir();
  if (argc < 2)
    throw UsageError("missing command");
  o.command = argv[1];
  int i = 2;
  if (o.command == "run") {
    if (argc < 3 || std::string(argv[2]).rfind("--", 0) == 0)
      throw UsageError("run: missing report name");
    o.name = argv[2];
    i = 3;
  } else if (o.command != "list")
    throw UsageError("unknown command '" + o.command + "'");
  auto value = [&](const std::string &flag) -> std::string {
    if (i + 1 >= argc)
      throw UsageError(flag + " needs a value");
    return argv[++i];
  };
  for (; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--plugins")
      o.pluginDir = value(a);
    else if (o.command == "list")
      throw UsageError("list: unexpected argument '" + a + "'");
    else if (a == "--db")
      o.db = value(a);
    else if (a == "--definition")
      o.definition = value(a);
    else if (a == "--out")
      o.out = value(a);
    else if (a == "--format") {
      o.format = value(a);
      if (o.format != "text" && o.format != "json" && o.format != "none")
        throw UsageError("--format must be text, json or none, not '" + o.format + "'");
    } else if (a == "--passes") {
      std::string v = value(a);
      if (!TryStrToInt(v, o.passes) || o.passes < 1 || o.passes > 9)
        throw UsageError("--passes must be a number from 1 to 9, not '" + v + "'");
    } else if (a == "--param") {
      std::string v = value(a);
      auto eq = v.find('=');
      if (eq == std::string::npos)
        throw UsageError("--param '" + v + "': expected NAME=VALUE");
      o.params.emplace_back(v.substr(0, eq), v.substr(eq + 1));
    } else if (a == "--dataset") {
      try {
        o.datasets.push_back(host::ParseDataSetArg(value(a)));
      } catch (const std::invalid_argument &e) {
        throw UsageError(e.what());
      }
    } else
      throw UsageError("unexpected argument '" + a + "'");
  }
  return o;
}

bool validName(const std::string &n) {
  if (n.empty() || n.size() > static_cast<size_t>(TnpqPowerParam::MaxNameLength))
    return false;
  if (!(std::isalpha(static_cast<unsigned char>(n[0])) || n[0] == '_'))
    return false;
  return std::all_of(n.begin(), n.end(),
                     [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

// Checks the command line's parameters against the definition before anything runs.
void checkParams(const Options &o, const std::optional<TnrwDefinition> &def) {
  auto all = o.params;
  for (const auto &d : o.datasets)
    all.emplace_back(d.param, ""); // a data set's parameter: its name only
  for (const auto &[name, value] : all) {
    if (!validName(name))
      throw BadInput("--param: invalid parameter name '" + name + "'");
    if (!def || def->parameters.empty())
      continue;
    auto it = std::find_if(def->parameters.begin(), def->parameters.end(),
                           [&](const TnrwParamDef &p) { return SameText(p.name, name); });
    if (it == def->parameters.end()) {
      std::string known;
      for (const auto &p : def->parameters)
        known += (known.empty() ? "" : ", ") + p.name;
      throw BadInput("--param: the report has no parameter '" + name + "' (known: " + known + ")");
    }
    if (value.empty())
      continue;
    TDateTime d;
    int32_t n;
    if (it->kind == "date" && !TryStrToDate(value, d))
      throw BadInput("--param " + name + ": '" + value + "' is not a date (dd/mm/yyyy)");
    if (it->kind == "integer" && !TryStrToInt(value, n))
      throw BadInput("--param " + name + ": '" + value + "' is not an integer");
    if (it->kind == "flag" && value != "0" && value != "1")
      throw BadInput("--param " + name + ": '" + value + "' is not 0 or 1");
    if (it->kind == "list") {
      try {
        ParseInclusion(value);
      } catch (const Exception &e) {
        throw BadInput("--param " + name + ": " + e.what());
      }
    }
    if (!it->options.empty()) {
      bool found = false;
      std::string allowed;
      for (const auto &opt : it->options) {
        auto eq = opt.find('=');
        std::string v = eq == std::string::npos ? opt : opt.substr(eq + 1);
        allowed += (allowed.empty() ? "" : ", ") + v;
        found = found || v == value;
      }
      if (!found)
        throw BadInput("--param " + name + ": '" + value + "' is not one of " + allowed);
    }
  }
}

int list(const Options &o) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto &entry : fs::directory_iterator(o.pluginDir, ec))
    if (entry.path().extension() == ".so")
      files.push_back(entry.path());
  if (ec) {
    std::cerr << "report-host: cannot read plug-in folder " << o.pluginDir << ": " << ec.message() << "\n";
    return 2;
  }
  std::sort(files.begin(), files.end());
  int status = 0;
  for (const auto &f : files) {
    try {
      host::PluginLibrary lib(f.string());
      auto *cls = lib.ClassDll();
      std::cout << f.stem().string() << "\t" << (cls ? cls->Versao() : std::string("(sem classe)")) << "\n";
    } catch (const std::exception &e) {
      std::cerr << "report-host: " << e.what() << "\n";
      status = 2;
    }
  }
  return status;
}

int run(const Options &o) {
  std::string plugin = host::PluginPath(o.pluginDir, o.name);
  if (!fs::exists(plugin))
    throw BadInput("no plug-in '" + o.name + "' in " + o.pluginDir);
  std::optional<TnrwDefinition> def;
  std::string defPath = o.definition.empty() ? host::DefinitionPath(o.pluginDir, o.name) : o.definition;
  if (!o.definition.empty() || fs::exists(defPath)) {
    try {
      def = LoadDefinition(defPath);
    } catch (const Exception &e) {
      throw BadInput(e.what());
    }
  }
  checkParams(o, def);
  if (def && !def->query.sql.empty() && o.db.empty())
    throw BadInput("the report's definition has a query: --db FILE is needed");
  if (!o.datasets.empty() && o.db.empty())
    throw BadInput("--dataset needs --db FILE");
  // The rows are made before anything runs and kept for the whole run.
  host::HandedDataSets handed;
  if (!o.datasets.empty()) {
    try {
      nDMConexao()->Open(o.db);
      handed.Open(o.datasets);
    } catch (const std::exception &e) {
      nDMConexao()->Close();
      throw BadInput(e.what());
    }
  }

  std::unique_ptr<host::ReportSession> session;
  try {
    session = std::make_unique<host::ReportSession>(plugin, def);
  } catch (const Exception &e) {
    throw BadInput(e.what());
  }
  host::InstallPluginModuleResolver(o.pluginDir);
  auto &report = session->Report();
  // Nothing is rendered: the run's events are counted, not kept.
  if (o.format == "none")
    report.Record().KeepEvents(false);
  bool terminal = isatty(STDERR_FILENO);
  if (terminal)
    report.SetProgressHandler([](int p, int t) {
      std::fprintf(stderr, "\r%d/%d", p, t);
      std::fflush(stderr);
      return false;
    });

  int status = 0;
  try {
    if (!o.db.empty() && !nDMConexao()->Connected())
      nDMConexao()->Open(o.db);
    session->OpenDialog();
    for (const auto &[name, value] : o.params)
      session->SetParam(name, value);
    handed.Hand(*session);
    session->OpenQuery();
    if (o.passes > 1)
      session->RunPasses(o.passes);
    else
      session->Run();
  } catch (const EnParam &e) {
    std::cerr << (terminal ? "\n" : "") << "report-host: " << e.ParamName() << ": " << e.what() << "\n";
    status = 1;
  } catch (const std::exception &e) {
    std::cerr << (terminal ? "\n" : "") << "report-host: " << e.what() << "\n";
    status = 1;
  }
  if (terminal && report.Record().Count(TnrwRunEvent::Kind::Progress) > 0)
    std::fprintf(stderr, "\n");

  std::string output;
  if (o.format == "json")
    output = report.Record().ToJson(report.ReportName(), session->Versao()) + "\n";
  else if (o.format == "text")
    output = host::RenderText(report.Record(), report.ReportName());
  // The connection ends here, not at process exit, when the client library may be gone.
  session.reset();
  if (!o.db.empty()) {
    try {
      nDMConexao()->Close();
    } catch (const std::exception &e) {
      std::cerr << "report-host: closing the database: " << e.what() << "\n";
    }
  }
  if (!o.out.empty()) {
    std::ofstream out(o.out, std::ios::binary);
    out << output;
    if (!out) {
      std::cerr << "report-host: cannot write " << o.out << "\n";
      return status ? status : 2;
    }
  } else
    std::cout << output << std::flush;
  return status;
}

} // namespace

int main(int argc, char **argv) {
  try {
    Options o = parse(argc, argv);
    return o.command == "list" ? list(o) : run(o);
  } catch (const UsageError &e) {
    std::cerr << "report-host: " << e.what() << "\n" << (e.showUsage ? kUsage : "");
    return 2;
  } catch (const std::exception &e) {
    std::cerr << "report-host: " << e.what() << "\n";
    return 1;
  }
}
