#include "ParamChecks.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "Message.h"
#include "ReportSession.h"
#include "data/Inclusion.h"
#include "engine/Dialog.h"
#include "engine/Report.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "rtl/StrUtils.h"
#include "rtl/SysUtils.h"

namespace nrw::host {

namespace {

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

// "1, 2, 3": the values of a parameter's options.
std::string optionValues(const TnrwParamDef &p) {
  std::string values;
  for (const auto &opt : p.options)
    values += (values.empty() ? "" : ", ") + OptionValue(opt);
  return values;
}

} // namespace

// The value an option stands for ("caption=value"; a bare option is its own value).
std::string OptionValue(const std::string &option) {
  auto eq = option.find('=');
  return eq == std::string::npos ? option : option.substr(eq + 1);
}

// Checks the command line's parameters against the definition before anything
// runs; integer and date values are trimmed as the dialog's editors do.
void CheckParams(Options &o, const std::optional<TnrwDefinition> &def) {
  for (auto &[name, value] : o.params) {
    if (!validName(name))
      throw UsageError("--param: invalid parameter name '" + name + "'");
    if (!def || def->parameters.empty())
      continue;
    auto it = std::find_if(def->parameters.begin(), def->parameters.end(),
                           [&name = name](const TnrwParamDef &p) { return SameText(p.name, name); });
    if (it == def->parameters.end()) {
      std::string known;
      for (const auto &p : def->parameters)
        known += (known.empty() ? "" : ", ") + p.name;
      throw UsageError("--param: the report has no parameter '" + name + "' (known: " + known + ")");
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
    if (it->minimum && TryStrToInt(Trim(value), n) && n < *it->minimum)
      throw BadInput("--param " + name + ": " + IntToStr(n) + " is less than the report takes; at least " +
                     IntToStr(*it->minimum));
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
    auto offered = [&value = value](const std::string &opt) { return OptionValue(opt) == value; };
    if (!it->options.empty() && !it->multiple && std::none_of(it->options.begin(), it->options.end(), offered))
      throw BadInput("--param " + name + ": '" + value + "' is not one of " + optionValues(*it));
  }
}
// A parameter the report's dialog made required, on and still blank.
void CheckRequired(TnrwReport &report) {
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

void NoteOffParams(const ReportSession &session, const std::vector<std::pair<std::string, std::string>> &given) {
  std::vector<std::string> noted;
  for (const auto &[name, value] : given) {
    const TnFraControle *editor = session.Report().EdFindFieldControl(name);
    if (!editor || editor->Enabled() || Trim(value) == Trim(session.StartingValue(name)) ||
        std::any_of(noted.begin(), noted.end(), [&seen = name](const std::string &n) { return SameText(n, seen); }))
      continue;
    noted.push_back(name);
    const std::string &caption = editor->Param()->Caption();
    const std::string held = session.Report().GetParams()->GetValues(editor->Name());
    Say("--param " + editor->Name() + (caption.empty() ? "" : " (" + caption + ")") +
        " is (off) with these parameters, where the report's dialog takes no value; the run holds " +
        (held.empty() ? "none" : "'" + held + "'") + " for it");
  }
}

// Each value of a several-values option parameter must be one its editor
// offers, as the report's dialog rules left the list.
void CheckOptionLists(TnrwReport &report, const std::optional<TnrwDefinition> &def) {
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
        allowed.push_back(OptionValue(opt));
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
void CheckMaxLength(TnrwReport &report, const std::string &name, const std::string &value) {
  const TnFraControle *editor = report.EdFindFieldControl(name);
  const int max = editor ? editor->MaxLength() : 0;
  if (max > 0 && Length(value) > max)
    throw BadInput(tooLong(name, value, max));
}
} // namespace nrw::host
