/*
 * Lists or describes report plug-ins for the command line. List scans the plug-in folder for ".so"
 * files in name order and loads each one to print its name, its class's version and the title from
 * the definition beside it. A file that fails sets exit status 2, and the files after it are still
 * listed. Describe opens the plug-in, its definition, a session and the database, then runs the
 * dialog's rules. It then prints each declared parameter with the limits its definition and its
 * dialog editor give, followed by a glossary of the kinds that appeared.
 */
#include "Catalogue.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "CommandInputs.h"
#include "Message.h"
#include "ParamChecks.h"
#include "PluginLibrary.h"
#include "StandardStreams.h"
#include "engine/Dialog.h"
#include "rtl/Stop.h"

namespace fs = std::filesystem;

namespace nrw::host {

namespace {

// What a value of each parameter kind is, as describe explains it.
std::string kindMeaning(const std::string &kind) {
  // Each kind is matched by exact name. A kind not in this table gets the generic meaning at the
  // end of the function.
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

} // namespace

int List(const Options &o) {
  std::vector<fs::path> files;
  std::error_code ec;
  // With an error_code, a folder that cannot be read makes the loop run zero times and sets ec,
  // which is checked only after the loop.
  for (const auto &entry : fs::directory_iterator(o.pluginDir, ec))
    if (entry.path().extension() == ".so")
      files.push_back(entry.path());
  if (ec) {
    Say("cannot read plug-in folder " + o.pluginDir + ": " + ec.message());
    return 2;
  }
  // Sorting makes the listing's order independent of the order the folder returns its entries in.
  std::sort(files.begin(), files.end());
  int status = 0;
  for (const auto &f : files) {
    std::error_code notFile;
    // A FIFO or device named ".so" is reported and not loaded, because loading could wait on it.
    if (!fs::is_regular_file(f, notFile)) {
      Say("plug-in " + f.string() + " is not a regular file");
      status = 2;
      continue;
    }
    // A library that fails to load, or a definition that fails to read, marks only this file as
    // failed.
    try {
      PluginLibrary lib(f.string());
      auto *cls = lib.ClassDll();
      std::string title;
      std::string defPath = DefinitionPath(o.pluginDir, f.stem().string());
      if (fs::exists(defPath))
        title = LoadDefinition(defPath).title;
      // A library without a report class prints "(sem classe)". The title column appears only when
      // a definition exists and its title is not empty.
      std::cout << f.stem().string() << "\t" << (cls ? cls->Versao() : std::string("(sem classe)"))
                << (title.empty() ? "" : "\t" + title) << "\n";
    } catch (const std::exception &e) {
      Say(e.what());
      status = 2;
    }
  }
  return status;
}

int Describe(const Options &o) {
  // The check runs before anything is printed, so a database redirected onto standard output is
  // never overwritten.
  if (IsDatabaseFile(STDOUT_FILENO, o.db))
    throw BadInput("standard output is the database file itself: the description would overwrite it");
  std::string plugin = PluginOf(o);
  std::optional<TnrwDefinition> def = LoadNamedDefinition(o);
  auto session = OpenSession(plugin, def);
  std::string note;
  Connection connection(o.db);
  CheckStop(); // a stop while the database opened ends it here
  // A dialog whose rules throw does not end describe. The editors are read as they stand, and the
  // reason is printed last.
  try {
    session->OpenDialog();
  } catch (const std::exception &e) {
    note = "(the dialog's own rules could not run: " + ShownMessage(e.what()) + ")";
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
  bool anyOff = false;
  for (const auto &p : def->parameters) {
    TnFraControle *editor = report.EdFindFieldControl(p.name);
    // A parameter that lists options is shown as kind "options", whatever kind it declares. Each
    // distinct kind is kept once, in order of first appearance, for the glossary.
    const std::string kind = p.options.empty() ? p.kind : "options";
    if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end())
      kinds.push_back(kind);
    std::string line = "  " + p.name + "  " + kind + (p.multiple ? " (several values joined by ;)" : "");
    if (!p.caption.empty())
      line += "  \"" + p.caption + "\"";
    if (!p.defaultValue.empty())
      line += "  default " + p.defaultValue;
    // A positive length in the definition wins, else the editor's own length is used. For example,
    // definition 0 and editor 40 gives "at most 40 characters".
    const int maxLength = p.maxLength > 0 ? p.maxLength : editor ? editor->MaxLength() : 0;
    if (maxLength > 0)
      line += "  at most " + std::to_string(maxLength) + " characters";
    // The minimum is optional, so a present 0 still prints "at least 0". The maximum prints only
    // when it is above 0.
    if (p.minimum)
      line += "  at least " + std::to_string(*p.minimum);
    if (p.maximum > 0)
      line += "  at most " + std::to_string(p.maximum);
    if (editor && editor->Required())
      line += "  required";
    if (editor && !editor->Enabled()) {
      line += "  (off)";
      anyOff = true;
    }
    std::cout << line << "\n";
    // The options the editor offers once the rules ran (some lists are the report's own).
    if (editor && !editor->Valores().empty()) {
      const auto &captions = editor->Captions();
      const auto &values = editor->Valores();
      // Captions may be fewer than values, and a value without a caption is shown as its own
      // caption.
      for (size_t i = 0; i < values.size(); ++i)
        std::cout << "      " << values[i] << " = " << (i < captions.size() ? captions[i] : values[i]) << "\n";
      continue;
    }
    for (const auto &opt : p.options) {
      auto eq = opt.find('=');
      // The caption is the text before the first '=', or the whole option when it has no '='. The
      // value comes from OptionValue.
      std::cout << "      " << OptionValue(opt) << " = " << (eq == std::string::npos ? opt : opt.substr(0, eq)) << "\n";
    }
  }
  std::cout << "\nkinds:\n";
  for (const auto &kind : kinds)
    std::cout << "  " << kind << "  " << kindMeaning(kind) << "\n";
  // The footnote is printed only when at least one parameter's editor was disabled.
  if (anyOff)
    std::cout << "\n(off): the dialog opens with it off; it takes a value only once another parameter's value\n"
                 "       turns it on\n";
  if (!note.empty())
    std::cout << note << "\n";
  return 0;
}
} // namespace nrw::host
