// report-host: lists the report plug-ins, describes one, runs one.
//
//   report-host list [--plugins DIR]
//   report-host describe NAME [--plugins DIR] [--definition FILE] [--db FILE]
//   report-host run NAME --db FILE [--param NAME=VALUE]... [--definition FILE]
//                        [--format text|json|none] [--out FILE] [--plugins DIR] [--passes N]
//                        [--dataset NAME=SELECT...]... [--lock-wait SECONDS]
//   report-host --help
//
// The output is written while the run prints. What the run wrote to the
// database is committed only once its output was delivered whole.
//
// Exit status: 0 done, 1 the report raised or its output could not be
// written (an --out file is then left as it was, the run's writes are rolled
// back), 2 bad command line, plug-in, definition, database or parameter
// (nothing ran), or a parameter's value the report refused, 130 / 143 / 129
// stopped by SIGINT / SIGTERM / SIGHUP (likewise).
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "ConversionFault.h"
#include "HandedDataSets.h"
#include "Message.h"
#include "OfficeDatabase.h"
#include "Output.h"
#include "ReportSession.h"
#include "RunOutput.h"
#include "Signals.h"
#include "StandardStreams.h"
#include "app/Conexao.h"
#include "data/Inclusion.h"
#include "engine/Dialog.h"
#include "engine/Modules.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "rtl/Reference.h"
#include "rtl/Stop.h"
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
    "       report-host describe NAME [--plugins DIR] [--definition FILE] [--db FILE]\n"
    "       report-host run NAME --db FILE [--param NAME=VALUE]... [--definition FILE]\n"
    "                            [--format text|json|none] [--out FILE] [--plugins DIR] [--passes N]\n"
    "                            [--dataset NAME=SELECT...]... [--lock-wait SECONDS]\n"
    "       report-host --help\n";

const char *const kHelp =
    "\n"
    "  list       the report plug-ins, their versions and titles\n"
    "  describe   a report's parameters: name, kind, caption, default, length, required, options\n"
    "  run        runs a report on a database and prints its pages\n"
    "\n"
    "  --db FILE         the office's database: a file, or a server's host:/path/file.fdb\n"
    "                    (host/port:/path); a server takes ISC_USER and ISC_PASSWORD\n"
    "  --param N=V       a parameter as the report's dialog takes it (dates dd/mm/yyyy)\n"
    "  --format          text (pages, the default), json (the run's record), none\n"
    "  --out FILE        writes the output to FILE (replaced only by a whole output; a device\n"
    "                    or FIFO is written in place; - is standard output)\n"
    "  --definition F    another report definition than the plug-in's own\n"
    "  --passes N        runs the report N times on one instance (page totals)\n"
    "  --dataset N=SQL   rows of one SELECT (run read-only) handed to the report by reference in N\n"
    "  --lock-wait S     seconds a write waits for rows another run holds (default 5)\n"
    "\n"
    "example:\n"
    "  report-host run nTesORContaReceber --db demo/demo.fdb \\\n"
    "      --param pDataFinal=31/12/2025 --param pCalcularJuros=1 --param pDataBase=31/01/2026\n"
    "\n"
    "what a run writes to the database is committed once its output was delivered whole;\n"
    "--format none runs such a report as a dry run\n"
    "\n"
    "exit status: 0 done, 1 the report failed, 2 bad command line or parameter (nothing ran),\n"
    "130/143/129 interrupted by SIGINT/SIGTERM/SIGHUP (1, 130, 143 and 129 replace no --out file and\n"
    "commit nothing)\n";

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
  int lockWait = 5; // seconds
};

Options parse(int argc, char **argv) {
  Options o;
  o.pluginDir = defaultPluginDir();
  if (argc < 2)
    throw UsageError("missing command");
  o.command = argv[1];
  if (o.command == "--help" || o.command == "-h" || o.command == "help") {
    o.command = "--help";
    return o;
  }
  int i = 2;
  if (o.command == "run" || o.command == "describe") {
    if (argc < 3 || std::string(argv[2]).rfind("--", 0) == 0)
      throw UsageError(o.command + ": missing report name");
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
    if (a == "--help" || a == "-h") {
      o.command = "--help";
      return o;
    }
    if (a == "--plugins")
      o.pluginDir = value(a);
    else if (o.command == "list")
      throw UsageError("list: unexpected argument '" + a + "'");
    else if (a == "--db")
      o.db = value(a);
    else if (a == "--definition")
      o.definition = value(a);
    else if (o.command == "describe")
      throw UsageError("describe: unexpected argument '" + a + "'");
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
    } else if (a == "--lock-wait") {
      std::string v = value(a);
      if (!TryStrToInt(v, o.lockWait) || o.lockWait < 1 || o.lockWait > 600)
        throw UsageError("--lock-wait must be a number of seconds from 1 to 600, not '" + v + "'");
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
  return std::all_of(n.begin(), n.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

std::string tooLong(const std::string &name, const std::string &value, int max) {
  return "--param " + name + ": the text has " + std::to_string(Length(value)) +
         " characters; the field takes at most " + std::to_string(max);
}

// The value an option stands for ("caption=value"; a bare option is its own value).
std::string optionValue(const std::string &option) {
  auto eq = option.find('=');
  return eq == std::string::npos ? option : option.substr(eq + 1);
}

// "1, 2, 3": the values of a parameter's options.
std::string optionValues(const TnrwParamDef &p) {
  std::string values;
  for (const auto &opt : p.options)
    values += (values.empty() ? "" : ", ") + optionValue(opt);
  return values;
}

// Checks the command line's parameters against the definition before anything
// runs; integer and date values are trimmed as the dialog's editors do.
void checkParams(Options &o, const std::optional<TnrwDefinition> &def) {
  for (auto &[name, value] : o.params) {
    if (!validName(name))
      throw BadInput("--param: invalid parameter name '" + name + "'");
    if (!def || def->parameters.empty())
      continue;
    auto it = std::find_if(def->parameters.begin(), def->parameters.end(),
                           [&name = name](const TnrwParamDef &p) { return SameText(p.name, name); });
    if (it == def->parameters.end()) {
      std::string known;
      for (const auto &p : def->parameters)
        known += (known.empty() ? "" : ", ") + p.name;
      throw BadInput("--param: the report has no parameter '" + name + "' (known: " + known + ")");
    }
    if (it->kind == "date" || it->kind == "integer")
      value = Trim(value);
    // A choice the dialog starts with cannot be emptied: the report reads it as a number.
    if (value.empty() && !it->options.empty() && !it->multiple && !it->defaultValue.empty())
      throw BadInput("--param " + name + ": a blank is not one of " + optionValues(*it));
    // Nor a flag: the report would read a blank as 0.
    if (value.empty() && it->kind == "flag")
      throw BadInput("--param " + name + ": a flag takes 0 or 1, not a blank");
    if (value.empty())
      continue;
    TDateTime d;
    int32_t n;
    if (it->kind == "date" && !TryStrToDate(value, d))
      throw BadInput("--param " + name + ": '" + value + "' is not a date (dd/mm/yyyy)");
    // As the dialog's date editor shows it, whatever was typed ("1/1/25").
    if (it->kind == "date")
      value = FormatDateTime("dd/mm/yyyy", d);
    if (it->kind == "integer" && !TryStrToInt(value, n))
      throw BadInput("--param " + name + ": '" + value + "' is not an integer");
    if (it->maximum > 0 && TryStrToInt(Trim(value), n) && n > it->maximum)
      throw BadInput("--param " + name + ": " + IntToStr(n) + " is more than the report takes; at most " +
                     IntToStr(it->maximum));
    if (it->maxLength > 0 && Length(value) > it->maxLength)
      throw BadInput(tooLong(name, value, it->maxLength));
    if (it->kind == "flag" && value != "0" && value != "1")
      throw BadInput("--param " + name + ": '" + value + "' is not 0 or 1");
    if (it->kind == "list") {
      try {
        InclusionTerms(value);
      } catch (const Exception &e) {
        throw BadInput("--param " + name + ": " + e.what());
      }
    }
    auto offered = [&value = value](const std::string &opt) { return optionValue(opt) == value; };
    if (!it->options.empty() && !it->multiple && std::none_of(it->options.begin(), it->options.end(), offered))
      throw BadInput("--param " + name + ": '" + value + "' is not one of " + optionValues(*it));
  }
}

// The plug-in's definition: --definition, else the one beside the plug-in (optional).
std::optional<TnrwDefinition> loadDefinition(const Options &o) {
  std::string path = o.definition.empty() ? host::DefinitionPath(o.pluginDir, o.name) : o.definition;
  if (o.definition.empty() && !fs::exists(path))
    return std::nullopt;
  try {
    return LoadDefinition(path);
  } catch (const Exception &e) {
    throw BadInput(e.what());
  }
}

std::string pluginOf(const Options &o) {
  std::string plugin = host::PluginPath(o.pluginDir, o.name);
  if (!fs::exists(plugin))
    throw BadInput("no plug-in '" + o.name + "' in " + o.pluginDir + " (report-host list shows them)");
  return plugin;
}

std::unique_ptr<host::ReportSession> openSession(const std::string &plugin, std::optional<TnrwDefinition> def) {
  try {
    return std::make_unique<host::ReportSession>(plugin, std::move(def));
  } catch (const Exception &e) {
    throw BadInput(e.what());
  }
}

// Closes the database when the command ends, however it ends; the client
// library may be gone by the time static objects are destroyed.
struct Connection {
  explicit Connection(const std::string &db) : open(!db.empty()) {
    if (!open)
      return;
    const host::DatabaseFault fault = host::OpenOfficeDatabase(db);
    if (fault.why.empty())
      return;
    open = false;
    if (fault.usersValue)
      throw BadInput(fault.why);
    throw std::runtime_error(fault.why);
  }
  ~Connection() {
    if (open)
      nDMConexao()->Close();
  }
  Connection(const Connection &) = delete;
  Connection &operator=(const Connection &) = delete;
  bool open;
};

int list(const Options &o) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto &entry : fs::directory_iterator(o.pluginDir, ec))
    if (entry.path().extension() == ".so")
      files.push_back(entry.path());
  if (ec) {
    host::Say("cannot read plug-in folder " + o.pluginDir + ": " + ec.message());
    return 2;
  }
  std::sort(files.begin(), files.end());
  int status = 0;
  for (const auto &f : files) {
    try {
      host::PluginLibrary lib(f.string());
      auto *cls = lib.ClassDll();
      std::string title;
      std::string defPath = host::DefinitionPath(o.pluginDir, f.stem().string());
      if (fs::exists(defPath))
        title = LoadDefinition(defPath).title;
      std::cout << f.stem().string() << "\t" << (cls ? cls->Versao() : std::string("(sem classe)"))
                << (title.empty() ? "" : "\t" + title) << "\n";
    } catch (const std::exception &e) {
      host::Say(e.what());
      status = 2;
    }
  }
  return status;
}

// What a value of each parameter kind is, as describe explains it.
std::string kindMeaning(const std::string &kind) {
  static const std::pair<const char *, const char *> kMeanings[] = {
      {"text", "any text"},
      {"edit", "any text, as typed in a text field"},
      {"lookup", "a code of the record it chooses"},
      {"options", "one of the values listed under it"},
      {"date", "a date, dd/mm/yyyy"},
      {"integer", "a whole number"},
      {"flag", "0 (no) or 1 (yes)"},
      {"list", "codes and ranges, such as 1;3;10-20"},
      {"reference", "rows handed over with --dataset NAME=SELECT..."},
  };
  for (const auto &[name, meaning] : kMeanings)
    if (kind == name)
      return meaning;
  return "as the report reads it";
}

// The parameters as the report's dialog shows them, after its own rules ran
// on the defaults.
int describe(const Options &o) {
  if (host::IsDatabaseFile(STDOUT_FILENO, o.db))
    throw BadInput("standard output is the database file itself: the description would overwrite it");
  std::string plugin = pluginOf(o);
  std::optional<TnrwDefinition> def = loadDefinition(o);
  auto session = openSession(plugin, def);
  std::string note;
  Connection connection(o.db);
  try {
    session->OpenDialog();
  } catch (const std::exception &e) {
    note = "(the dialog's own rules could not run: " + host::ShownMessage(e.what()) + ")";
  }
  TnrwReport &report = session->Report();
  std::cout << o.name << "\t" << session->Versao() << "\n";
  if (def && !def->title.empty())
    std::cout << def->title << "\n";
  if (!def || def->parameters.empty()) {
    std::cout << "no parameters in the report's definition\n";
    return 0;
  }
  std::cout << "\nparameters:\n";
  std::vector<std::string> kinds;
  for (const auto &p : def->parameters) {
    TnFraControle *editor = report.EdFindFieldControl(p.name);
    const std::string kind = p.options.empty() ? p.kind : "options";
    if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end())
      kinds.push_back(kind);
    std::string line = "  " + p.name + "  " + kind + (p.multiple ? " (several values joined by ;)" : "");
    if (!p.caption.empty())
      line += "  \"" + p.caption + "\"";
    if (!p.defaultValue.empty())
      line += "  default " + p.defaultValue;
    const int maxLength = p.maxLength > 0 ? p.maxLength : editor ? editor->MaxLength() : 0;
    if (maxLength > 0)
      line += "  at most " + std::to_string(maxLength) + " characters";
    if (p.maximum > 0)
      line += "  at most " + std::to_string(p.maximum);
    if (editor && editor->Required())
      line += "  required";
    if (editor && !editor->Enabled())
      line += "  (off)";
    std::cout << line << "\n";
    // The options the editor offers once the rules ran (some lists are the report's own).
    if (editor && !editor->Valores().empty()) {
      const auto &captions = editor->Captions();
      const auto &values = editor->Valores();
      for (size_t i = 0; i < values.size(); ++i)
        std::cout << "      " << values[i] << " = " << (i < captions.size() ? captions[i] : values[i]) << "\n";
      continue;
    }
    for (const auto &opt : p.options) {
      auto eq = opt.find('=');
      std::cout << "      " << optionValue(opt) << " = " << (eq == std::string::npos ? opt : opt.substr(0, eq)) << "\n";
    }
  }
  std::cout << "\nkinds:\n";
  for (const auto &kind : kinds)
    std::cout << "  " << kind << "  " << kindMeaning(kind) << "\n";
  if (!note.empty())
    std::cout << note << "\n";
  return 0;
}

// A parameter the report's dialog made required, on and still blank.
void checkRequired(TnrwReport &report) {
  TnrwDialog *dialog = report.Dialog();
  if (!dialog)
    return;
  for (int i = 0; i < dialog->Count(); ++i) {
    TnFraControle *editor = dialog->Editor(i);
    if (editor->Required() && editor->Enabled() && Trim(editor->GetText()).empty()) {
      const std::string &caption = editor->Param()->Caption();
      throw BadInput("--param " + editor->Name() + (caption.empty() ? "" : " (" + caption + ")") +
                     " is required with these parameters");
    }
  }
}

// Each value of a several-values option parameter must be one its editor
// offers, as the report's dialog rules left the list.
void checkOptionLists(TnrwReport &report, const std::optional<TnrwDefinition> &def) {
  if (!def)
    return;
  for (const auto &p : def->parameters) {
    const std::string value = report.GetParams()->GetValues(p.name);
    if (!p.multiple || value.empty())
      continue;
    std::vector<std::string> allowed;
    if (TnFraControle *editor = report.EdFindFieldControl(p.name))
      allowed = editor->Valores();
    else
      for (const auto &opt : p.options)
        allowed.push_back(optionValue(opt));
    size_t start = 0;
    for (;;) {
      const size_t end = value.find(';', start);
      const std::string term = value.substr(start, end == std::string::npos ? std::string::npos : end - start);
      if (std::find(allowed.begin(), allowed.end(), term) == allowed.end()) {
        std::string list;
        for (const auto &a : allowed)
          list += (list.empty() ? "" : ", ") + a;
        throw BadInput("--param " + p.name + ": '" + term + "' is not one of " + list);
      }
      if (end == std::string::npos)
        break;
      start = end + 1;
    }
  }
}

// A text longer than its editor takes is refused rather than cut: the
// dialog limits what a person types, the command line must not lose text.
void checkMaxLength(TnrwReport &report, const std::string &name, const std::string &value) {
  const TnFraControle *editor = report.EdFindFieldControl(name);
  const int max = editor ? editor->MaxLength() : 0;
  if (max > 0 && Length(value) > max)
    throw BadInput(tooLong(name, value, max));
}

int stopped(bool started = false) {
  const int sig = StopSignal();
  std::cerr << "\nreport-host: interrupted by " << host::StopName(sig)
            << (started ? "; the output written is incomplete, nothing was committed" : "; nothing written") << "\n";
  return 128 + sig;
}

// The output of a run, made just before it runs: the run's events go to it
// as they are recorded.
struct Output {
  Output(const Options &o, const host::OutputTarget &target, host::ReportSession &session) {
    if (o.format == "none")
      return;
    delivery = std::make_unique<host::Delivery>(target);
    if (o.format == "json")
      spool = std::make_unique<host::Spool>(delivery->SpoolFolder());
    rendered = std::make_unique<host::RunOutput>(o.format, o.passes, session, *delivery,
                                                 spool ? static_cast<TnrwTextSink &>(*spool) : *delivery);
    record = &session.Report().Record();
    record->StreamTo(rendered.get());
  }
  ~Output() {
    if (record)
      record->StreamTo(nullptr);
  }
  Output(const Output &) = delete;
  Output &operator=(const Output &) = delete;

  // The run was complete: "" or why its output could not be delivered whole.
  std::string Deliver() {
    if (!delivery)
      return "";
    try {
      rendered->Finish([this] {
        if (spool)
          delivery->Append(*spool);
      });
      delivery->Deliver();
      return "";
    } catch (const std::exception &e) {
      return e.what();
    }
  }
  // The run ends without its output; a stream it had reached gets a last line.
  void Abandon() {
    if (!delivery)
      return;
    const int sig = StopSignal();
    delivery->Abandon(sig == 0 ? std::string("\n#### interrompido por um erro: saída incompleta ####\n")
                               : std::string("\n#### interrompido por ") + host::StopName(sig) +
                                     ": saída incompleta ####\n");
  }
  bool Started() const { return delivery && delivery->Started(); }
  std::string Error() const { return delivery ? delivery->Error() : ""; }

  std::unique_ptr<host::Delivery> delivery;
  std::unique_ptr<host::Spool> spool;
  std::unique_ptr<host::RunOutput> rendered;
  TnrwRunRecord *record = nullptr;
};

// What the run wrote to the database made permanent, once its output was
// delivered whole. Answers the exit status.
int commitHeld(bool held) {
  if (!held)
    return 0;
  try {
    nDMConexao()->EndHeld(true);
    return 0;
  } catch (const std::exception &e) {
    host::Say(std::string("the output was delivered, but what the run wrote to the database could not be "
                          "committed: ") +
              e.what());
    return 1;
  }
}

// After the run: its output delivered whole, then what it wrote committed;
// on any other way out both are dropped. Answers the exit status.
int conclude(int status, Output *output, bool connected) {
  TnDMConexao &conexao = *nDMConexao();
  const bool held = connected && conexao.Holding();
  const bool delivers = output && output->delivery;
  if (status == 0 && StopSignal() == 0 && delivers && !output->Error().empty()) {
    host::Say(output->Error()); // a failed write the report went past
    status = 1;
  }
  if (status == 0 && StopSignal() == 0 && delivers) {
    const std::string why = output->Deliver();
    if (why.empty())
      return commitHeld(held);
    if (StopSignal() == 0)
      host::Say(why);
    status = 1;
  }
  if (held)
    conexao.EndHeld(false);
  // A rollback that failed is the run's fault when nothing failed before it.
  if (status == 0 && StopSignal() == 0 && held && !conexao.RollbackFault().empty()) {
    host::Say("what the report wrote to the database was not committed, and rolling it back failed: " +
              conexao.RollbackFault());
    status = 1;
  }
  if (status == 0 && StopSignal() == 0 && held && conexao.HeldWrites() > 0)
    std::cerr << "report-host: --format none delivers nothing: this was a dry run, what the report wrote to the "
                 "database was rolled back\n";
  if (delivers && (status != 0 || StopSignal() != 0))
    output->Abandon();
  if (StopSignal() != 0)
    return stopped(output && output->Started());
  return status;
}

// From here the run's writes wait for its output (conclude).
void holdWrites(const Connection &connection, const Options &o) {
  if (!connection.open)
    return;
  nDMConexao()->SetLockWait(o.lockWait);
  nDMConexao()->HoldCommits();
}

int run(Options &o) {
  std::string plugin = pluginOf(o);
  std::optional<TnrwDefinition> def = loadDefinition(o);
  checkParams(o, def);
  if (def && !def->query.sql.empty() && o.db.empty())
    throw BadInput("--db FILE is missing: the report's definition reads the database");
  const host::OutputTarget target = host::CheckOutputTarget(o.out, o.db);
  if (!target.refused.empty())
    throw BadInput(target.refused);
  if (std::string why = host::CheckDataSetArgs(o.datasets, def, o.db, o.params); !why.empty())
    throw BadInput(why);

  auto session = openSession(plugin, def);
  host::InstallPluginModuleResolver(o.pluginDir);
  auto &report = session->Report();
  // Nothing is rendered: the run's events are counted, not kept.
  if (o.format == "none")
    report.Record().KeepEvents(false);
  // Progress shows on a terminal, unless the pages go to that terminal as they print.
  bool terminal = isatty(STDERR_FILENO) &&
                  !(o.format != "none" && target.kind == host::OutputTarget::Kind::Stdout && isatty(STDOUT_FILENO));
  if (terminal)
    report.SetProgressHandler([](int p, int t) {
      std::fprintf(stderr, "\r%d/%d", p, t);
      std::fflush(stderr);
      return false;
    });

  int status = 0;
  {
    Connection connection(o.db);
    host::HandedDataSets handed; // made before anything runs, kept for the run
    std::unique_ptr<Output> output;
    // An error the user's text caused (`why`, exit 2), else the report's own (exit 1).
    const auto fault = [&](const std::string &why, const std::exception &e) {
      if (StopSignal() != 0)
        return;
      host::Say(why.empty() ? e.what() : why, terminal);
      status = why.empty() ? 1 : 2;
    };
    try {
      if (std::string why = handed.Open(o.datasets); !why.empty())
        throw BadInput(why);
      session->OpenDialog();
      for (const auto &[name, value] : o.params) {
        checkMaxLength(report, name, value);
        session->SetParam(name, value);
      }
      handed.Hand(*session);
      checkRequired(report);
      checkOptionLists(report, def);
      output = std::make_unique<Output>(o, target, *session);
      holdWrites(connection, o);
      session->OpenQuery();
      if (o.passes > 1)
        session->RunPasses(o.passes);
      else
        session->Run();
    } catch (const UsageError &) {
      throw;
    } catch (const ENotConnected &) {
      if (!o.db.empty())
        throw;
      throw BadInput("--db FILE is missing: " + o.name + " reads the database");
    } catch (const EnParam &e) {
      // The report refused a parameter's value: the user's to mend.
      host::Say(e.ParamName() + ": " + e.what(), terminal);
      status = 2;
    } catch (const ELockConflict &e) {
      if (StopSignal() == 0) {
        std::cerr << (terminal ? "\n" : "") << "report-host: ";
        if (e.TimedOut())
          std::cerr << "these invoices are being printed by another run (waited up to " << o.lockWait
                    << " s for it); nothing was marked: try again when it has finished\n";
        else
          std::cerr << "another run printed and marked these invoices while this one waited for it; nothing was "
                       "marked by this one\n";
        status = 1;
      }
    } catch (const std::bad_alloc &) {
      throw; // nothing to show: the pages are dropped with the memory
    } catch (const EConvertError &e) {
      // A parameter's text the report could not convert, or a reference
      // without rows: the user's to mend.
      const auto *reference = dynamic_cast<const EReferenceConvertError *>(&e);
      const auto *named = dynamic_cast<const EParamConvertError *>(&e);
      std::string why = reference ? host::MissingRows(reference->Param(), def) : "";
      if (why.empty())
        why = host::ConversionFault(e.what(), def, *report.GetParams(), named ? named->Param() : "");
      fault(why, e);
    } catch (const EReferenceError &e) {
      fault(host::MissingRows(e.Param(), def), e);
    } catch (const std::exception &e) {
      fault("", e);
    }
    if (terminal && report.Record().Count(TnrwRunEvent::Kind::Progress) > 0)
      std::fprintf(stderr, "\n");
    if (status == 0 && StopSignal() == 0 && report.Record().Count(TnrwRunEvent::Kind::Section) == 0)
      std::cerr << "report-host: nothing to print for these parameters\n";
    return conclude(status, output.get(), connection.open);
  }
}

// Standard error on the database file named by --db: whatever it would say
// would be written into the database, so it says nothing.
bool errorsGoIntoTheDatabase(int argc, char **argv) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--db" && host::IsDatabaseFile(STDERR_FILENO, argv[i + 1]))
      return true;
  return false;
}

} // namespace

int main(int argc, char **argv) {
  host::OpenStandardStreams();
  if (errorsGoIntoTheDatabase(argc, argv))
    return 2;
  // The database client reads a file name in this character set ("escritório/x.fdb").
  std::setlocale(LC_CTYPE, "C.UTF-8");
  host::InstallStopHandlers();
  try {
    Options o = parse(argc, argv);
    if (o.command == "--help") {
      std::cout << kUsage << kHelp;
      return 0;
    }
    if (o.command == "list")
      return list(o);
    if (o.command == "describe")
      return describe(o);
    return run(o);
  } catch (const UsageError &e) {
    host::Say(e.what());
    std::cerr << (e.showUsage ? kUsage : "");
    if (e.showUsage)
      std::cerr << "(report-host --help tells more)\n";
    return 2;
  } catch (const std::bad_alloc &) {
    if (StopSignal() != 0)
      return stopped();
    std::cerr << "report-host: out of memory: the run needs more memory than there is; nothing written\n";
    return 1;
  } catch (const std::exception &e) {
    if (StopSignal() != 0)
      return stopped();
    host::Say(e.what());
    return 1;
  }
}
