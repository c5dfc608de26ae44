/*
 * Reads report-host's command line into Options before anything runs, and holds the usage and help
 * texts. The first argument is the command. "run" and "describe" then take a report name, and the
 * remaining arguments are flags, each accepted only by the commands that use it. Every fault is a
 * UsageError. A help request anywhere returns at once with command "--help".
 */
#include "CommandLine.h"

#include <filesystem>

#include "rtl/SysUtils.h"

namespace fs = std::filesystem;

namespace nrw::host {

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
    "  --passes N        runs the report N times on one instance (page totals; without it, as\n"
    "                    many times as its definition asks, once for most reports)\n"
    "  --dataset N=SQL   rows of one SELECT (run read-only) handed to the report by reference in N\n"
    "  --lock-wait S     seconds a write waits for rows another run holds (default 5)\n"
    "\n"
    "example:\n"
    "  report-host run nTesORContaReceber --db demo/demo.fdb \\\n"
    "      --param pDataFinal=31/12/2025 --param pCalcularJuros=1 --param pDataBase=31/01/2026\n"
    "\n"
    "what a run writes to the database is committed once its output was delivered whole (on a\n"
    "pipe or local socket, once its reader took all of it); --format none runs such a report as a\n"
    "dry run\n"
    "\n"
    "exit status: 0 done, 1 the report failed, 2 bad command line or parameter (nothing ran),\n"
    "3 output delivered but the commit got no answer (whether it was made is unknown), 130/143/129\n"
    "interrupted by SIGINT/SIGTERM/SIGHUP, 128+N by another signal N (SIGUSR1, SIGALRM, ...); all but\n"
    "0 and 3 commit nothing and, unless the commit itself failed, replace no --out file\n";

namespace {

std::string defaultPluginDir() {
  std::error_code ec;
  // The plug-in folder is a sibling of the executable's folder. For example,
  // /opt/rh/bin/report-host gives /opt/rh/plugins. When the link cannot be read, the relative
  // "plugins" is used.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec)
    return "plugins";
  return (exe.parent_path().parent_path() / "plugins").string();
}

} // namespace

Options ParseCommandLine(int argc, char **argv) {
  Options o;
  // The default is set first, so a later --plugins replaces it, and a help request still returns
  // with a folder set.
  o.pluginDir = defaultPluginDir();
  if (argc < 2)
    throw UsageError("missing command");
  o.command = argv[1];
  // The three spellings become one value, so the caller tests only "--help".
  if (o.command == "--help" || o.command == "-h" || o.command == "help") {
    o.command = "--help";
    return o;
  }
  int i = 2;
  if (o.command == "run" || o.command == "describe") {
    // A name starting with "--" counts as missing, so "run --db x" reports the missing name
    // instead of taking the flag as the name.
    if (argc < 3 || std::string(argv[2]).rfind("--", 0) == 0)
      throw UsageError(o.command + ": missing report name");
    o.name = argv[2];
    i = 3;
  } else if (o.command != "list")
    throw UsageError("unknown command '" + o.command + "'");
  // The lambda takes the flag's value from the next argument and advances i past it. The loop's
  // ++i then moves to the argument after it. A flag given last throws.
  auto value = [&](const std::string &flag) -> std::string {
    if (i + 1 >= argc)
      throw UsageError(flag + " needs a value");
    return argv[++i];
  };
  for (; i < argc; ++i) {
    std::string a = argv[i];
    // A help flag returns at once. An invalid argument before it has already thrown, though.
    if (a == "--help" || a == "-h") {
      o.command = "--help";
      return o;
    }
    // The order of these tests sets what each command accepts. --plugins works for all commands,
    // and list refuses anything else. --db and --definition work for describe and run, and
    // describe refuses the rest. The remaining flags belong to run only.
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
      // The range is 1 to 9. The default 0, meaning the definition's count, cannot be given here.
      if (!TryStrToInt(v, o.passes) || o.passes < 1 || o.passes > 9)
        throw UsageError("--passes must be a number from 1 to 9, not '" + v + "'");
    } else if (a == "--lock-wait") {
      std::string v = value(a);
      // The wait must be from 1 to 600 seconds. The default of 5 applies when the flag is absent.
      if (!TryStrToInt(v, o.lockWait) || o.lockWait < 1 || o.lockWait > 600)
        throw UsageError("--lock-wait must be a number of seconds from 1 to 600, not '" + v + "'");
    } else if (a == "--param") {
      std::string v = value(a);
      // The text splits at the first '=', so a value may contain '='. For example, "pFiltro=a=b"
      // gives name "pFiltro" and value "a=b". Values keep their order, and repeats are kept.
      auto eq = v.find('=');
      if (eq == std::string::npos)
        throw UsageError("--param '" + v + "': expected NAME=VALUE");
      o.params.emplace_back(v.substr(0, eq), v.substr(eq + 1));
    } else if (a == "--dataset") {
      try {
        // ParseDataSetArg's invalid_argument becomes a UsageError with the same message.
        o.datasets.push_back(ParseDataSetArg(value(a)));
      } catch (const std::invalid_argument &e) {
        throw UsageError(e.what());
      }
    } else
      throw UsageError("unexpected argument '" + a + "'");
  }
  return o;
}

} // namespace nrw::host
